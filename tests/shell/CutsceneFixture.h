#pragma once
// A cutscene screen in a registry of its own: a resource manager with a
// 40 x 20 picture "IMAGE_A" and the font "FONT_DEFAULT", a zoom manager, a
// music interface that notes the sets selected, and an application that
// notes removals. Cutscene files are written into the test's folder.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/System.h"
#include "core/WinZoomManager.h"
#include "game/GameScreenFixture.h"
#include "resources/FakeImage.h"
#include "resources/MusicInterface.h"
#include "resources/ResourceManager.h"
#include "scenegraph/RenderableTestSupport.h"
#include "shell/Cutscene.h"
#include "support/ResourceManagerScope.h"
#include "support/SystemScope.h"
#include "support/TestSupport.h"

namespace CutsceneTest {

class NotingMusic : public Tesmi::MusicInterface {
public:
    void SelectSet(const std::string& name) override { sets.push_back(name); }
    std::vector<std::string> sets;
};

// Notes the sounds it is asked to play later instead of playing them.
class NotingCutscene : public Tesmi::Cutscene {
public:
    using Cutscene::Cutscene;
    struct Sound {
        float delay;
        std::string id;
        int pan;
        double volume;
        bool looping;
        float stopAfter;
        bool fade;
    };
    void PlaySoundByNameLater(float delay, const char* name, int pan, double volume, bool looping, float stopAfter,
                              bool fade) override {
        sounds.push_back({delay, name, pan, volume, looping, stopAfter, fade});
    }
    std::vector<Sound> sounds;
};

class Fixture : public GameTest::GameScreenTest {
protected:
    struct Registry : Tesmi::System {
        Registry() {
            mResourceManager = std::make_shared<Tesmi::ResourceManager>();
            mResourceManager->SetImageFactory([] { return std::make_shared<TestSupport::FakeImage>(); });
        }
        void CreatePlatformObjects() override {}
        std::shared_ptr<Tesmi::IZoomManager>& zoom = mZoomManager;
        std::shared_ptr<Tesmi::MusicInterface>& music = mMusicInterface;
        std::shared_ptr<Tesmi::ResourceManager>& resources = mResourceManager;
    };

    Fixture() {
        registry->music = music;
        zoom->SetSourceSize(1024, 768);
        zoom->SetTargetSize(1024, 768, false);
        zoom->Init();
        registry->zoom = zoom;
        TestSupport::WriteFile(dir.File("a.tga"), TestSupport::SolidTga(40, 20));
        TestSupport::WriteFile(dir.File("_glyphs.tga"), TestSupport::SolidTga(16, 16));
        TestSupport::WriteFile(dir.File("font.txt"),
                               "Define CharList\n('A', 'B')\n\nDefine WidthList\n(10, 12)\n"
                               "Define RectList\n((2,1,8,20), (8,0,9,4))\nDefine OffsetList\n((1,2), (0,0))\n"
                               "CreateLayer               Main;\nLayerSetImage Main 'glyphs.png';\n"
                               "LayerSetAscent Main 15;\nLayerSetAscentPadding Main 2;\nLineSpacingOffset Main 3;\n"
                               "LayerSetPointSize Main 12;\n");
        TestSupport::WriteFile(dir.File("list.xml"), "<ResourceManifest><Resources id=\"Test\"><SetDefaults path=\"" +
                                                         dir.Path() +
                                                         "\"/><Image id=\"IMAGE_A\" path=\"a.tga\"/>"
                                                         "<Image id=\"IMAGE_STRIP\" path=\"a.tga\" cols=\"2\"/>"
                                                         "<Font id=\"FONT_DEFAULT\" path=\"font.txt\"/>"
                                                         "</Resources></ResourceManifest>");
        EXPECT_TRUE(Resources().LoadResourceManifest(dir.File("list.xml")));
        EXPECT_TRUE(Resources().LoadGroup("Test"));
        // Named timers run on game time, which passes while a profile plays.
        SelectProfile();
    }

    Tesmi::ResourceManager& Resources() { return *registry->resources; }

    // A cutscene of the body inside the root element, over the scene file given.
    std::shared_ptr<NotingCutscene> Make(const std::string& body, const std::string& scene = "") {
        static int count = 0;
        const std::string path = dir.File("cutscene" + std::to_string(++count) + ".xml");
        TestSupport::WriteFile(path, "<cutscene>" + body + "</cutscene>");
        return std::make_shared<NotingCutscene>(&app, path, scene);
    }
    // Read and started, as the intro drives one.
    std::shared_ptr<NotingCutscene> Play(const std::string& body) {
        auto cutscene = Make(body);
        EXPECT_TRUE(cutscene->PreLoadMap()) << cutscene->GetLastError();
        cutscene->Start();
        return cutscene;
    }
    // Updates of 0.05 s covering the time.
    static void Run(Tesmi::Cutscene& cutscene, float seconds) {
        const int steps = static_cast<int>(seconds / 0.05f + 0.5f);
        for (int i = 0; i < steps; ++i) cutscene.UpdateElapsed(0.05f);
    }

    std::shared_ptr<Registry> registry = std::make_shared<Registry>();
    TestSupport::SystemScope scope{registry};
    TestSupport::ResourceManagerScope global{registry->resources.get()};
    std::shared_ptr<Tesmi::WinZoomManager> zoom = std::make_shared<Tesmi::WinZoomManager>();
    std::shared_ptr<NotingMusic> music = std::make_shared<NotingMusic>();
    GameTest::RecordingApp app;
    TestSupport::TempDir dir;
};

}  // namespace CutsceneTest
