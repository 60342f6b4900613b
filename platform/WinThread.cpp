/*
 * Runs each started function on a detached std::thread and hands out a handle to an object
 * describing it. Thread and handle object share one ThreadState, through which ResumeThread opens
 * the start gate and the priority calls reach the recorded level. A thread waits only at that
 * gate, before its start function is entered; nothing here pauses it later.
 */
#include "platform/WinThread.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct ThreadState {
    unsigned (*start)(void*) = nullptr;
    void* argument = nullptr;
    std::mutex mutex;
    std::condition_variable resumed;
    // Guarded by mutex once the thread exists; the start function is entered only after this
    // reaches zero.
    DWORD suspendCount = 0;
    std::atomic<int> priority{THREAD_PRIORITY_NORMAL};
};

class ThreadObject : public Platform::KernelObject {
public:
    explicit ThreadObject(std::shared_ptr<ThreadState> state) : state(std::move(state)) {}
    // Shared with the running thread, so the state outlives whichever of the two goes first.
    std::shared_ptr<ThreadState> state;
};

// Threads not started here (the main thread) keep their level in tOwnPriority.
thread_local std::atomic<int> tOwnPriority{THREAD_PRIORITY_NORMAL};
// Points into the ThreadState that RunThread's caller holds for the thread's whole run; null in
// threads not started here.
thread_local std::atomic<int>* tPriority = nullptr;
std::atomic<unsigned> gNextThreadId{1};

std::atomic<int>& CurrentThreadPriority() { return tPriority ? *tPriority : tOwnPriority; }

void RunThread(const std::shared_ptr<ThreadState>& state) {
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        // The predicate is tested before waiting, so a resume that came before the thread got here
        // is not lost.
        state->resumed.wait(lock, [&] { return state->suspendCount == 0; });
    }
    tPriority = &state->priority;
    state->start(state->argument);
}

// The priority of the thread a handle names; nullptr for other handles.
std::atomic<int>* PriorityOf(HANDLE thread) {
    if (thread == GetCurrentThread()) return &CurrentThreadPriority();
    auto* object = dynamic_cast<ThreadObject*>(Platform::ObjectFromHandle(thread));
    return object ? &object->state->priority : nullptr;
}

bool IsPriorityLevel(int priority) {
    // Accepts -2 to 2 and the two outliers -15 and 15; 3, for example, is refused.
    return (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
           priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
}

}  // namespace

std::uintptr_t _beginthreadex(void*, unsigned, unsigned (*start)(void*), void* argument,
                              unsigned initFlag, unsigned* threadId) {
    if (!start) return 0;
    auto state = std::make_shared<ThreadState>();
    state->start = start;
    state->argument = argument;
    state->suspendCount = (initFlag & CREATE_SUSPENDED) ? 1 : 0;
    try {
        std::thread([state] { RunThread(state); }).detach();
    } catch (const std::system_error&) {
        return 0;
    }
    if (threadId) *threadId = gNextThreadId++;
    auto* object = new ThreadObject(std::move(state));
    return reinterpret_cast<std::uintptr_t>(Platform::HandleFromObject(object));
}

DWORD ResumeThread(HANDLE thread) {
    auto* object = dynamic_cast<ThreadObject*>(Platform::ObjectFromHandle(thread));
    if (!object) return static_cast<DWORD>(-1);
    ThreadState& state = *object->state;
    std::lock_guard<std::mutex> lock(state.mutex);
    DWORD previous = state.suspendCount;
    // A thread created suspended goes from 1 to 0 and wakes, and the call returns 1; a further
    // call returns 0 and leaves the count at zero.
    if (previous > 0 && --state.suspendCount == 0) state.resumed.notify_all();
    return previous;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    std::atomic<int>* level = PriorityOf(thread);
    if (!level || !IsPriorityLevel(priority)) return FALSE;
    *level = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    std::atomic<int>* level = PriorityOf(thread);
    return level ? level->load() : THREAD_PRIORITY_ERROR_RETURN;
}
