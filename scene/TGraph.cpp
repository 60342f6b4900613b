/*
 * Stores the nodes of a walk graph and searches it for the cheapest path. A list keeps the order
 * of adding, which settles ties, and a map finds nodes by name; both share the same node objects
 * and must change together. Links hold names that are resolved at use, so nodes may be added in
 * any order. LinkNeighbours must run after the last node is added and before FindPath, because it
 * turns the weights into the costs that the search sums.
 */
#include "scene/TGraph.h"

#include <algorithm>
#include <cmath>

namespace Tesmi {

namespace {

// The distance of a node not reached yet.
constexpr float kUnreached = 1.0e20f;

}  // namespace

// A node's name must not change after this, because the map keeps the key it was added under.
bool TGraph::AddNode(const TGraphNodePtr& node)
{
    if (!node || node->mName.empty() || mNodesByName.count(node->mName) != 0)
        return false;
    mNodes.push_back(node);
    mNodesByName[node->mName] = node;
    return true;
}

TGraphNodePtr TGraph::FindNode(const std::string& name) const
{
    const auto found = mNodesByName.find(name);
    return found == mNodesByName.end() ? TGraphNodePtr() : found->second;
}

// Links in other nodes that name this one stay as they are; the search skips them for as long as
// the name finds no node.
void TGraph::RemoveNode(const std::string& name)
{
    const auto found = mNodesByName.find(name);
    if (found == mNodesByName.end())
        return;
    const TGraphNodePtr node = found->second;
    mNodes.erase(std::remove(mNodes.begin(), mNodes.end(), node), mNodes.end());
    mNodesByName.erase(found);
}

void TGraph::Clear()
{
    mNodes.clear();
    mNodesByName.clear();
}

TGraphNodePtr TGraph::GetNode(int index) const
{
    if (index < 0 || index >= GetNodeCount())
        return TGraphNodePtr();
    return mNodes[static_cast<std::size_t>(index)];
}

void TGraph::FindNodesById(std::vector<TGraphNodePtr>& out, const std::string& id, std::uint32_t mask) const
{
    for (const TGraphNodePtr& node : mNodes) {
        if (node->mId == id && (node->mGroup & mask) != 0)
            out.push_back(node);
    }
}

void TGraph::LinkNeighbours()
{
    for (const TGraphNodePtr& node : mNodes) {
        for (const auto& link : node->mNeighbours) {
            const TGraphNodePtr target = FindNode(link->mName);
            if (!target)
                continue;
            const float dx = target->mX - node->mX;
            const float dy = target->mY - node->mY;
            // A weight of 2 over an offset of (3, 4) becomes 2 x 5 = 10. The product replaces the
            // weight, so a second run would make it 50, and copies of the graph see the change
            // because they share the nodes.
            link->mWeight *= std::sqrt(dx * dx + dy * dy);
        }
    }
}

// Dijkstra's search with a linear scan of the open list for the nearest
// node, so that ties go to the node earlier in the graph.
void TGraph::FindPath(std::vector<TGraphNodePtr>& out, const TGraphNodePtr& from, const TGraphNodePtr& to,
                      std::uint32_t mask) const
{
    if (!from || !to || from == to)
        return;
    // Groups 6 and 3 under a full mask leave bit 2 as the common group. With no common bit there
    // can be no path.
    const std::uint32_t common = to->mGroup & from->mGroup & mask;
    if (common == 0)
        return;

    std::vector<TGraphNodePtr> open;
    std::map<const TGraphNode*, sGraphPathStep> steps;
    for (const TGraphNodePtr& node : mNodes) {
        if ((node->mGroup & common) == 0)
            continue;
        open.push_back(node);
        steps[node.get()] = sGraphPathStep{kUnreached, TGraphNodePtr()};
    }
    // The start costs 0 and is therefore picked first. A start that is not in this graph gets a
    // step but no place in the open list, so the first scan finds nothing and the search ends.
    steps[from.get()] = sGraphPathStep{0, TGraphNodePtr()};

    bool found = false;
    while (!open.empty() && !found) {
        std::size_t best = open.size();
        float bestDistance = kUnreached;
        for (std::size_t i = 0; i < open.size(); ++i) {
            const float distance = steps[open[i].get()].mDistance;
            // The strict comparison keeps the first of equal nodes and never picks one still at
            // kUnreached.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        // What is left in the open list can't be reached from the start.
        if (best == open.size())
            return;
        const TGraphNodePtr node = open[best];
        // The search stops when the target is picked, not when it is first seen, since a cheaper
        // route to it may turn up until then.
        if (node == to) {
            found = true;
            break;
        }
        // Erased in place rather than swapped with the last entry, because the tie rule needs the
        // list to stay in node order.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
        for (const auto& link : node->mNeighbours) {
            const TGraphNodePtr target = FindNode(link->mName);
            // One and the same bit must be set in all three: link 1 and target 2 fail even when
            // the common group is 3.
            if (!target || (link->mGroup & target->mGroup & common) == 0)
                continue;
            const auto entry = steps.find(target.get());
            if (entry == steps.end())
                continue;
            const float candidate = bestDistance + link->mWeight;
            // An equal cost does not replace the route found earlier.
            if (entry->second.mDistance > candidate) {
                entry->second.mDistance = candidate;
                entry->second.mPrevious = node;
            }
        }
    }
    if (!found)
        return;

    // Walks back from "to". A simple path has no more inner nodes than the
    // graph has nodes; a longer chain is a cycle (only possible with
    // negative costs) and counts as no path.
    const std::size_t kept = out.size();
    out.push_back(to);
    TGraphNodePtr node = steps[to.get()].mPrevious;
    for (std::size_t count = 0; node && node != from; ++count) {
        if (count >= mNodes.size()) {
            out.resize(kept);
            return;
        }
        out.push_back(node);
        node = steps[node.get()].mPrevious;
    }
    if (!node) {
        out.resize(kept);
        return;
    }
    out.push_back(from);
    // Only the part added here is turned round, from target-to-start into start-to-target; earlier
    // entries of the output keep their place.
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end());
}

}  // namespace Tesmi
