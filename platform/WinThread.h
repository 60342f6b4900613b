#pragma once
// Threads in the shape of the C runtime's thread creation and the Windows
// thread calls, over std::thread. A thread may be created suspended and runs
// only once resumed. Priorities are recorded per thread, not applied.
#include "platform/WinHandle.h"

#include <cstdint>

constexpr unsigned CREATE_SUSPENDED = 0x4;

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// Starts a thread running start(argument); the thread ends when it returns.
// With CREATE_SUSPENDED in initFlag it waits for ResumeThread. Returns the
// thread's handle (close it with CloseHandle), or 0 when no thread could be
// made. Security and stack size are ignored.
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*),
                              void* argument, unsigned initFlag, unsigned* threadId);
// Lowers the thread's suspend count, letting it run at zero. Returns the
// previous count, or (DWORD)-1 for a handle that is not a thread.
DWORD ResumeThread(HANDLE thread);
// Records one of the THREAD_PRIORITY_ levels for the thread (or, through
// GetCurrentThread(), for the caller); other values are refused.
BOOL SetThreadPriority(HANDLE thread, int priority);
// The recorded level; THREAD_PRIORITY_ERROR_RETURN for a non-thread handle.
int GetThreadPriority(HANDLE thread);
