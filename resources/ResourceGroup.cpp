/*
 * Queues resource groups, loads them on a second thread, and uses counted handles to decide when a
 * group's data can go. Queue adds a task, StartResourceLoader raises the busy flag and starts the
 * thread, and ResourceLoaderThreadProc passes each group not yet loaded to the hooks, marks it
 * loaded and lowers the flag. Queue, Unload and StartResourceLoader first wait for that flag, so
 * the plain task list and progress total can change hands without a lock of their own.
 */
#include "resources/ResourceGroup.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "core/CritSect.h"
#include "core/Threads.h"
#include "resources/ResourceManager.h"

namespace Tesmi {

namespace {

struct ResourceLoadTask {
    std::string name;
    ResourceGroupCallback callback;
    ResourceGroup* group;
};

// Written by the main thread only while the loader is idle and by the loader
// thread only while it runs; the busy flag orders the hand-overs.
struct LoaderState {
    std::vector<ResourceLoadTask> queue;
    int progressTotal = 0;
    std::atomic<bool> busy{false};
    std::atomic<ResourceLoaderHooks*> hooks{nullptr};
    std::atomic<ResourceLoaderThreadStarter> starter{nullptr};
    CritSect lock;  // held by the loader thread for its whole pass

    LoaderState() { lock.Construct(); }
};

// Never destroyed: a finished loader thread may still be leaving the lock
// when the program exits.
LoaderState& Loader() {
    static LoaderState* state = new LoaderState;
    return *state;
}

}  // namespace

void SetResourceLoaderHooks(ResourceLoaderHooks* hooks) { Loader().hooks = hooks; }

void SetResourceLoaderThreadStarter(ResourceLoaderThreadStarter starter) { Loader().starter = starter; }

void WaitForResourceLoader() {
    // A wait on the thread, not game time: a scripted clock must not count it.
    while (Loader().busy.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool IsResourceLoaderBusy() { return Loader().busy.load(std::memory_order_acquire); }

bool StartResourceLoader() {
    // Wait out a running pass before looking at the queue, which belongs to the loader thread
    // until the flag drops.
    WaitForResourceLoader();
    LoaderState& loader = Loader();
    if (loader.queue.empty()) return false;
    // Raised before the thread exists, so a wait begun right after this call cannot slip past a
    // loader that has not run yet.
    loader.busy.store(true, std::memory_order_release);
    if (ResourceLoaderHooks* hooks = loader.hooks.load()) hooks->OnGroupLoadStart(loader.progressTotal);
    const ResourceLoaderThreadStarter starter = loader.starter.load();
    if ((starter ? starter : StartThread)(ResourceLoaderThreadProc, nullptr, 0)) return true;
    // No thread: nothing would ever clear the flag, so clear it here.
    loader.busy.store(false, std::memory_order_release);
    return false;
}

void ResourceLoaderThreadProc(void*) {
    LoaderState& loader = Loader();
    loader.lock.Enter();
    ResourceLoaderHooks* hooks = loader.hooks.load();
    for (ResourceLoadTask& task : loader.queue) {
        if (task.group->mLoaded) continue;
        if (hooks) hooks->LoadResourceGroupNow(task.name, task.callback);
        task.group->mLoaded = true;
        task.group->mQueued = false;
    }
    loader.queue.clear();
    // The flag is still up here, so a hook that waited for the loader from this call would never
    // return.
    if (hooks) hooks->OnGroupLoadEnd();
    loader.progressTotal = 0;
    // The queue and total are reset before this store, because the main thread may refill both as
    // soon as it sees the flag down.
    loader.busy.store(false, std::memory_order_release);
    loader.lock.Leave();
}

// ---- Groups -----------------------------------------------------------------

bool ResourceGroup::Queue() {
    WaitForResourceLoader();
    if (mLoaded || mQueued) return true;
    LoaderState& loader = Loader();
    // The total adds up over the groups queued for one pass: groups of 10 and 5 resources give 15.
    if (gResourceManager) loader.progressTotal += gResourceManager->CountGroupResources(mName);
    loader.queue.push_back({mName, mCallback, this});
    mQueued = true;
    return true;
}

bool ResourceGroup::Unload() {
    WaitForResourceLoader();
    if (!mLoaded) return true;
    // Release calls this before it lowers the count, so the last holder still shows as 1, and only
    // a higher count means someone else needs the data.
    if (mRefCount > 1 || mQueued) return false;
    if (gResourceManager) gResourceManager->DeleteGroup(mName);
    mLoaded = false;
    return true;
}

// ---- Handles ----------------------------------------------------------------

ResourceGroupHandle::ResourceGroupHandle(ResourceGroup* group) : mGroup(group) {
    if (mGroup) ++mGroup->mRefCount;
}

ResourceGroupHandle::ResourceGroupHandle(const ResourceGroupHandle& other) : ResourceGroupHandle(other.mGroup) {}

ResourceGroupHandle& ResourceGroupHandle::operator=(const ResourceGroupHandle& other) {
    Assign(other);
    return *this;
}

void ResourceGroupHandle::Assign(const ResourceGroupHandle& other) {
    // Without this check a self-assignment would release the group and could unload it.
    if (this == &other) return;
    ResourceGroup* group = other.mGroup;
    // When both handles hold the same group its count is at least 2 here, so Release leaves the
    // data loaded and the count is restored below.
    Release();
    mGroup = group;
    if (mGroup) ++mGroup->mRefCount;
}

void ResourceGroupHandle::Release() {
    if (!mGroup) return;
    // With two handles, the first release sees a count of 2 and the data stays; the second sees 1
    // and unloads it.
    mGroup->Unload();
    --mGroup->mRefCount;
    mGroup = nullptr;
}

// ---- Registry ---------------------------------------------------------------

ResourceGroupHandle ResourceGroupRegistry::Get(const char* name) {
    if (!name) return ResourceGroupHandle();
    ResourceGroup* group = Find(name);
    if (!group) group = Create(name);
    return ResourceGroupHandle(group);
}

ResourceGroup* ResourceGroupRegistry::Find(const char* name) const {
    if (!name) return nullptr;
    for (const auto& group : mGroups)
        if (group->mName == name) return group.get();
    return nullptr;
}

ResourceGroup* ResourceGroupRegistry::Create(const char* name) {
    if (!name || Find(name)) return nullptr;
    mGroups.push_back(std::make_unique<ResourceGroup>(name));
    return mGroups.back().get();
}

void ResourceGroupRegistry::Clear() {
    for (auto& group : mGroups) {
        // A count above 1 would make Unload keep the data, so the holders are disregarded first.
        group->mRefCount = 0;
        group->Unload();
    }
    mGroups.clear();
}

}  // namespace Tesmi
