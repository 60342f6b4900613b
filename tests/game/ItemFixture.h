#pragma once
// A take-and-use screen in a registry of its own, with a zoom manager at
// zoom 0.5 between the whole game and its middle quarter (so that game and
// window points differ), an application that records the sounds it plays,
// and pictures of fixed sizes, for the item, inventory and slot tests.
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "core/InputManager.h"
#include "core/System.h"
#include "animation/TFlarnParticleSystemInfo.h"
#include "core/WinZoomManager.h"
#include "game/GameScreenFixture.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/TakeUseGamesBase.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "resources/FakeImage.h"
#include "resources/ResourceManager.h"
#include "scenegraph/RenderableTestSupport.h"
#include "support/SystemScope.h"
#include "support/TestSupport.h"

namespace ItemSupport {

using GameTest::Log;

class SoundApp : public GameTest::RecordingApp {
public:
    void PlaySoundByName(const std::string& id) override { sounds.push_back("app " + id); }
    Log sounds;
};

// Records the sounds the screen is asked to play.
class ItemScreen : public Tesmi::TakeUseGamesBase {
public:
    ItemScreen(Tesmi::TesmiAppBase* app, Log* sounds) : TakeUseGamesBase(app), mSounds(sounds) {}
    void StartScreen() override {}
    void Leave() override { GamesBase::Leave(); }
    bool PlaySoundByName(const char* name, int, double, bool, float, bool) override
    {
        mSounds->push_back(name);
        return true;
    }
    const std::shared_ptr<Tesmi::Hint>& DescriptionHint() const { return mDescriptionHint; }

private:
    Log* mSounds;
};

class ItemTestBase : public GameTest::GameScreenTest {
protected:
    struct Registry : Tesmi::System {
        void CreatePlatformObjects() override {}
        std::shared_ptr<Tesmi::IZoomManager>& zoom = mZoomManager;
        std::shared_ptr<Tesmi::InputManager>& input = mInputManager;
        std::shared_ptr<Tesmi::IApplication>& application = mApplication;
        std::shared_ptr<Tesmi::ResourceManager>& resources = mResourceManager;
    };

    ItemTestBase()
    {
        zoom->SetSourceSize(1024, 768);
        zoom->SetTargetSize(1024, 768, false);
        zoom->Init();
        zoom->SetView(Tesmi::ZoomView{Tesmi::RectD(256, 192, 512, 384), Tesmi::RectD(0, 0, 1024, 768)});
        zoom->SetZoom(0.5);
        zoom->Recalculate();
        EXPECT_FALSE(Window(300, 200).ApproxEquals(Tesmi::TesmiVector2(300, 200), 10)) << "a zoomed view";
        registry->zoom = zoom;
        registry->input = std::make_shared<Tesmi::InputManager>();
        registry->application = app;
        registry->resources = std::make_shared<Tesmi::ResourceManager>();
        registry->resources->SetImageFactory([] { return std::make_shared<TestSupport::FakeImage>(); });
        Tesmi::Hint::sFont = &font;
        screen = std::make_shared<ItemScreen>(app.get(), &sounds);
        screen->Resize(0, 0, 1024, 768);
        manager().AddWidget(screen.get());
    }
    ~ItemTestBase() override
    {
        if (screen && screen->GetManager())
            manager().RemoveWidget(screen.get());
        screen.reset();
        Tesmi::Hint::sFont = nullptr;
    }

    Tesmi::WidgetManager& manager() { return *app->GetWidgetManager(); }
    // The window point showing the game point.
    Tesmi::TesmiVector2 Window(float x, float y) const { return zoom->GameToWindow(Tesmi::TesmiVector2(x, y)); }

    // An item owned by the screen, with a button: scene picture 40 x 30,
    // icon 20 x 10, slot picture 8 x 6.
    boost::shared_ptr<Tesmi::Item> MakeItem(const std::string& name, const std::string& pick = "SND_PICK",
                                            const std::string& drop = "SND_DROP")
    {
        auto item = Tesmi::Item::Create(name.c_str(), "_root", nullptr, &lay, &icon, &tex, pick, drop);
        item->mGame = screen.get();
        item->CreateButton(false);
        item->SetState(Tesmi::Item::kInScene);
        return item;
    }

    std::shared_ptr<SoundApp> app = std::make_shared<SoundApp>();
    RenderTest::FixedFont font;
    std::shared_ptr<Registry> registry = std::make_shared<Registry>();
    std::shared_ptr<Tesmi::WinZoomManager> zoom = std::make_shared<Tesmi::WinZoomManager>();
    TestSupport::SystemScope scope{registry};
    Log sounds;
    // Particle resources of those ids: 30 particles a second living 5 s, for 5 s.
    void ListParticles(const std::vector<std::string>& ids)
    {
        FLARN::TFlarnParticleSystemInfo info;
        info.nEmission = 30;
        info.fLifetime = info.fParticleLifeMin = info.fParticleLifeMax = 5;
        ASSERT_TRUE(FLARN::WriteDescription(info, particleDir.File("fx.ps"), false));
        std::string list = "<ResourceManifest><Resources id=\"Room\">";
        for (const std::string& id : ids)
            list += "<Particle id=\"" + id + "\" path=\"" + particleDir.File("fx.ps") + "\"/>";
        TestSupport::WriteFile(particleDir.File("list.xml"), list + "</Resources></ResourceManifest>");
        ASSERT_TRUE(registry->resources->LoadResourceManifest(particleDir.File("list.xml")));
    }

    // Puts a screen of the test's own in place of the plain one.
    void InstallScreen(std::shared_ptr<ItemScreen> own)
    {
        manager().RemoveWidget(screen.get());
        screen = std::move(own);
        screen->Resize(0, 0, 1024, 768);
        manager().AddWidget(screen.get());
    }
    // A 16 x 8 picture under each of these ids, in the loaded group "Pictures".
    void LoadPictures(const std::vector<std::string>& ids)
    {
        TestSupport::WriteFile(particleDir.File("pic.tga"), TestSupport::SolidTga(16, 8));
        std::string list = "<ResourceManifest><Resources id=\"Pictures\"><SetDefaults path=\"" +
                           particleDir.Path() + "\"/>";
        for (const std::string& id : ids)
            list += "<Image id=\"" + id + "\" path=\"pic\"/>";
        TestSupport::WriteFile(particleDir.File("images.xml"), list + "</Resources></ResourceManifest>");
        EXPECT_TRUE(registry->resources->LoadResourceManifest(particleDir.File("images.xml")));
        EXPECT_TRUE(registry->resources->LoadGroup("Pictures"));
    }

    TestSupport::TempDir particleDir;
    std::shared_ptr<ItemScreen> screen;
    RenderTest::SizedImage lay{40, 30};
    RenderTest::SizedImage icon{20, 10};
    RenderTest::SizedImage tex{8, 6};
};

}  // namespace ItemSupport
