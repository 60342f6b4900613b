// The generated credits played by the real program over its main menu, as
// the menu starts them: their frames are drawn, a click inside a skip range
// jumps ahead, the zoom view enlarges the middle, and the end takes the
// screen off again.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/IZoomManager.h"
#include "core/System.h"
#include "shell/Cutscene.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "scene/Scene.h"
#include "profile/PlayerProfile.h"
#include "profile/TrophyBase.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/LabelPixels.h"
#include "support/chapters/ChapterChain.h"
#include "support/chapters/ChapterRows.h"
#include "support/chapters/WalkChapterL.h"

namespace {

using Tesmi::Cutscene;
using TestSupport::GameHarness;

// The credits' cutscene with its scene and picture group, not yet pushed.
std::shared_ptr<Cutscene> MakeCredits(GameHarness& g) {
    auto credits = std::make_shared<Cutscene>(&g.App(), "properties\\Cutscenes\\Credits.xml",
                                              "properties\\SceneCutsceneCredits.xml");
    credits->SetResourceGroup("Credits", "properties/atlases/Credits_atlas.xml");
    return credits;
}

TEST(CutsceneGame, TheCreditsPlayOverTheMenuSkipAndReturnToIt) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        Tesmi::Widget* menu = g.App().GetTopScreen();
        const std::uint32_t menuFrame = g.FrameChecksum();
        const std::shared_ptr<Cutscene> credits = MakeCredits(g);
        int ends = 0;
        credits->SetOnEnd([&] { ++ends; });
        g.PushScreen(credits);
        g.Seconds(0.5f);
        ASSERT_TRUE(credits->IsRunning());
        EXPECT_EQ(credits->GetFrames().size(), 4u) << credits->GetLastError();
        EXPECT_EQ(credits->GetCurrentFrameIndex(), 0);
        const std::uint32_t first = g.FrameChecksum();
        EXPECT_NE(first, menuFrame) << "the credits' frame is drawn";

        Tesmi::ZoomView view{};
        credits->GetZoomView(&view);
        EXPECT_EQ(view.mZoomedIn.mWidth, 896) << "the middle of the game area, enlarged";

        g.Seconds(1.5f);
        g.ClickAt(512, 300);
        g.Frames(1);
        EXPECT_NEAR(credits->GetTimer(Cutscene::kTimer), 6, 0.05f) << "the first range ends at 6 s";
        EXPECT_EQ(credits->GetCurrentFrameIndex(), 1);
        EXPECT_NE(g.FrameChecksum(), first);

        g.Wait(12);
        EXPECT_FALSE(credits->IsRunning());
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(g.App().GetTopScreen(), menu) << "back to the menu";
        const std::vector<std::string>& log = g.ScreenLog();
        EXPECT_NE(std::find(log.begin(), log.end(), "remove Cutscene"), log.end());
        g.CloseWindow();
    });
}

// The credits' emblem lies wholly on the screen, over the middle: its light
// green disc (green above red and blue, unlike the white texts) touches no
// edge of the frame.
TEST(CutsceneGame, TheCreditsEmblemLiesWhollyOnTheScreen) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        const std::shared_ptr<Cutscene> credits = MakeCredits(g);
        g.PushScreen(credits);
        g.Seconds(0.5f);
        ASSERT_TRUE(credits->IsRunning());
        int width = 0, height = 0;
        const std::vector<std::uint32_t> frame = g.ReadFrame(width, height);
        int left = width, right = -1, top = height, bottom = -1, count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = frame[static_cast<std::size_t>(y) * width + x];
                const int r = (p >> 16) & 0xFF, gr = (p >> 8) & 0xFF, b = p & 0xFF;
                if (gr < 0x90 || gr - r < 0x20 || gr - b < 0x08) continue;
                ++count;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        ASSERT_GT(count, 500) << "the emblem shows";
        EXPECT_GT(left, 0);
        EXPECT_LT(right, width - 1) << "the emblem runs off the right edge";
        EXPECT_GT(top, 0);
        EXPECT_LT(bottom, height - 1);
        EXPECT_NEAR((left + right) / 2.0, width / 2.0, width / 10.0) << "over the middle";
        g.CloseWindow();
    });
}

// A window close during the credits asks its question over the paused
// credits and nothing else: outside the question the frame stays as it was
// (no HUD is drawn over a cutscene); No plays the credits on.
TEST(CutsceneGame, AWindowCloseAsksOverTheCreditsAndDrawsNoHud) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        const std::shared_ptr<Cutscene> credits = MakeCredits(g);
        g.PushScreen(credits);
        g.Seconds(1);
        ASSERT_TRUE(credits->IsRunning());
        int width = 0, height = 0;
        const std::vector<std::uint32_t> before = g.ReadFrame(width, height);
        g.RequestClose();
        g.Frames(2);
        ASSERT_TRUE(g.Hud() && g.Hud()->IsYesNoVisible());
        const std::vector<std::uint32_t> asking = g.ReadFrame(width, height);
        // The question's panel round the middle of the game area (the credits' zoomed view enlarges it).
        const auto inQuestion = [](int x, int y) { return x >= 290 && x < 734 && y >= 130 && y < 500; };
        int inside = 0, outside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(x);
                if ((before[i] & 0xFFFFFFu) == (asking[i] & 0xFFFFFFu)) continue;
                ++(inQuestion(x, y) ? inside : outside);
            }
        EXPECT_GT(inside, 20000) << "the question is not drawn";
        EXPECT_LT(outside, 200) << "more than the question came up over the credits";
        g.AnswerHudQuestion(false);
        g.Seconds(1);
        EXPECT_FALSE(g.Hud()->IsYesNoVisible());
        EXPECT_TRUE(credits->IsRunning());
        g.CloseWindow();
    });
}

// The cutscene screen's skip button says "Skip", with the pointer away from
// it and over it (its hover picture on top).
TEST(CutsceneGame, TheSkipButtonShowsItsWord) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        auto cutscene = std::make_shared<Cutscene>(&g.App(), "properties\\CutsceneMainMenu.xml",
                                                   "properties\\SceneCutscene.xml");
        g.PushScreen(cutscene);
        g.Seconds(0.5f);
        ASSERT_TRUE(cutscene->IsRunning());
        const Tesmi::Scene* scene = cutscene->GetSubGame().mScene.get();
        ASSERT_NE(scene, nullptr);
        const auto button = scene->FindClip("_root.Skip");
        ASSERT_TRUE(button);
        struct Row {
            const char* pointer;
            bool over;
        };
        for (const Row& row : {Row{"away", false}, Row{"over the button", true}}) {
            SCOPED_TRACE(row.pointer);
            const Tesmi::TesmiVector2 at = button->GetTranslationAbsolute();
            // Over its corner: the cursor hides no letter.
            g.MoveMouse(row.over ? at.x + 64 : 512, row.over ? at.y + 18 : 200);
            g.Frames(2);
            EXPECT_EQ(scene->FindClip(Cutscene::kSkipPressClip)->IsVisible(), row.over);
            // The word is painted on the button's pictures, over their fills.
            const TestSupport::ButtonLabel label{"Skip", "_root.Skip", 40, 12, 0xFFFFFF, {}, row.over ? 0x605030u : 0x403020u};
            EXPECT_GT(TestSupport::LabelInkPixels(g, *scene, label), 40) << "the button shows no word";
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The top screen when it is a cutscene.
std::shared_ptr<Cutscene> TopCutscene(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (screen.get() == g.App().GetTopScreen()) return std::dynamic_pointer_cast<Cutscene>(screen);
    return nullptr;
}

// The rows of the profile's finished trophies.
std::vector<std::string> FinishedTrophies(const GameHarness& g) {
    std::vector<std::string> rows;
    if (const auto profile = g.Profile())
        for (const auto& trophy : profile->mTrophies)
            if (const auto* base = dynamic_cast<const Tesmi::TrophyBase*>(trophy.get()); base && base->IsFinished())
                rows.push_back(TestSupport::TrophyRow(*trophy));
    return rows;
}

// A window close over the running cutscene: the question comes up over it in
// the middle of the frame and nothing else changes (no HUD is drawn over a
// cutscene); No plays the cutscene on. With `yes` the window is closed again
// and Yes answered, which ends the program.
void CloseOverCutscene(GameHarness& g, bool yes) {
    const std::shared_ptr<Cutscene> cutscene = TopCutscene(g);
    ASSERT_TRUE(cutscene && cutscene->IsRunning());
    int width = 0, height = 0;
    const std::vector<std::uint32_t> before = g.ReadFrame(width, height);
    g.RequestClose();
    g.Frames(2);
    ASSERT_TRUE(g.Hud() && g.Hud()->IsYesNoVisible()) << "no question";
    const std::vector<std::uint32_t> asking = g.ReadFrame(width, height);
    ASSERT_EQ(asking.size(), before.size());
    const auto inQuestion = [](int x, int y) { return x >= 200 && x < 824 && y >= 80 && y < 560; };
    int inside = 0, outside = 0, lowest = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(x);
            if ((before[i] & 0xFFFFFFu) == (asking[i] & 0xFFFFFFu)) continue;
            ++(inQuestion(x, y) ? inside : outside);
            lowest = std::max(lowest, y);
        }
    EXPECT_GT(inside, 20000) << "the question is not drawn";
    EXPECT_LT(outside, 200) << "more than the question came up (lowest changed row " << lowest << ")";
    g.AnswerHudQuestion(false);
    g.Seconds(1);
    EXPECT_FALSE(g.Hud() && g.Hud()->IsYesNoVisible());
    EXPECT_EQ(TopCutscene(g), cutscene) << "No goes on with the cutscene";
    EXPECT_TRUE(cutscene->IsRunning());
    if (!yes) return;
    g.RequestClose();
    g.Frames(2);
    g.AnswerHudQuestion(true);
}

// Chapter L's last step played from the chain's link into cutscene 10 and the
// credits that follow it, the window closed in each; Yes in the one the case
// names. The next start finds the main menu, the game counted as finished
// (its finished trophies as they were, Play beginning a new game) and no
// chapter saved.
class TheEndingClosed : public ::testing::TestWithParam<bool> {};

TEST_P(TheEndingClosed, AsksOverTheCutscenesAndTheNextStartFindsTheGameFinished) {
    const bool yesInCredits = GetParam();
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterLWalk();
    const std::size_t theEnd = TestSupport::StageIndex(stages, "the end");
    const std::size_t credits = TestSupport::StageIndex(stages, "credits");
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    game.SetDrawingOnRead();
    driver.SetSavedFieldsReader(TestSupport::ChapterLSavedFields);
    ASSERT_TRUE(TestSupport::SeedFromChain(game, "TLocationL"));
    std::vector<std::string> finished;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TLocationL"));
        ASSERT_TRUE(driver.PlayStages(stages, 0, theEnd + 1));
        {
            SCOPED_TRACE("cutscene 10");
            CloseOverCutscene(g, !yesInCredits);
        }
        finished = FinishedTrophies(g);
        if (!yesInCredits || ::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(driver.PlayStages(stages, credits, credits + 1));
        SCOPED_TRACE("the credits");
        CloseOverCutscene(g, true);
    });
    EXPECT_FALSE(game.HitFrameLimit()) << "Yes did not close the game";
    if (HasFailure()) return;
    EXPECT_FALSE(finished.empty());
    driver.Run([&](GameHarness& g) {
        for (int i = 0; i < 100 && !g.Menu(); ++i) g.LongFrame();
        ASSERT_NE(g.Menu(), nullptr) << "the main menu comes";
        EXPECT_EQ(g.Profile()->msCurLocation, "") << "the profile holds a game";
        EXPECT_EQ(FinishedTrophies(g), finished);
        for (const std::string& file : g.UserFiles())
            EXPECT_EQ(file.find(".locsave"), std::string::npos) << "a chapter's saved game: " << file;
        const long cutscenes = std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "push Cutscene");
        ASSERT_TRUE(driver.Continue(""));
        EXPECT_EQ(std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "push Cutscene"), cutscenes + 1)
            << "Play begins a new game with cutscene 1";
        EXPECT_EQ(g.Profile()->msCurLocation, "TLocationA");
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

INSTANTIATE_TEST_SUITE_P(YesIn, TheEndingClosed, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TheCredits" : "Cutscene10");
                         });

}  // namespace
