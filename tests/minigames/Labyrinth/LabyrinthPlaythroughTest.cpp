// The labyrinth played through the real program from the hall: the
// tutorial, whose fourth step lays an arrow; the solver's arrows laid by
// clicking half-cells; a run short of one arrow that ends in a bad move and
// the walk back; a hint trail; the full run that wins and ends back in the
// hall, won. Another run skips by the end button, which the hall counts as
// the win.
#include "minigames/Labyrinth/LabyrinthTestLevels.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "minigames/Melody/MelodyHarness.h"
#include "minigames/MinigameFrames.h"

#include "graphics/widgets/ButtonEx.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "game/MinigamePointer.h"
#include "shell/DemoRoomScreen.h"
#include "shell/TMenuWidget.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using MelodyTest::Shown;
using MelodyTest::StatsLog;
using TestSupport::GameHarness;
using Tesmi::LabArrow;
using Tesmi::TLabirynth;
using Tesmi::TMenuWidget;

TLabirynth* Labyrinth(const GameHarness& g) { return dynamic_cast<TLabirynth*>(g.TopScreen()); }

int Count(const GameHarness& g, const std::string& line)
{
    const auto& log = g.ScreenLog();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

bool OpenLabyrinth(GameHarness& g)
{
    if (!g.Room()) {
        if (!g.OpenRoom()) {
            ADD_FAILURE() << "the room does not open";
            return false;
        }
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
    }
    if (!g.OpenMinigame("MgLabyrinth") || !Labyrinth(g)) {
        ADD_FAILURE() << "the hall's spot opens no labyrinth";
        return false;
    }
    for (int i = 0; i < 120 && !Labyrinth(g)->IsReady(); ++i)
        g.Frames(1);
    if (!Labyrinth(g)->IsReady() || !Labyrinth(g)->GetLevel()) {
        ADD_FAILURE() << "the labyrinth does not set up";
        return false;
    }
    return true;
}

void ClickHalfCell(GameHarness& g, int x, int y)
{
    const Tesmi::TesmiVector2 at = Labyrinth(g)->GetLevel()->HalfCellCentre(x, y);
    g.ClickAt(at.x, at.y);
    g.Frames(1);
}

// Clicks until every arrow lies turned its way.
void LayArrows(GameHarness& g, const std::vector<LabArrow>& arrows)
{
    const Tesmi::cLabLevel& level = *Labyrinth(g)->GetLevel();
    for (const LabArrow& a : arrows) {
        for (int guard = 0; guard < 5; ++guard) {
            const std::shared_ptr<Tesmi::cLabArrow> laid = level.GetArrow(a.x, a.y);
            if (laid && laid->direction == a.direction)
                break;
            ClickHalfCell(g, a.x, a.y);
        }
        ASSERT_TRUE(level.GetArrow(a.x, a.y)) << a.x << "," << a.y;
        EXPECT_EQ(level.GetArrow(a.x, a.y)->direction, a.direction);
    }
}

void PressStart(GameHarness& g)
{
    ASSERT_TRUE(Labyrinth(g)->GetStartButton());
    g.ClickWidget(Labyrinth(g)->GetStartButton().get());
    g.Frames(1);
}

TEST(LabyrinthPlaythrough, TutorialABadMoveTheWalkBackAHintAndTheWinningRun)
{
    GameHarness game;
    game.SetDrawingOnRead();
    auto stats = std::make_shared<StatsLog>();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(OpenLabyrinth(g));
        g.Profile()->GetStatsCollector()->AddListener(stats);
        TLabirynth* lab = Labyrinth(g);
        // Held here, so that a screen that goes does not take it along.
        const boost::shared_ptr<Tesmi::cLabLevel> held = lab->GetLevel();
        Tesmi::cLabLevel& level = *held;
        const Tesmi::LabLevelData data = level.GetData();
        EXPECT_EQ(data.w, 12);
        EXPECT_EQ(level.GetKeysLeft(), 3);
        std::vector<LabArrow> solution;
        ASSERT_EQ(Tesmi::SolveLabLevel(data, solution), Tesmi::LabSolveEnd::Won);
        ASSERT_FALSE(solution.empty());

        // The tutorial: a box, the first key, the tutorial point, whose click
        // lays an arrow there, and the box before the start.
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(lab->GetMessageHint()), "LABIRYNTH_HINT_1");
        EXPECT_TRUE(lab->IsInputBlocked());
        ClickHalfCell(g, solution.back().x, solution.back().y);
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(lab->GetDescriptionHint()), "LABIRYNTH_HINT_2");
        EXPECT_EQ(level.ArrowCount(), 0) << "a blocked click lays no arrow";
        g.ClickAt(512, 600);
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(lab->GetDescriptionHint()), "LABIRYNTH_HINT_3");
        g.Seconds(1);
        EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g), MinigameFrames::ObjectRect("ArrowTutorialPoint"), true), "");
        g.ClickObject("ArrowTutorialPoint");
        g.Seconds(0.5f);
        EXPECT_EQ(Shown(lab->GetMessageHint()), "LABIRYNTH_HINT_4");
        ASSERT_TRUE(level.GetArrow(solution.front().x, solution.front().y)) << "the fourth step lays an arrow";
        EXPECT_EQ(level.ArrowCount(), 1);
        g.ClickAt(512, 600);
        g.Seconds(0.5f);
        EXPECT_FALSE(lab->IsInputBlocked());
        EXPECT_TRUE(g.Profile()->HasCompletedGame(TLabirynth::kClassName));

        // Short of an arrow whose loss ends in a bad move (the tutorial's
        // arrow stays).
        std::size_t dropped = solution.size();
        for (std::size_t i = 1; i < solution.size() && dropped == solution.size(); ++i) {
            std::vector<LabArrow> rest = solution;
            rest.erase(rest.begin() + std::ptrdiff_t(i));
            if (Tesmi::RunLabLevel(data, rest).end == Tesmi::LabRunEnd::BadMove)
                dropped = i;
        }
        ASSERT_LT(dropped, solution.size());
        std::vector<LabArrow> shortRun = solution;
        shortRun.erase(shortRun.begin() + std::ptrdiff_t(dropped));
        LayArrows(g, shortRun);
        const long badMoves = g.SoundCount(Tesmi::cLabLevel::kBadMoveSound);
        PressStart(g);
        EXPECT_FALSE(level.IsInputEnabled());
        EXPECT_TRUE(g.SoundStarted(Tesmi::cLabLevel::kMovingSound));
        for (int i = 0; i < 600 && level.GetResetTimer() < 0; ++i)
            g.Frames(1);
        EXPECT_EQ(g.SoundCount(Tesmi::cLabLevel::kBadMoveSound), badMoves + 1);
        EXPECT_EQ(Shown(lab->GetDescriptionHint()), "LABIRYNTH_DEAD_END") << "the walk back comes with its words";
        for (int i = 0; i < 1200 && !level.IsInputEnabled(); ++i)
            g.Frames(1);
        ASSERT_TRUE(level.IsInputEnabled()) << "the walk back ends";
        EXPECT_EQ(level.ArrowCount(), 0);
        EXPECT_EQ(level.GetCharacter()->cellX, data.startX);
        EXPECT_EQ(level.GetCharacter()->cellY, data.startY);
        EXPECT_EQ(level.GetKeysLeft(), 3);
        EXPECT_TRUE(g.SoundStarted(Tesmi::cLabLevel::kResetSound));

        // The hint shows the way to the exit.
        const MinigameFrames::Frame unhinted(g);
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kHintButton]);
        g.Frames(1);
        ASSERT_TRUE(level.GetHint()) << "a hint trail";
        EXPECT_TRUE(level.GetHint()->GetParticle());
        g.Seconds(0.8f);
        const MinigameFrames::Frame hinted(g);
        EXPECT_GT(hinted.CountChanged(unhinted, {0, 0, 1024, 768}), 300) << "the trail shows within a second";

        // The full run wins and the hall has it won after the transition.
        LayArrows(g, solution);

        // What the player sees: floor and walls plainly apart, each laid
        // arrow large (a key on its half-cell drawn small over it), no gear
        // of the closed menu.
        g.MoveMouse(1000, 20);
        g.Seconds(0.5f);
        const MinigameFrames::Frame laid(g);
        EXPECT_FALSE(MinigameFrames::GearSquareShown(laid));
        const auto brightness = [&laid, &level](int x, int y) {
            const Tesmi::TesmiVector2 at = level.HalfCellCentre(x, y);
            const std::uint32_t p = laid.At(static_cast<int>(at.x) + 10, static_cast<int>(at.y) + 10);
            return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
        };
        int wallX = -1, wallY = -1, floorX = -1, floorY = -1;
        for (int y = 2; y < data.Rows() - 2; ++y)
            for (int x = 2; x < data.Columns() - 2; ++x) {
                if (!data.IsFree(x, y) && wallX < 0 && level.GetArrow(x, y) == nullptr && !level.HasKey(x, y))
                    wallX = x, wallY = y;
                if (data.IsFree(x, y) && floorX < 0 && level.GetArrow(x, y) == nullptr && !level.HasKey(x, y))
                    floorX = x, floorY = y;
            }
        ASSERT_GE(wallX, 0);
        ASSERT_GE(floorX, 0);
        EXPECT_GT(brightness(floorX, floorY) - brightness(wallX, wallY), 150) << "light floor, dark walls";
        const auto centreBrightness = [&laid, &level](int x, int y) {
            const Tesmi::TesmiVector2 at = level.HalfCellCentre(x, y);
            const std::uint32_t p = laid.At(static_cast<int>(at.x), static_cast<int>(at.y));
            return static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
        };
        // Every free half-cell where an arrow may lie shows its floor: none
        // lies under the HUD's buttons (the hint button and its gears at the
        // lower right, the top row's buttons).
        std::vector<std::string> hidden;
        for (int y = 2; y < data.Rows() - 2; ++y)
            for (int x = 4; x < data.Columns() - 2; ++x)
                if (data.IsFree(x, y) && level.GetArrow(x, y) == nullptr && !level.HasKey(x, y) &&
                    centreBrightness(x, y) < centreBrightness(floorX, floorY) - 60)
                    hidden.push_back(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(hidden.empty()) << "free half-cells drawn over: " << ::testing::PrintToString(hidden);
        // No free half-cell, arrows' places or not, shares a pixel with a
        // HUD button shown over the board (drawn by its clip or by itself).
        const auto clipShown = [&g](const char* path) {
            boost::shared_ptr<Tesmi::ClipBase> clip = g.Hud()->GetScene()->FindClip(path);
            if (!clip)
                return false;
            for (; clip; clip = clip->GetParent())
                if (auto shown = boost::dynamic_pointer_cast<Tesmi::Clip>(clip); shown && !shown->IsVisible())
                    return false;
            return true;
        };
        std::vector<std::string> covered, checked;
        for (int b = 0; b < TMenuWidget::kButtonCount; ++b) {
            const std::shared_ptr<Tesmi::ButtonEx> button = g.Hud()->GetButton(static_cast<TMenuWidget::ButtonId>(b));
            if (!button || !(button->mVisible || clipShown(TMenuWidget::kButtonClips[b])))
                continue;
            const MinigameFrames::Rect r = MinigameFrames::WidgetRect(*button);
            checked.push_back(std::string(TMenuWidget::kButtonClips[b]) + " " + std::to_string(r.x) + "," +
                              std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height));
            for (int y = 0; y < data.Rows(); ++y)
                for (int x = 0; x < data.Columns(); ++x) {
                    const Tesmi::TesmiVector2 at = level.HalfCellCentre(x, y);
                    const int left = static_cast<int>(at.x) - 20, top = static_cast<int>(at.y) - 20;
                    if (data.IsFree(x, y) && left < r.x + r.width && r.x < left + 40 && top < r.y + r.height &&
                        r.y < top + 40)
                        covered.push_back(std::string(TMenuWidget::kButtonClips[b]) + " over " + std::to_string(x) +
                                          "," + std::to_string(y));
                }
        }
        EXPECT_TRUE(covered.empty()) << ::testing::PrintToString(covered);
        EXPECT_GE(checked.size(), 3u) << "the buttons shown over the board: " << ::testing::PrintToString(checked);
        constexpr std::uint32_t kArrowGreen = 0x40FF60;
        for (const LabArrow& a : solution) {
            const Tesmi::TesmiVector2 at = level.HalfCellCentre(a.x, a.y);
            EXPECT_GT(laid.CountColour({static_cast<int>(at.x) - 18, static_cast<int>(at.y) - 18, 36, 36}, kArrowGreen, 40),
                      250)
                << "the arrow at " << a.x << "," << a.y;
        }
        // The board's bottom row, its walled rim, shows above the HUD's bottom
        // panel (away from the start button and the compass).
        int rimShown = 0, rimSampled = 0;
        for (int x = 3; x <= 18; ++x, ++rimSampled) {
            const Tesmi::TesmiVector2 at = level.HalfCellCentre(x, data.Rows() - 1);
            const std::uint32_t p = laid.At(static_cast<int>(at.x), static_cast<int>(at.y));
            if (MinigameFrames::Frame::Near(p, 0x282420, 6) || MinigameFrames::Frame::Near(p, 0x504840, 6))
                ++rimShown;
        }
        EXPECT_EQ(rimShown, rimSampled) << "the bottom row lies under the HUD";
        PressStart(g);
        for (int i = 0; i < 60 * 120 && !lab->IsWon(); ++i)
            g.Frames(1);
        ASSERT_TRUE(lab->IsWon());
        lab->Skip();
        EXPECT_FALSE(lab->IsSkipped()) << "a skip after the win leaves no second time";
        EXPECT_EQ(level.GetKeysLeft(), 0);
        g.Seconds(3);
        EXPECT_EQ(Count(g, "remove TLabirynth"), 1);
        EXPECT_EQ(Count(g, "push DemoMinigameScreen"), 0) << "no stand-in after the hall's labyrinth";
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_NE(room, nullptr) << "back in the hall";
        EXPECT_EQ(room->GetHallResults(), std::vector<std::string>{"MgLabyrinth won"});
        EXPECT_FALSE(room->FindHallSpot("MgLabyrinth")->IsActive()) << "a won spot is done";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    ASSERT_FALSE(stats->lines.empty());
    EXPECT_EQ(stats->lines.back(), "game won");
}

// The tutorial's tip at its point names a free place of the level played,
// whichever level file that is (chapter J plays the second): the pointer
// frames the point, the point lies on the first arrow of a winning run, and
// the tutorial's click lays that arrow.
TEST(LabyrinthPlaythrough, TheTutorialPointsAtAFreePlaceOfTheLevelPlayed)
{
    for (const char* file : {"properties\\MinigameInstances\\Labirynth\\1.bin",
                             "properties\\MinigameInstances\\Labirynth\\2.bin"}) {
        SCOPED_TRACE(file);
        GameHarness game;
        game.SetDrawingOnRead();
        const int code = game.Run([&](GameHarness& g) {
            ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
            g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
            auto lab = std::make_shared<TLabirynth>(&g.App());
            lab->SetLevelFile(file);
            g.PushScreen(lab);
            for (int i = 0; i < 300 && !(Labyrinth(g) && Labyrinth(g)->IsReady()); ++i)
                g.Frames(1);
            ASSERT_EQ(Labyrinth(g), lab.get());
            const boost::shared_ptr<Tesmi::cLabLevel> level = lab->GetLevel();
            ASSERT_TRUE(level);
            std::vector<LabArrow> solution;
            ASSERT_EQ(Tesmi::SolveLabLevel(level->GetData(), solution), Tesmi::LabSolveEnd::Won);
            ASSERT_FALSE(solution.empty());
            g.Seconds(0.5f);
            ASSERT_EQ(Shown(lab->GetMessageHint()), "LABIRYNTH_HINT_1");
            for (int i = 0; i < 2; ++i) {
                g.ClickAt(512, 600);
                g.Seconds(0.5f);
            }
            ASSERT_EQ(Shown(lab->GetDescriptionHint()), "LABIRYNTH_HINT_3");
            g.Seconds(1);
            const Tesmi::TesmiVector2 first = level->HalfCellCentre(solution.front().x, solution.front().y);
            const MinigameFrames::Rect point = MinigameFrames::ObjectRect("ArrowTutorialPoint");
            EXPECT_NEAR(point.x + point.width / 2.0f, first.x, 2.0f);
            EXPECT_NEAR(point.y + point.height / 2.0f, first.y, 2.0f);
            EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g), point, true), "");
            g.ClickObject("ArrowTutorialPoint");
            g.Seconds(0.5f);
            EXPECT_EQ(Shown(lab->GetMessageHint()), "LABIRYNTH_HINT_4");
            EXPECT_TRUE(level->GetArrow(solution.front().x, solution.front().y)) << "the tutorial's arrow";
            EXPECT_EQ(level->ArrowCount(), 1);
            g.CloseWindow();
        });
        EXPECT_EQ(code, 0);
    }
}

// An arrow laid on a key's half-cell: the key is drawn over the arrow, small
// enough that the arrow's head and shaft show around it.
TEST(LabyrinthPlaythrough, AnArrowLaidOnAKeyLeavesTheKeySeen)
{
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(OpenLabyrinth(g));
        TLabirynth* lab = Labyrinth(g);
        const boost::shared_ptr<Tesmi::cLabLevel> held = lab->GetLevel();
        Tesmi::cLabLevel& level = *held;
        const Tesmi::LabLevelData data = level.GetData();
        // The tutorial played through by its clicks.
        g.Seconds(0.5f);
        g.ClickAt(512, 600);
        g.Seconds(0.5f);
        g.ClickAt(512, 600);
        g.Seconds(1);
        g.ClickObject("ArrowTutorialPoint");
        g.Seconds(0.5f);
        g.ClickAt(512, 600);
        g.Seconds(0.5f);
        ASSERT_FALSE(lab->IsInputBlocked());
        int keyX = -1, keyY = -1;
        for (int y = 0; y < data.Rows() && keyX < 0; ++y)
            for (int x = 0; x < data.Columns() && keyX < 0; ++x)
                if (level.HasKey(x, y) && Tesmi::IsLabArrowPlace(data.w, data.h, x, y) && !level.GetArrow(x, y))
                    keyX = x, keyY = y;
        ASSERT_GE(keyX, 0) << "a key where an arrow may lie";
        g.MoveMouse(1000, 20);
        g.Seconds(0.2f);
        const Tesmi::TesmiVector2 at = level.HalfCellCentre(keyX, keyY);
        const MinigameFrames::Rect keyArea{static_cast<int>(at.x) - 12, static_cast<int>(at.y) - 12, 24, 24};
        const MinigameFrames::Rect keyMiddle{static_cast<int>(at.x) - 4, static_cast<int>(at.y) - 4, 8, 8};
        const MinigameFrames::Rect arrowArea{static_cast<int>(at.x) - 20, static_cast<int>(at.y) - 18, 36, 36};
        constexpr std::uint32_t kArrowGreen = 0x40FF60;
        // The key's gold, light at its top and dark below: red strong, blue
        // weak (the sand floor has blue, the arrow little red).
        const auto keyPixels = [](const MinigameFrames::Frame& frame, const MinigameFrames::Rect& r) {
            int count = 0;
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) {
                    const std::uint32_t p = frame.At(x, y);
                    if (((p >> 16) & 0xFF) > 140 && (p & 0xFF) < 100) ++count;
                }
            return count;
        };
        const MinigameFrames::Frame bare(g);
        EXPECT_GT(keyPixels(bare, keyArea), 300) << "the key drawn alone";
        ClickHalfCell(g, keyX, keyY);
        ASSERT_TRUE(level.GetArrow(keyX, keyY));
        g.MoveMouse(1000, 20);
        g.Seconds(0.2f);
        const MinigameFrames::Frame laid(g);
        EXPECT_EQ(keyPixels(laid, keyMiddle), 64) << "the key over the arrow";
        EXPECT_GT(laid.CountColour(arrowArea, kArrowGreen, 40), 250) << "the arrow around the key";
        // The arrow's head shows beyond the key, so its way reads.
        const int direction = level.GetArrow(keyX, keyY)->direction;
        const int hx = static_cast<int>(at.x) - 2 + 12 * Tesmi::kLabDx[direction];
        const int hy = static_cast<int>(at.y) + 12 * Tesmi::kLabDy[direction];
        EXPECT_GT(laid.CountColour({hx - 3, hy - 3, 6, 6}, kArrowGreen, 40), 10) << "the arrow's head at " << hx << "," << hy;
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
}

TEST(LabyrinthPlaythrough, TheEndButtonSkipsBackToTheHallAsAWin)
{
    GameHarness game;
    auto stats = std::make_shared<StatsLog>();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(OpenLabyrinth(g));
        g.Profile()->GetStatsCollector()->AddListener(stats);
        TLabirynth* lab = Labyrinth(g);
        lab->EndTutorial();
        // The end button comes with the countdown's end.
        g.Wait(TLabirynth::kSkipTime - 2);
        for (int i = 0; i < 40 && !g.Hud()->IsEndButtonShown(); ++i)
            g.Seconds(0.25f);
        ASSERT_TRUE(g.Hud()->IsEndButtonShown());
        g.Seconds(0.5f);
        EXPECT_EQ(Count(g, "remove TLabirynth"), 0);
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kMinigameEndButton]);
        g.Seconds(3);
        EXPECT_EQ(Count(g, "remove TLabirynth"), 1);
        EXPECT_EQ(Count(g, "push DemoMinigameScreen"), 0);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(g.Room()->GetHallResults(), std::vector<std::string>{"MgLabyrinth won"});
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    ASSERT_FALSE(stats->lines.empty());
    EXPECT_EQ(stats->lines.back(), "game lost");
}

}  // namespace
