// The cutscene screen: its set-up over a scene (skip button, click sign,
// zoom view, music set, clock), skipping by click inside the skip ranges,
// the skip button, the end with and without closing, and a cutscene the
// intro drives without its set-up.
#include <string>
#include <vector>

#include "graphics/GuiGraphics.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/CutsceneFixture.h"

namespace {

using Tesmi::Cutscene;

class CutsceneScreen : public CutsceneTest::Fixture {
protected:
    // A scene with the skip button and the click sign; with zoom variables when asked.
    std::string WriteScene(const std::string& variables = "") {
        const std::string path = dir.File("scene.xml");
        TestSupport::WriteFile(path, "<scene><root><clip name=\"Skip\" transx=\"900\" transy=\"700\">"
                                     "<clip name=\"skipBtnPress\" visible=\"0\"/></clip>"
                                     "<clip name=\"ClickToContinue\"/></root><variables>" +
                                         variables +
                                         "<struct name=\"SkipDef\" Width=\"100\" Height=\"40\"/>"
                                         "</variables></scene>");
        return path;
    }
    std::shared_ptr<CutsceneTest::NotingCutscene> SetUpWith(const std::string& body, const std::string& variables = "") {
        auto c = Make(body, WriteScene(variables));
        c->Setup();
        return c;
    }
    static bool SignShown(Cutscene& c) {
        const boost::shared_ptr<Tesmi::Clip> sign = c.GetSubGame().mScene->FindClip(Cutscene::kClickToContinue);
        return sign && sign->IsVisible();
    }
    // Runs until the cutscene clock reads the time.
    static void RunTo(Cutscene& c, float seconds) {
        for (int i = 0; i < 1000 && c.GetTimer(Cutscene::kTimer) < seconds - 0.025f; ++i) c.UpdateElapsed(0.05f);
        ASSERT_NEAR(c.GetTimer(Cutscene::kTimer), seconds, 0.03f);
    }
};

const char kFiveFrames[] = "<frame time=\"5\"/><frame time=\"5\"/><frame time=\"5\"/>";

TEST_F(CutsceneScreen, ClicksInsideARangeJumpToItsEndAndAdvanceTheFrames) {
    auto c = SetUpWith(std::string(kFiveFrames) + "<skipRanges><skipRange begTime=\"2\" endTime=\"6\"/>"
                                              "<skipRange begTime=\"3\" endTime=\"10\"/></skipRanges>");
    RunTo(*c, 4);
    EXPECT_EQ(c->GetCurrentFrameIndex(), 0);
    c->MouseUpAt(10, 10);
    EXPECT_FLOAT_EQ(c->GetTimer(Cutscene::kTimer), 6) << "the first range in file order wins";
    EXPECT_EQ(c->GetCurrentFrameIndex(), 1) << "the frame change came with the jump";
    c->MouseUpAt(500, 300);
    EXPECT_FLOAT_EQ(c->GetTimer(Cutscene::kTimer), 10);
    // The second frame started at the first jump's end, 6 s: it lasts until 11 s.
    EXPECT_EQ(c->GetCurrentFrameIndex(), 1);
    RunTo(*c, 11.05f);
    EXPECT_EQ(c->GetCurrentFrameIndex(), 2);
    const float after = c->GetTimer(Cutscene::kTimer);
    c->MouseUpAt(500, 300);
    EXPECT_EQ(c->GetTimer(Cutscene::kTimer), after) << "outside every range nothing happens";
}

TEST_F(CutsceneScreen, ExactEndsNeitherSkipNorShowTheSign) {
    auto c = SetUpWith(std::string(kFiveFrames) + "<skipRanges><skipRange begTime=\"2\" endTime=\"6\"/></skipRanges>");
    const auto sign = c->GetSubGame().mScene->FindClip(Cutscene::kClickToContinue);
    ASSERT_TRUE(sign);
    for (float at : {2.0f, 6.0f}) {
        c->SetTimer(Cutscene::kTimer, at);
        c->UpdateElapsed(0);
        EXPECT_FALSE(SignShown(*c)) << at;
        c->MouseUpAt(0, 0);
        EXPECT_EQ(c->GetTimer(Cutscene::kTimer), at);
    }
    c->SetTimer(Cutscene::kTimer, 2.5f);
    c->UpdateElapsed(0);
    EXPECT_TRUE(SignShown(*c));
    c->SetTimer(Cutscene::kTimer, 1.5f);
    c->UpdateElapsed(0);
    EXPECT_FALSE(SignShown(*c));
}

TEST_F(CutsceneScreen, KeysNeverSkipOrEnd) {
    auto c = SetUpWith(std::string(kFiveFrames) + "<skipRanges><skipRange begTime=\"0\" endTime=\"15\"/></skipRanges>");
    RunTo(*c, 1);
    for (int key : {27, 13, 32, int('S')}) c->KeyDown(key);
    c->UpdateElapsed(0);
    EXPECT_NEAR(c->GetTimer(Cutscene::kTimer), 1, 0.03f);
    EXPECT_TRUE(c->IsRunning());
    EXPECT_TRUE(app.log.empty());
}

TEST_F(CutsceneScreen, TheEndRemovesTheScreenAsClosingSays) {
    struct Case {
        bool close;
        bool callback;
        std::vector<std::string> log;
    } cases[] = {
        {false, false, {"remove"}},
        {false, true, {"end"}},
        {true, false, {"remove"}},
        {true, true, {"end", "remove"}},
    };
    for (const Case& k : cases) {
        app.log.clear();
        auto c = Make("<frame time=\"1\"/>");
        ASSERT_TRUE(c->PreLoadMap());
        c->SetCloseOnEnd(k.close);
        if (k.callback) c->SetOnEnd([this] { app.log.push_back("end"); });
        c->Start();
        Run(*c, 1.1f);
        EXPECT_FALSE(c->IsRunning());
        EXPECT_EQ(app.log, k.log) << k.close << k.callback;
        if (k.close || !k.callback) {
            EXPECT_EQ(app.removed.get(), c.get());
        }
        app.removed.reset();
    }
}

TEST_F(CutsceneScreen, TheSkipButtonEndsOnce) {
    int ends = 0;
    auto c = Make(kFiveFrames, WriteScene());
    c->SetOnEnd([&] { ++ends; });
    c->Setup();
    const boost::shared_ptr<Tesmi::ActiveObject> skip =
        c->GetSubGame().mObjects.empty() ? nullptr : c->GetSubGame().mObjects.front();
    ASSERT_TRUE(skip);
    EXPECT_EQ(skip->mHoverClip, Cutscene::kSkipPressClip);
    ASSERT_TRUE(skip->mClickHandler);
    skip->mClickHandler(*skip);
    EXPECT_FALSE(skip->mActive) << "deactivated by its own click";
    EXPECT_FALSE(c->IsRunning());
    c->UpdateElapsed(0.05f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(app.log, (std::vector<std::string>{"remove"}));
    Run(*c, 20);
    EXPECT_EQ(ends, 1) << "no frame ends it again";
}

TEST_F(CutsceneScreen, TheSetUpSelectsTheMusicSetAndTheZoomView) {
    auto plain = SetUpWith("<frame/>");
    Tesmi::ZoomView view{};
    plain->GetZoomView(&view);
    EXPECT_EQ(view.mZoomedIn.mWidth, 1024);
    EXPECT_EQ(view.mZoomedOut.mHeight, 768);
    EXPECT_EQ(music->sets.size(), 1u);
    EXPECT_EQ(music->sets.back().rfind("cutscene", 0), 0u) << music->sets.back();

    auto zoomed = SetUpWith("<frame/>", "<var name=\"ZoomX\" value=\"64\"/><var name=\"ZoomY\" value=\"48\"/>"
                                    "<var name=\"ZoomWidth\" value=\"512\"/><var name=\"ZoomHeight\" value=\"384\"/>");
    zoomed->GetZoomView(&view);
    EXPECT_EQ(view.mZoomedIn.mX, 64);
    EXPECT_EQ(view.mZoomedIn.mY, 48);
    EXPECT_EQ(view.mZoomedOut.mWidth, 512);
    EXPECT_EQ(view.mZoomedOut.mHeight, 384);
    // The zoom manager shows the enlarged part: a game point maps twice as far.
    EXPECT_NEAR(zoom->GameToWindow(Tesmi::TesmiVector2(64 + 100, 48)).x, 200, 1);

    // Before its set-up a cutscene asks for the default view.
    Cutscene fresh(&app, "c.xml", "s.xml");
    fresh.GetZoomView(&view);
    EXPECT_EQ(view.mZoomedIn.mX, 0);
    EXPECT_EQ(view.mZoomedIn.mWidth, 1024);

    struct Case {
        const char* file;
        const char* set;
    } names[] = {{"properties\\Cutscenes\\Cutscene3.xml", "Cutscene3"},
                 {"properties/Cutscenes/Credits.xml", "Credits"},
                 {"properties\\CutsceneMainMenu.xml", "CutsceneMainMenu"},
                 {"a/b.c\\Name", "Name"},
                 {"Plain", "Plain"}};
    for (const Case& n : names) EXPECT_EQ(Cutscene::MusicSetName(n.file), n.set) << n.file;
}

TEST_F(CutsceneScreen, WithoutFramesItEndsAtItsSetUp) {
    auto c = SetUpWith("");
    EXPECT_FALSE(c->IsRunning());
    EXPECT_EQ(c->GetCurrentFrameIndex(), -1);
    c->UpdateElapsed(0.05f);
    EXPECT_EQ(app.log, (std::vector<std::string>{"remove"}));
    Tesmi::GuiGraphics g;
    c->Draw(g);
}

// The intro reads, starts, updates and draws a cutscene that was never set up:
// it has no scene and no skip button.
TEST_F(CutsceneScreen, AnIntroDrivenCutsceneRunsWithoutItsSetUp) {
    int ends = 0;
    auto c = Make("<frame time=\"1\"><image name=\"IMAGE_A\"/></frame><frame time=\"1\"/>"
                  "<skipRanges><skipRange begTime=\"0\" endTime=\"2\"/></skipRanges>");
    ASSERT_TRUE(c->PreLoadMap());
    c->SetCloseOnEnd(false);
    c->SetOnEnd([&] { ++ends; });
    c->Start();
    Tesmi::GuiGraphics g;
    c->Draw(g);
    EXPECT_EQ(g.GetCommands().size(), 1u) << "the frame's picture";
    c->MouseUpAt(1, 1);
    for (int i = 0; i < 100 && c->IsRunning(); ++i) {
        c->UpdateElapsed(0.05f);
        c->Draw(g);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(c->GetCurrentFrameIndex(), 1);
}

}  // namespace
