#pragma once
// Starting threads and setting thread priorities.
namespace Tesmi {

using ThreadFunction = void (*)(void* argument);

// Starts a thread that calls function(argument) and ends. The thread is made
// suspended, given MapThreadPriority(priorityLevel) and then resumed, so it
// never runs at the wrong priority. False when no thread could be made.
bool StartThread(ThreadFunction function, void* argument, int priorityLevel);
// Level below -2 -> -15 (idle); -2..1 -> themselves; 2 or more -> 2 (highest).
int MapThreadPriority(int level);
// Sets the calling thread's priority to a Windows priority value, unmapped.
void SetCurrentThreadPriority(int priority);
// Always true here: priorities are supported.
bool IsNtPlatform();

}  // namespace Tesmi
