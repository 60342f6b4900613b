#pragma once
// State the device shares with its textures: which thread owns the GL
// context, and GL objects whose deletion waits for that thread.
#include "platform/d3d9/D3D9Types.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace D3D9Stand {

// Tells the calling thread apart from the others while it runs: the address
// of a byte of its own, found without a library call.
inline const void* CurrentThreadMark() {
    static thread_local char mark;
    return &mark;
}

class DeviceShared {
public:
    DeviceShared() : mOwner(CurrentThreadMark()) {}

    bool OnOwnerThread() const { return CurrentThreadMark() == mOwner; }
    // True on the device thread while the device lives; otherwise counts a
    // refused GL call (off the device thread) and answers false.
    bool MayCallGl() {
        if (!OnOwnerThread()) return RefuseOffThreadCall();
        return mAlive.load(std::memory_order_acquire);
    }
    // MayCallGl without counting a refusal.
    bool MayCallGlQuickly() const {
        return OnOwnerThread() && mAlive.load(std::memory_order_acquire);
    }
    // Deletes the GL objects now on the device thread, else queues them.
    void Delete(unsigned texture, unsigned framebuffer);
    // Device thread: deletes what other threads queued.
    void FlushDeletions();
    // The device is gone with its context; later deletions are moot.
    void MarkDead();
    // Device thread: what runs before GL is used outside the device's drawing
    // (texture uploads, new framebuffers, deletions), so that draws gathered
    // so far go first and the device's record of GL bindings is renewed.
    void SetBeforeGl(std::function<void()> hook) { mBeforeGl = std::move(hook); }
    void BeforeGl() {
        if (mBeforeGl) mBeforeGl();
    }

private:
    static bool RefuseOffThreadCall();

    const void* mOwner;
    std::mutex mMutex;
    // Read without the lock on every device call; changed under it.
    std::atomic<bool> mAlive{true};
    std::vector<unsigned> mTextures;
    std::vector<unsigned> mFramebuffers;
    std::function<void()> mBeforeGl;
};

// Counts an attempted GL call off the device thread.
void CountOffThreadGlCall();

// Hands a device call to the test hook, when one is set.
// Set while a call trace is installed, so that untraced calls cost one test.
extern bool gTracing;
void CallTraceFunction(const char* call, DWORD first, DWORD second);
inline void Trace(const char* call, DWORD first, DWORD second) {
    if (gTracing) CallTraceFunction(call, first, second);
}

// Set while a draw capture is installed.
extern bool gCapturing;
struct CapturedDraw;
void CaptureDraw(const CapturedDraw& draw);
// Hands the drawn frame to the present hook, when one is set.
void CapturePresent();

// GL's largest texture side, recorded when a device is made.
void RecordGlMaxTextureSize(int size);
// The capabilities every device reports, after the test switches.
D3DCAPS9 CurrentCaps();

}  // namespace D3D9Stand
