#include "core/LoadingThread.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/Threads.h"

namespace Tesmi {

namespace {

constexpr int kNormalPriority = 0;
constexpr int kAboveNormalPriority = 1;
constexpr int kJoinPollMs = 20;

}  // namespace

void LoadingThread::Launch(Work work) {
    if (mStarted) return;
    mWork = std::move(work);
    mPriorityRaised = true;
    SetCurrentThreadPriority(kAboveNormalPriority);
    if (StartThread(&LoadingThread::Run, this, kNormalPriority)) {
        mStarted = true;
        return;
    }
    // No thread: load on this one; the completion still arrives at the next update.
    SetCurrentThreadPriority(kNormalPriority);
    mPriorityRaised = false;
    Run(this);
}

void LoadingThread::Run(void* self) {
    auto* thread = static_cast<LoadingThread*>(self);
    if (thread->mWork) thread->mWork();
    thread->mDone = true;  // the last touch of this object by the loading thread
}

bool LoadingThread::TakeCompletion() {
    if (!mDone || mCompletionHandled) return false;
    if (mPriorityRaised) SetCurrentThreadPriority(kNormalPriority);
    mCompletionHandled = true;
    mPriorityRaised = false;
    return true;
}

void LoadingThread::Join() {
    // A wait on the thread, not game time: a scripted clock must not count it.
    while (mStarted && !mDone) std::this_thread::sleep_for(std::chrono::milliseconds(kJoinPollMs));
}

float LoadingThread::GetProgress() const {
    const int total = mTotal;
    if (!mStarted || total == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(mLoaded) / static_cast<float>(total));
}

}  // namespace Tesmi
