/*
 * Starts detached worker threads on Windows. StartThread packs the function and its argument into
 * a heap record, which RunThreadStart unpacks on the new thread.
 */
#include "core/Threads.h"

#include "platform/WinThread.h"

namespace Tesmi {

namespace {

struct ThreadStart {
    ThreadFunction function;
    void* argument;
};

unsigned RunThreadStart(void* data) {
    // The new thread owns the record. It must live on the heap because StartThread may return
    // before it is read.
    ThreadStart* start = static_cast<ThreadStart*>(data);
    start->function(start->argument);
    delete start;
    return 0;
}

}  // namespace

bool StartThread(ThreadFunction function, void* argument, int priorityLevel) {
    auto* start = new ThreadStart{function, argument};
    auto handle = reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, &RunThreadStart, start, CREATE_SUSPENDED, nullptr));
    if (!handle) {
        delete start;  // the thread never ran, so nothing else frees it
        return false;
    }
    if (IsNtPlatform()) SetThreadPriority(handle, MapThreadPriority(priorityLevel));
    ResumeThread(handle);
    // Closing the handle does not stop the thread; it only gives up this reference to it.
    CloseHandle(handle);
    return true;
}

int MapThreadPriority(int level) {
    if (level < THREAD_PRIORITY_LOWEST) return THREAD_PRIORITY_IDLE;
    // Even the time-critical level, 15, is held to 2 here.
    if (level >= THREAD_PRIORITY_HIGHEST) return THREAD_PRIORITY_HIGHEST;
    return level;
}

void SetCurrentThreadPriority(int priority) { SetThreadPriority(GetCurrentThread(), priority); }

bool IsNtPlatform() { return true; }

}  // namespace Tesmi
