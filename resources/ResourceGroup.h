#pragma once
// Resource groups (the records one "Resources" section declared), the counted
// handles screens keep while they need a group, the registry that owns the
// groups, and the loader thread that loads queued groups while the main loop
// keeps drawing. The main thread queues, starts and releases only while the
// loader is idle; the busy flag hands the shared state from one thread to the
// other.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tesmi {

class ResourceManager;

using ResourceGroupCallback = std::function<bool(ResourceManager*)>;

// What the loader asks of the application.
class ResourceLoaderHooks {
public:
    virtual ~ResourceLoaderHooks() = default;
    // Main thread, before the loader thread starts; the answer is not used.
    virtual bool OnGroupLoadStart(int progressTotal) = 0;
    // Loader thread, after all queued groups.
    virtual void OnGroupLoadEnd() = 0;
    // Loader thread, once per queued group that is not loaded.
    virtual void LoadResourceGroupNow(const std::string& group, ResourceGroupCallback callback) = 0;
};

// Installs the application's hooks (null: none).
void SetResourceLoaderHooks(ResourceLoaderHooks* hooks);
// Replaces how the loader thread is started (null: StartThread); lets tests
// see a thread that cannot start.
using ResourceLoaderThreadStarter = bool (*)(void (*)(void*), void*, int);
void SetResourceLoaderThreadStarter(ResourceLoaderThreadStarter starter);

class ResourceGroup {
public:
    explicit ResourceGroup(std::string name) : mName(std::move(name)) {}

    // Adds a load task unless the group is loaded or queued; always true.
    bool Queue();
    // Releases the group's data when it is loaded, held once at most and not
    // queued; false when it stays.
    bool Unload();

    const std::string& GetName() const { return mName; }
    bool IsLoaded() const { return mLoaded; }
    bool IsQueued() const { return mQueued; }
    int GetRefCount() const { return mRefCount; }

private:
    friend class ResourceGroupHandle;
    friend class ResourceGroupRegistry;
    friend void ResourceLoaderThreadProc(void*);

    std::string mName;
    ResourceGroupCallback mCallback;
    std::atomic<bool> mLoaded{false};
    std::atomic<bool> mQueued{false};
    int mRefCount = 0;
};

class ResourceGroupHandle {
public:
    ResourceGroupHandle() = default;
    explicit ResourceGroupHandle(ResourceGroup* group);
    ResourceGroupHandle(const ResourceGroupHandle& other);
    ResourceGroupHandle& operator=(const ResourceGroupHandle& other);
    ~ResourceGroupHandle() { Release(); }

    void Assign(const ResourceGroupHandle& other);
    // Unloads the group when this was its last holder, then lets it go.
    void Release();
    bool Queue() { return mGroup && mGroup->Queue(); }
    ResourceGroup* Get() const { return mGroup; }

private:
    ResourceGroup* mGroup = nullptr;
};

class ResourceGroupRegistry {
public:
    ResourceGroupRegistry() = default;
    ~ResourceGroupRegistry() { Clear(); }
    ResourceGroupRegistry(const ResourceGroupRegistry&) = delete;
    ResourceGroupRegistry& operator=(const ResourceGroupRegistry&) = delete;

    // A handle to the named group, made on first request; empty for null.
    ResourceGroupHandle Get(const char* name);
    ResourceGroup* Find(const char* name) const;
    // A new group; null for a null or existing name.
    ResourceGroup* Create(const char* name);
    // Unloads and destroys every group.
    void Clear();

private:
    std::vector<std::unique_ptr<ResourceGroup>> mGroups;
};

// Loader control, main thread only.
bool StartResourceLoader();
void WaitForResourceLoader();
bool IsResourceLoaderBusy();
// The loader thread's body: loads every queued group, then goes idle.
void ResourceLoaderThreadProc(void*);

}  // namespace Tesmi
