#pragma once
// A best-first (A*) search over the positions of a puzzle, driven one
// expansion at a time by the caller. The puzzle supplies the state type,
// held by value in the search's nodes:
//
//   float Estimate(const State& goal) const;       // remaining cost
//   bool MatchesGoal(State& goal) const;           // may write into the goal
//   bool Expand(cStateSearch<State>& search, const State* parent) const;
//       // calls search.PushSuccessor for every successor; false when not
//       // all of them were placed; parent is null for the start
//   float StepCost(const State& successor) const;
//   bool SameAs(const State& other) const;
//   std::size_t Hash() const;                      // optional; equal for
//       // states that are the same, so that visited states are found in
//       // constant time (without it they are found by a scan)
//
// Every node comes from one pool of kPoolNodes made with the search; the
// open list is a binary heap of lowest f first whose ties fall where the
// heap's own order puts them. A better way to a node already open moves that
// one entry up the heap; one to a closed node opens that node again. Either
// way the node keeps its place in memory, so the nodes reached through it
// keep a valid parent.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tesmi {

template <class State>
struct sSearchNode {
    sSearchNode* parent;
    // After a success: the next node on the solution, towards the goal.
    sSearchNode* child;
    float g;  // cost from the start
    float h;  // the state's estimate to the goal
    float f;  // g + h
    std::size_t heapIndex;    // its place in the open heap while it is open
    std::size_t closedIndex;  // its place in the closed list while it is closed
    State state;
};

// Nodes in one zero-filled block, each entry on either the free list or the
// used list; taking and giving back are a few link updates.
template <class State>
class cSearchNodePool {
public:
    static constexpr int kCapacity = 10000;
    using Node = sSearchNode<State>;

    cSearchNodePool()
    {
        mBlock = static_cast<Entry*>(std::calloc(kCapacity, sizeof(Entry)));
        if (mBlock == nullptr)
            throw std::bad_alloc();
        for (int i = 0; i < kCapacity; ++i) {
            mBlock[i].prev = i > 0 ? &mBlock[i - 1] : nullptr;
            mBlock[i].next = i + 1 < kCapacity ? &mBlock[i + 1] : nullptr;
        }
        mFree = mBlock;
    }
    ~cSearchNodePool() { std::free(mBlock); }
    cSearchNodePool(const cSearchNodePool&) = delete;
    cSearchNodePool& operator=(const cSearchNodePool&) = delete;

    // Null when every node is taken. The node is not initialised.
    Node* Take()
    {
        Entry* entry = mFree;
        if (entry == nullptr)
            return nullptr;
        mFree = entry->next;
        if (mFree != nullptr)
            mFree->prev = nullptr;
        entry->prev = nullptr;
        entry->next = mUsed;
        if (mUsed != nullptr)
            mUsed->prev = entry;
        mUsed = entry;
        return &entry->node;
    }

    void GiveBack(Node* node)
    {
        if (node == nullptr)
            return;
        Entry* entry = reinterpret_cast<Entry*>(node);
        if (entry->prev != nullptr)
            entry->prev->next = entry->next;
        else
            mUsed = entry->next;
        if (entry->next != nullptr)
            entry->next->prev = entry->prev;
        entry->prev = nullptr;
        entry->next = mFree;
        if (mFree != nullptr)
            mFree->prev = entry;
        mFree = entry;
    }

    // Counted along the lists.
    int CountFree() const { return Count(mFree); }
    int CountUsed() const { return Count(mUsed); }

private:
    // The node comes first, so a node's address is its entry's.
    struct Entry {
        Node node;
        Entry* prev;
        Entry* next;
    };
    static_assert(std::is_standard_layout<Entry>::value, "a node must start its pool entry");

    static int Count(const Entry* entry)
    {
        int count = 0;
        for (; entry != nullptr && count <= kCapacity; entry = entry->next)
            ++count;
        return count;
    }

    Entry* mBlock = nullptr;
    Entry* mFree = nullptr;
    Entry* mUsed = nullptr;
};

// The open list's heap: lowest f at index 0. A node moves up only past a
// parent of strictly greater f; a hole moving down takes the child of smaller
// f, the right one on equal f. Nodes with a heapIndex are told their place.
namespace SearchHeap {

template <class Node, class = void>
struct KeepsIndex : std::false_type {};
template <class Node>
struct KeepsIndex<Node, std::void_t<decltype(std::declval<Node&>().heapIndex)>> : std::true_type {};

// Entries the heaps of the calling thread have placed: their work, which
// tests measure.
inline std::uint64_t& PlacedOnThisThread()
{
    thread_local std::uint64_t placed = 0;
    return placed;
}

template <class Node>
void Place(std::vector<Node*>& heap, std::size_t at, Node* node)
{
    ++PlacedOnThisThread();
    heap[at] = node;
    if constexpr (KeepsIndex<Node>::value)
        node->heapIndex = at;
}

template <class Node>
void MoveUp(std::vector<Node*>& heap, std::size_t hole, std::size_t top, Node* value)
{
    while (hole > top) {
        const std::size_t parent = (hole - 1) / 2;
        if (!(heap[parent]->f > value->f))
            break;
        Place(heap, hole, heap[parent]);
        hole = parent;
    }
    Place(heap, hole, value);
}

// Moves the hole at `hole` down to the bottom of the first `length` entries,
// then places value by moving it up, no higher than where the hole began.
template <class Node>
void Settle(std::vector<Node*>& heap, std::size_t hole, std::size_t length, Node* value)
{
    const std::size_t top = hole;
    std::size_t child = hole;
    while (length > 0 && child < (length - 1) / 2) {
        child = 2 * (child + 1);
        if (heap[child]->f > heap[child - 1]->f)
            --child;
        Place(heap, hole, heap[child]);
        hole = child;
    }
    if (length > 0 && (length & 1) == 0 && child == (length - 2) / 2) {
        child = 2 * (child + 1) - 1;
        Place(heap, hole, heap[child]);
        hole = child;
    }
    MoveUp(heap, hole, top, value);
}

template <class Node>
void Push(std::vector<Node*>& heap, Node* node)
{
    heap.push_back(node);
    MoveUp(heap, heap.size() - 1, 0, node);
}

// Removes and answers the front node; the heap must not be empty.
template <class Node>
Node* Pop(std::vector<Node*>& heap)
{
    Node* front = heap.front();
    Node* last = heap.back();
    heap.pop_back();
    if (!heap.empty())
        Settle(heap, 0, heap.size(), last);
    return front;
}

// The node at its heapIndex had its f changed from `previous`: a lower f
// moves it up past parents of greater f, a higher one down.
template <class Node>
void Changed(std::vector<Node*>& heap, Node* node, float previous)
{
    if (node->f < previous)
        MoveUp(heap, node->heapIndex, 0, node);
    else if (node->f > previous)
        Settle(heap, node->heapIndex, heap.size(), node);
}

}  // namespace SearchHeap

// Whether the state type offers Hash().
template <class State, class = void>
struct HasStateHash : std::false_type {};
template <class State>
struct HasStateHash<State, std::void_t<decltype(std::declval<const State&>().Hash())>> : std::true_type {};

template <class State>
class cStateSearch {
public:
    static_assert(std::is_trivially_copyable<State>::value, "states live in a zero-filled block and are copied");

    enum : int { kNotBegun = 0, kSearching = 1, kSucceeded = 2, kFailed = 3, kOutOfNodes = 4 };
    // The drivers cancel a search that has taken this many steps.
    static constexpr int kCancelSteps = 1000000;
    using Node = sSearchNode<State>;

    cStateSearch() = default;
    cStateSearch(const cStateSearch&) = delete;
    cStateSearch& operator=(const cStateSearch&) = delete;

    void Begin(const State& start, const State& goal)
    {
        mCancel = false;
        mStart = mPool.Take();
        mGoal = mPool.Take();
        mStart->state = start;
        mGoal->state = goal;
        mState = kSearching;
        mStart->g = 0;
        mStart->h = mStart->state.Estimate(mGoal->state);
        mStart->f = mStart->g + mStart->h;
        mStart->parent = nullptr;
        SearchHeap::Push(mOpen, mStart);
        AddToIndex(mOpenIndex, mStart);
        mStepCount = 0;
    }

    // One expansion; answers the search state after it. A finished search
    // (2, 3 or 4) stays as it is.
    int Step()
    {
        if (mState != kSearching && mState != kNotBegun)
            return mState;
        if (mOpen.empty() || mCancel) {
            ReleaseAll();
            return mState = kFailed;
        }
        ++mStepCount;
        Node* n = SearchHeap::Pop(mOpen);
        RemoveFromIndex(mOpenIndex, n);
        if (n->state.MatchesGoal(mGoal->state)) {
            mGoal->parent = n->parent;
            mGoal->g = n->g;
            mGoal->f = n->f;
            if (!n->state.SameAs(mStart->state)) {
                mPool.GiveBack(n);
                for (Node* node = mGoal; node != mStart && node->parent != nullptr; node = node->parent)
                    node->parent->child = node;
            }
            ReleaseUnused();
            return mState = kSucceeded;
        }
        mSuccessors.clear();
        if (!n->state.Expand(*this, n->parent != nullptr ? &n->parent->state : nullptr)) {
            for (Node* successor : mSuccessors)
                mPool.GiveBack(successor);
            mSuccessors.clear();
            // n is neither open nor closed now.
            mPool.GiveBack(n);
            ReleaseAll();
            return mState = kOutOfNodes;
        }
        for (Node* s : mSuccessors) {
            const float g = n->g + n->state.StepCost(s->state);
            Node* open = Find(mOpen, mOpenIndex, s->state);
            if (open != nullptr && open->g <= g) {
                mPool.GiveBack(s);
                continue;
            }
            Node* closed = Find(mClosed, mClosedIndex, s->state);
            if (closed != nullptr && closed->g <= g) {
                mPool.GiveBack(s);
                continue;
            }
            // A node found takes the better way in place; the successor goes.
            Node* better = s;
            float previous = 0;
            if (open != nullptr || closed != nullptr) {
                better = open != nullptr ? open : closed;
                previous = better->f;
                better->state = s->state;
                mPool.GiveBack(s);
            }
            better->parent = n;
            better->g = g;
            better->h = better->state.Estimate(mGoal->state);
            better->f = better->g + better->h;
            if (open != nullptr) {
                SearchHeap::Changed(mOpen, open, previous);
                continue;
            }
            if (closed != nullptr)
                TakeFromClosed(closed);
            SearchHeap::Push(mOpen, better);
            AddToIndex(mOpenIndex, better);
        }
        n->closedIndex = mClosed.size();
        mClosed.push_back(n);
        AddToIndex(mClosedIndex, n);
        return mState;
    }

    // Called by the state's Expand for each successor; false when the pool
    // has no free node (the successor is then dropped).
    bool PushSuccessor(const State& state)
    {
        Node* node = mPool.Take();
        if (node == nullptr)
            return false;
        node->state = state;
        mSuccessors.push_back(node);
        return true;
    }

    // After a success, gives the solution chain back, once.
    void ReleaseSolution()
    {
        if (mState != kSucceeded || mSolutionReleased)
            return;
        mSolutionReleased = true;
        if (mStart->child == nullptr) {
            mPool.GiveBack(mStart);
            mPool.GiveBack(mGoal);
            return;
        }
        for (Node* node = mStart; node != mGoal;) {
            Node* next = node->child;
            mPool.GiveBack(node);
            node = next;
        }
        mPool.GiveBack(mGoal);
    }

    // Steps until the search ends, cancelling it once it has taken
    // mStepLimit steps (kCancelSteps unless the caller sets fewer); answers
    // the final state.
    int Run()
    {
        int result = kSearching;
        do {
            result = Step();
            if (mStepCount >= mStepLimit)
                mCancel = true;
        } while (result == kSearching);
        return result;
    }

    int GetState() const { return mState; }
    // After a success the solution runs from the start's child along the
    // child links to the goal node.
    const Node* GetStart() const { return mStart; }
    const Node* GetGoal() const { return mGoal; }
    const std::vector<Node*>& GetOpen() const { return mOpen; }
    const std::vector<Node*>& GetClosed() const { return mClosed; }
    const cSearchNodePool<State>& GetPool() const { return mPool; }

    int mStepCount = 0;
    int mStepLimit = kCancelSteps;
    bool mCancel = false;

private:
    static constexpr bool kHashed = HasStateHash<State>::value;
    // The nodes of a list by their state's hash (unused without Hash()).
    using Index = std::unordered_multimap<std::size_t, Node*>;

    // The node of the list holding the same state, or null; a list holds a
    // state at most once.
    Node* Find(std::vector<Node*>& list, const Index& index, const State& state) const
    {
        if constexpr (kHashed) {
            const auto range = index.equal_range(state.Hash());
            for (auto it = range.first; it != range.second; ++it)
                if (it->second->state.SameAs(state))
                    return it->second;
        } else {
            for (Node* node : list)
                if (node->state.SameAs(state))
                    return node;
        }
        return nullptr;
    }

    static void AddToIndex(Index& index, Node* node)
    {
        if constexpr (kHashed)
            index.emplace(node->state.Hash(), node);
    }

    static void RemoveFromIndex(Index& index, Node* node)
    {
        if constexpr (kHashed) {
            const auto range = index.equal_range(node->state.Hash());
            for (auto it = range.first; it != range.second; ++it)
                if (it->second == node) {
                    index.erase(it);
                    return;
                }
        }
    }

    // Takes the node out of the closed list; the last one takes its place.
    void TakeFromClosed(Node* node)
    {
        RemoveFromIndex(mClosedIndex, node);
        Node* last = mClosed.back();
        mClosed[node->closedIndex] = last;
        last->closedIndex = node->closedIndex;
        mClosed.pop_back();
    }

    void ReleaseAll()
    {
        for (Node* node : mOpen)
            mPool.GiveBack(node);
        mOpen.clear();
        for (Node* node : mClosed)
            mPool.GiveBack(node);
        mClosed.clear();
        mOpenIndex.clear();
        mClosedIndex.clear();
        mPool.GiveBack(mGoal);
    }

    // Keeps the start, the goal and the solution chain.
    void ReleaseUnused()
    {
        for (std::vector<Node*>* list : {&mOpen, &mClosed}) {
            for (Node* node : *list)
                if (node->child == nullptr && node != mStart)
                    mPool.GiveBack(node);
            list->clear();
        }
        mOpenIndex.clear();
        mClosedIndex.clear();
    }

    std::vector<Node*> mOpen;
    std::vector<Node*> mClosed;
    std::vector<Node*> mSuccessors;
    Index mOpenIndex;
    Index mClosedIndex;
    int mState = kNotBegun;
    Node* mStart = nullptr;
    Node* mGoal = nullptr;
    bool mSolutionReleased = false;
    cSearchNodePool<State> mPool;
};

}  // namespace Tesmi
