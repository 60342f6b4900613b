#pragma once
// Runs the application's content loading once on a second thread while the
// main thread, raised above normal priority, keeps the window alive. The
// main thread takes the completion exactly once, and can wait for the end.
// Every flag read across the two threads is atomic.
#include <atomic>
#include <functional>

namespace Tesmi {

class LoadingThread {
public:
    using Work = std::function<void()>;

    LoadingThread() = default;
    LoadingThread(const LoadingThread&) = delete;
    LoadingThread& operator=(const LoadingThread&) = delete;
    // Waits for a running thread, which uses this object.
    ~LoadingThread() { Join(); }

    // Starts `work` unless a thread was started already. When no thread can
    // be made, the work runs here instead, so loading still completes and
    // nothing ever waits for a thread that does not exist.
    void Launch(Work work);
    bool IsStarted() const { return mStarted; }
    bool IsDone() const { return mDone; }
    // Main thread: true once, in the first call after the work finished;
    // the main thread's priority is then normal again.
    bool TakeCompletion();
    // Sleeps in 20 ms steps while a started thread has not finished.
    void Join();

    // Progress of the current loading: loaded / total, within 0..1; 0 before
    // the thread started or while the total is 0.
    void SetTotal(int total) { mTotal = total; }
    int GetTotal() const { return mTotal; }
    void CountLoaded() { ++mLoaded; }
    void ResetLoaded() { mLoaded = 0; }
    int GetLoaded() const { return mLoaded; }
    float GetProgress() const;

private:
    static void Run(void* self);

    Work mWork;
    std::atomic<bool> mStarted{false};
    std::atomic<bool> mDone{false};
    std::atomic<bool> mCompletionHandled{false};
    std::atomic<bool> mPriorityRaised{false};
    std::atomic<int> mTotal{0};
    std::atomic<int> mLoaded{0};
};

}  // namespace Tesmi
