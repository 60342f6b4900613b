/*
 * Lets textures and framebuffers be dropped on any thread, although GL may delete them only on the
 * device's own. Delete acts at once on the owner thread and otherwise queues the names until
 * FlushDeletions runs there. MarkDead drops the queue and turns later deletions into no-ops.
 */
#include "platform/d3d9/DeviceShared.h"

#include "platform/d3d9/D3D9.h"

#include <epoxy/gl.h>

#include <atomic>

namespace D3D9Stand {

namespace {
std::atomic<long> gOffThreadGlCalls{0};
}

void CountOffThreadGlCall() { ++gOffThreadGlCalls; }

long OffThreadGlCalls() { return gOffThreadGlCalls.load(); }

bool DeviceShared::RefuseOffThreadCall() {
    CountOffThreadGlCall();
    return false;
}

void DeviceShared::Delete(unsigned texture, unsigned framebuffer) {
    if (texture == 0 && framebuffer == 0) return;
    const bool owner = OnOwnerThread();
    if (owner) BeforeGl();
    std::lock_guard<std::mutex> lock(mMutex);
    // Tested under the mutex MarkDead takes, so no name can join the queues after they were
    // emptied for good.
    if (!mAlive) return;
    if (owner) {
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
        if (texture != 0) glDeleteTextures(1, &texture);
        return;
    }
    if (texture != 0) mTextures.push_back(texture);
    if (framebuffer != 0) mFramebuffers.push_back(framebuffer);
}

void DeviceShared::FlushDeletions() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mFramebuffers.empty() || !mTextures.empty()) BeforeGl();
    if (!mFramebuffers.empty()) {
        glDeleteFramebuffers(static_cast<GLsizei>(mFramebuffers.size()), mFramebuffers.data());
        // GL may hand out a deleted name again, so keeping it queued could delete a newer object.
        mFramebuffers.clear();
    }
    if (!mTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(mTextures.size()), mTextures.data());
        mTextures.clear();
    }
}

void DeviceShared::MarkDead() {
    std::lock_guard<std::mutex> lock(mMutex);
    mAlive = false;
    mTextures.clear();
    mFramebuffers.clear();
}

}  // namespace D3D9Stand
