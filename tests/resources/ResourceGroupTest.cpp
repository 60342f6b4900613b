/*
 * Follows resource groups from a queued handle through the background loader to loaded images and
 * back to release. Handles come from the registry and queue their group; starting the loader calls
 * the start hook on the calling thread, and the load hook passes each group name on to the
 * resource manager. The end hook runs on another thread, so the tests wait for the loader before
 * they read what the hooks recorded. Hooks and thread starter are global settings, which the
 * fixture must put back after each test.
 */
#include "resources/ResourceGroup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/TestClock.h"
#include "resources/FakeImage.h"
#include "resources/ResourceManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TestSupport.h"

using namespace Tesmi;
using TestSupport::FakeImage;
using TestSupport::TempDir;
using TestSupport::WriteFile;

namespace {

// The fields are written from the loader's side without a lock, so read them only before a start
// or after WaitForResourceLoader. A startTotal of -1 means the start hook has not run.
class RecordingHooks : public ResourceLoaderHooks {
public:
    explicit RecordingHooks(ResourceManager& manager) : mManager(manager) {}
    bool OnGroupLoadStart(int total) override {
        startThread = std::this_thread::get_id();
        startTotal = total;
        ++starts;
        return true;
    }
    void OnGroupLoadEnd() override { endThread = std::this_thread::get_id(); }
    // The group is loaded before this returns, and the callback is not used. The sleep comes
    // before the load so that a test can make the loader slow.
    void LoadResourceGroupNow(const std::string& group, ResourceGroupCallback) override {
        loaded.push_back(group);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        mManager.LoadGroup(group);
    }

    std::thread::id startThread, endThread;
    int startTotal = -1;
    int starts = 0;
    int delayMs = 0;
    std::vector<std::string> loaded;

private:
    ResourceManager& mManager;
};

class ResourceGroups : public ::testing::Test {
protected:
    // hooks keeps a reference to manager, so manager has to stay declared before it.
    ResourceGroups() : hooks(manager) {
        manager.SetImageFactory([] { return std::make_shared<FakeImage>(); });
        SetResourceLoaderHooks(&hooks);
        WriteFile(dir.File("list.xml"),
                  "<ResourceManifest><Resources id=\"Room\">"
                  "<Image id=\"A\" path=\"" + dir.File("a") + "\"/><Image id=\"B\" path=\"" + dir.File("b") +
                  "\"/></Resources><Resources id=\"Hud\"><Image id=\"C\" path=\"c\"/></Resources>"
                  "</ResourceManifest>");
        // A fatal assertion cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(manager.LoadResourceManifest(dir.File("list.xml")));
    }
    ~ResourceGroups() override {
        // The loader must be idle first, as it may still be using the manager and the hooks. The
        // registry is cleared while the hooks are still installed, and only then are the global
        // pointers reset, before the members they refer to are destroyed.
        WaitForResourceLoader();
        registry.Clear();
        SetResourceLoaderHooks(nullptr);
        SetResourceLoaderThreadStarter(nullptr);
    }
    void LoadQueued() {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(StartResourceLoader());
        WaitForResourceLoader();
    }
    // The id must be declared in list.xml, because the record is dereferenced unchecked.
    bool HasImage(const char* id) { return manager.GetImageRes(id)->mImage != nullptr; }

    Platform::TestClock clock;
    TempDir dir;
    ResourceManager manager;
    // Declared after manager, so the previous global manager is back in place before this one is
    // destroyed.
    TestSupport::ResourceManagerScope global{&manager};
    RecordingHooks hooks;
    ResourceGroupRegistry registry;
};

}  // namespace

TEST_F(ResourceGroups, QueueOnceLoadOnLoaderThreadWithHooks) {
    EXPECT_FALSE(StartResourceLoader());  // nothing queued: no hook
    EXPECT_EQ(hooks.starts, 0);

    ResourceGroupHandle room = registry.Get("Room");
    ResourceGroupHandle hud = registry.Get("Hud");
    EXPECT_TRUE(room.Queue());
    EXPECT_TRUE(room.Queue());
    EXPECT_TRUE(hud.Queue());
    EXPECT_TRUE(room.Get()->IsQueued());
    LoadQueued();

    // Two images in Room and one in Hud make 3; counting the second Queue of Room would have given
    // 5.
    EXPECT_EQ(hooks.startTotal, 3);  // Room counted once
    EXPECT_EQ(hooks.startThread, std::this_thread::get_id());
    EXPECT_NE(hooks.endThread, std::this_thread::get_id());
    EXPECT_EQ(hooks.loaded, (std::vector<std::string>{"Room", "Hud"}));
    EXPECT_TRUE(room.Get()->IsLoaded());
    EXPECT_FALSE(room.Get()->IsQueued());
    EXPECT_TRUE(HasImage("A") && HasImage("B"));

    // Already loaded: queuing adds nothing and the loader does not start.
    EXPECT_TRUE(room.Queue());
    EXPECT_FALSE(StartResourceLoader());

    // A group no list names loads nothing and is still marked loaded.
    ResourceGroupHandle empty = registry.Get("Nothing");
    empty.Queue();
    LoadQueued();
    EXPECT_TRUE(empty.Get()->IsLoaded());
}

TEST_F(ResourceGroups, LastHandleReleasesTheGroup) {
    ResourceGroupHandle first = registry.Get("Room");
    ResourceGroupHandle second;
    second = first;
    EXPECT_EQ(first.Get()->GetRefCount(), 2);
    first.Queue();
    LoadQueued();

    first.Release();
    EXPECT_TRUE(second.Get()->IsLoaded());
    EXPECT_TRUE(HasImage("A"));
    // The registry keeps the group object after its last handle is gone, so this pointer can still
    // be used below. Only the loaded state and the images go when the count falls from 1 to 0.
    ResourceGroup* group = second.Get();
    second.Release();
    EXPECT_FALSE(group->IsLoaded());
    EXPECT_FALSE(HasImage("A"));
    EXPECT_EQ(group->GetRefCount(), 0);
    EXPECT_EQ(registry.Find("Room"), group);
    // Create refuses a name that already exists, while Get would return the existing group.
    EXPECT_EQ(registry.Create("Room"), nullptr);
    EXPECT_EQ(registry.Get(nullptr).Get(), nullptr);
}

TEST_F(ResourceGroups, ReleasedWhileQueuedStaysLoaded) {
    // The count drops to zero while the load is still pending. The load goes ahead all the same,
    // and with no handle left there is no later release to undo it.
    ResourceGroup* group;
    {
        ResourceGroupHandle only = registry.Get("Room");
        only.Queue();
        group = only.Get();
    }
    LoadQueued();
    EXPECT_TRUE(group->IsLoaded());
    EXPECT_TRUE(HasImage("A"));
}

TEST_F(ResourceGroups, LoaderThatCannotStartGoesIdle) {
    SetResourceLoaderThreadStarter([](void (*)(void*), void*, int) { return false; });
    ResourceGroupHandle room = registry.Get("Room");
    room.Queue();
    EXPECT_FALSE(StartResourceLoader());
    EXPECT_FALSE(IsResourceLoaderBusy());
    room.Release();  // would wait forever on a stuck busy flag

    // Null brings back the default way of starting threads.
    SetResourceLoaderThreadStarter(nullptr);
    LoadQueued();  // the task is still queued and loads once a thread starts
    EXPECT_TRUE(HasImage("A"));
}

TEST_F(ResourceGroups, WaitingForASlowLoaderTakesNoGameTime) {
    // Game time that moved with the wait would make a scripted run depend on the machine's speed.
    hooks.delayMs = 30;
    // The hook sleeps in real time, so the test clock would leave 5000 only if the waiting code
    // moved it.
    clock.Set(5000);
    // The temporary handle is gone at the end of this statement; the queued group loads without
    // it.
    registry.Get("Room").Queue();
    LoadQueued();
    EXPECT_EQ(clock.NowMs(), 5000u);
}
