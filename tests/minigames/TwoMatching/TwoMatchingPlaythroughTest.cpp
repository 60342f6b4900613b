// The pair-matching minigame played through the real program from the demo
// room's minigame hall: the tutorial, the board's presses, wobble, found-pair
// timeline and stage counter, the hint, skip and exit, the statistics and
// points, and the reached stage kept across a restart.
#include "minigames/TwoMatching/TwoMatchingMinigame.h"

#include "graphics/widgets/ButtonWidget.h"
#include "profile/GameStatsCollector.h"
#include "profile/PlayerProfile.h"
#include "profile/StatsListener.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "game/MinigamePointer.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "shell/cQuestionScreen.h"
#include "support/GameHarness.h"
#include "minigames/MinigameFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Tesmi::TMenuWidget;
using Tesmi::TwoMatchingMinigame;
using TestSupport::GameHarness;
using Game = TwoMatchingMinigame::TwoMatchingGame;
using Strings = std::vector<std::string>;

constexpr int kFirstId = TwoMatchingMinigame::kFirstElementId;
const char* const kExitClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton];

// The statistics events of the game screens, in order.
class StatsLog : public Tesmi::StatsListener {
public:
    void OnCorrectMove(Tesmi::sLevelInfo*) override { events.push_back("correct"); }
    void OnIncorrectMove(Tesmi::sLevelInfo*) override { events.push_back("incorrect"); }
    void OnStageStarted(Tesmi::sLevelInfo*) override { events.push_back("stage start"); }
    void OnStageCompleted(Tesmi::sLevelInfo*) override { events.push_back("stage end"); }
    void OnStageFailed(Tesmi::sLevelInfo*) override { events.push_back("stage failed"); }
    void OnGameCompleted(Tesmi::sLevelInfo*) override { events.push_back("completed"); }
    void OnGameFailed(Tesmi::sLevelInfo*) override { events.push_back("not completed"); }
    Strings events;
};

std::shared_ptr<StatsLog> ListenToStats() {
    auto log = std::make_shared<StatsLog>();
    if (const auto stats = Tesmi::GamesBase::GetStatsCollector()) stats->AddListener(log);
    return log;
}

TwoMatchingMinigame* Screen(const GameHarness& g) { return dynamic_cast<TwoMatchingMinigame*>(g.TopScreen()); }

Game& Board(const GameHarness& g) { return *Screen(g)->GetGame(); }

// From the room, opens the level's spot and waits until its board is set up.
bool OpenLevel(GameHarness& g, const std::string& level) {
    if (!g.OpenMinigame("MgTwoMatching_" + level)) return false;
    // Set up and faded in: the screen's fader holds the clicks while it shows.
    const auto ready = [&g] {
        if (!Screen(g) || !Screen(g)->IsReady()) return false;
        const auto& fader = Screen(g)->GetScreenFader();
        return !fader || !fader->mVisible;
    };
    for (int i = 0; i < 600 && !ready(); ++i) g.Frames(1);
    if (!ready()) {
        ADD_FAILURE() << "the pair-matching screen of " << level << " was not set up and faded in";
        return false;
    }
    g.Frames(2);
    return true;
}

void OpenRoom(GameHarness& g) {
    ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
    g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
}

// The element indices of the current stage's pair, by FindPair.
std::pair<int, int> Pair(const GameHarness& g) {
    Game::Elem* first = nullptr;
    Game::Elem* second = nullptr;
    if (!Board(g).FindPair(first, second)) {
        ADD_FAILURE() << "no pair in stage " << Board(g).GetCurrentStage();
        return {0, 0};
    }
    const auto& elements = Board(g).GetStages()[Board(g).GetCurrentStage()].elements;
    return {static_cast<int>(first - elements.data()), static_cast<int>(second - elements.data())};
}

// Two elements of the current stage that are no pair.
std::pair<int, int> WrongPair(const GameHarness& g) {
    const auto& elements = Board(g).GetStages()[Board(g).GetCurrentStage()].elements;
    for (int i = 0; i < static_cast<int>(elements.size()); ++i)
        for (int j = i + 1; j < static_cast<int>(elements.size()); ++j)
            if (!Tesmi::PiecesMatch(elements[i], elements[j])) return {i, j};
    ADD_FAILURE() << "every element matches";
    return {0, 0};
}

void PressPair(GameHarness& g) {
    const auto [first, second] = Pair(g);
    g.ClickButton(kFirstId + first);
    g.Frames(1);
    g.ClickButton(kFirstId + second);
    g.Frames(1);
}

// The pictures the counter slot shows: one clip per found stage.
int SlotPictures(const GameHarness& g, int slot) {
    const auto clip = Screen(g)->GetScreenScene()->FindClip("_root.Slot" + std::to_string(slot));
    return clip ? clip->GetChildCount() : -1;
}

float TurnOf(const Game::Elem& element) {
    return Tesmi::TwoMatchingTurnDegrees(element.clip->GetRotation());
}

// Every element button of the top screen that takes presses.
int LiveElementButtons(const GameHarness& g) {
    int count = 0;
    for (Tesmi::Widget* child : Screen(g)->mAddedWidgets)
        if (auto* button = dynamic_cast<Tesmi::ButtonWidget*>(child); button && button->mId >= kFirstId) ++count;
    return count;
}

// The oracle: a brute force over the stage's element pairs finds exactly
// one, and FindPair names it.
void ExpectOraclePair(const GameHarness& g) {
    const auto& elements = Board(g).GetStages()[Board(g).GetCurrentStage()].elements;
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < static_cast<int>(elements.size()); ++i)
        for (int j = i + 1; j < static_cast<int>(elements.size()); ++j)
            if (elements[i].picture == elements[j].picture && elements[i].kind == elements[j].kind)
                pairs.emplace_back(i, j);
    ASSERT_EQ(pairs.size(), 1u) << "stage " << Board(g).GetCurrentStage();
    EXPECT_EQ(Pair(g), pairs.front());
    EXPECT_FALSE(elements[pairs.front().first].picture.empty());
}

TEST(TwoMatchingPlaythrough, FirstIsPlayedFromTheTutorialToTheWin) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        ASSERT_TRUE(OpenLevel(g, "First"));
        const auto stats = ListenToStats();
        TwoMatchingMinigame* screen = Screen(g);
        EXPECT_EQ(screen->GetStoredStage(), 0);
        ASSERT_EQ(Board(g).GetStages().size(), 4u);
        EXPECT_EQ(LiveElementButtons(g), static_cast<int>(Board(g).GetStages()[0].elements.size()));
        EXPECT_EQ(g.SoundCount(TwoMatchingMinigame::kStartSound), 1);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        const int points = hud->GetShownPoints();

        // The tutorial on the real buttons: the box, the pointer at the first
        // element (nothing else takes the press), then at the second.
        ExpectOraclePair(g);
        EXPECT_TRUE(screen->IsMessageShown());
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
        EXPECT_FALSE(screen->IsMessageShown());
        EXPECT_TRUE(screen->IsDescriptionShown());
        const auto [first, second] = Pair(g);
        const int other = first == 0 ? (second == 1 ? 2 : 1) : 0;
        g.ClickButton(kFirstId + other);
        g.Frames(1);
        EXPECT_EQ(Board(g).GetSelected(), nullptr) << "only the pointed element takes the press";
        g.Seconds(1);
        EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g), MinigameFrames::ButtonRect(g, kFirstId + first), true), "");
        g.ClickButton(kFirstId + first);
        g.Frames(1);
        EXPECT_EQ(Board(g).GetSelected(), &Board(g).GetStages()[0].elements[first]);
        g.Seconds(1);
        EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g), MinigameFrames::ButtonRect(g, kFirstId + second), true), "");
        g.ClickButton(kFirstId + second);
        g.Frames(1);
        EXPECT_EQ(Board(g).GetSelected(), nullptr);
        EXPECT_EQ(LiveElementButtons(g), 0) << "the found pair closes the stage";
        EXPECT_TRUE(screen->IsMessageShown()) << "the last tutorial box";
        g.Seconds(2.5f);
        EXPECT_EQ(SlotPictures(g, 1), 1);
        EXPECT_EQ(g.SoundCount(Tesmi::TwoMatchingMinigame::kDustSound), 0) << "the dust waits for the box";
        EXPECT_EQ(hud->GetShownPoints(), points) << "no points for the tutorial pair";
        EXPECT_TRUE(stats->events.empty()) << ::testing::PrintToString(stats->events);
        EXPECT_FALSE(Tesmi::GamesBase::IsGameCompleted("TwoMatchingMinigame"));
        g.ClickAt(512, 300);
        g.Frames(2);
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted("TwoMatchingMinigame"));
        EXPECT_EQ(g.SoundCount(TwoMatchingMinigame::kDustSound), 1);
        g.Seconds(3.1f);
        ASSERT_EQ(Board(g).GetCurrentStage(), 1u);

        // The board as the player sees it: no gear of the closed menu; the
        // hint marks something within a second.
        {
            const MinigameFrames::Frame before(g);
            EXPECT_FALSE(MinigameFrames::GearSquareShown(before));
            g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kHintButton]);
            g.Seconds(0.8f);
            const MinigameFrames::Frame hinted(g);
            EXPECT_GT(hinted.CountChanged(before, {0, 0, 1024, 680}), 300) << "the hint marks the board";
            g.Seconds(3);
        }

        // Every later stage: the pair by its button ids, with points and statistics.
        for (unsigned stage = 1; stage < 4; ++stage) {
            ASSERT_EQ(Board(g).GetCurrentStage(), stage);
            ExpectOraclePair(g);
            PressPair(g);
            EXPECT_EQ(hud->GetShownPoints(), points + 25 * static_cast<int>(stage));
            g.Seconds(5.1f);
        }
        // The last stage passed: the win, the finish sound, and the leave 2.0 s later.
        EXPECT_EQ(Board(g).GetCurrentStage(), 4u);
        EXPECT_EQ(g.SoundCount(TwoMatchingMinigame::kFinishSound), 1);
        EXPECT_EQ(g.Room(), nullptr);
        Board(g).OnElementPressed(kFirstId);
        EXPECT_EQ(Board(g).GetSelected(), nullptr) << "no press reaches a board past its last stage";
        EXPECT_FALSE(screen->ShowHint()) << "no pair to show";
        for (int slot = 1; slot <= 4; ++slot) EXPECT_EQ(SlotPictures(g, slot), 1) << slot;
        g.Seconds(2.5f);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(g.Room()->GetHallResults(), (Strings{"MgTwoMatching_First won"}));
        EXPECT_EQ(stats->events, (Strings{"stage start", "stage end", "correct", "stage start", "stage end",
                                          "correct", "stage start", "correct", "stage start", "stage end",
                                          "completed"}));
        EXPECT_EQ(g.Profile()->GetInt("FirstTwoMatchingMinigame", -1), 4);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TwoMatchingPlaythrough, AWrongPairWobblesAndTheReachedStageContinuesAfterARestart) {
    GameHarness game;
    int code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        // The tutorial counts as seen.
        Tesmi::GamesBase::AddCompletedGame("TwoMatchingMinigame");
        ASSERT_TRUE(OpenLevel(g, "First"));
        const auto stats = ListenToStats();
        EXPECT_FALSE(Screen(g)->IsMessageShown()) << "no tutorial once seen";

        // Pressing the selected element again clears it and its glow.
        const auto [a, b] = WrongPair(g);
        Game::Elem& elementA = Board(g).GetStages()[0].elements[a];
        Game::Elem& elementB = Board(g).GetStages()[0].elements[b];
        g.ClickButton(kFirstId + a);
        g.Frames(1);
        EXPECT_EQ(Board(g).GetSelected(), &elementA);
        EXPECT_TRUE(elementA.clip->FindChildIndex("Glow") >= 0);
        EXPECT_EQ(g.SoundCount(Game::kSelectSound), 1);
        g.ClickButton(kFirstId + a);
        g.Frames(1);
        EXPECT_EQ(Board(g).GetSelected(), nullptr);
        EXPECT_LT(elementA.clip->FindChildIndex("Glow"), 0);
        EXPECT_EQ(Board(g).GetGlowCommandCount(), 0u);

        // A wrong pair: both swing up to 15 degrees each way and come back.
        g.ClickButton(kFirstId + a);
        g.Frames(1);
        g.ClickButton(kFirstId + b);
        g.Frames(1);
        EXPECT_EQ(Board(g).GetSelected(), nullptr);
        EXPECT_EQ(g.SoundCount(Game::kBadSound), 1);
        float highest = 0, lowest = 0;
        for (int frame = 0; frame < 60; ++frame) {
            for (const Game::Elem* element : {&elementA, &elementB}) {
                highest = std::max(highest, TurnOf(*element));
                lowest = std::min(lowest, TurnOf(*element));
            }
            g.Frames(1);
        }
        EXPECT_NEAR(highest, 15, 0.6f);
        EXPECT_NEAR(lowest, -15, 0.6f);
        EXPECT_NEAR(TurnOf(elementA), 0, 0.01f);
        EXPECT_NEAR(TurnOf(elementB), 0, 0.01f);
        EXPECT_EQ(Board(g).GetCurrentStage(), 0u) << "the stage stays";
        EXPECT_EQ(LiveElementButtons(g), static_cast<int>(Board(g).GetStages()[0].elements.size()));
        EXPECT_EQ(stats->events, (Strings{"incorrect"}));

        // A found pair's timeline from the press: the flight from 0.8 s to
        // the first slot at 2.0 s.
        const auto [p, q] = Pair(g);
        Game::Elem* const pair[] = {&Board(g).GetStages()[0].elements[p], &Board(g).GetStages()[0].elements[q]};
        const Tesmi::TesmiVector2 start[] = {pair[0]->clip->GetTranslationAbsolute(),
                                             pair[1]->clip->GetTranslationAbsolute()};
        PressPair(g);
        EXPECT_EQ(g.SoundCount(Game::kGoodSound), 1);
        g.Seconds(0.7f);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(pair[i]->clip->GetTranslationAbsolute().x, start[i].x, 0.01f);
            EXPECT_NEAR(pair[i]->clip->GetTranslationAbsolute().y, start[i].y, 0.01f);
        }
        g.Seconds(0.9f);
        EXPECT_EQ(SlotPictures(g, 1), 0);
        g.Seconds(0.15f);
        EXPECT_EQ(SlotPictures(g, 1), 1) << "the picture fades into the slot at 1.7 s";
        EXPECT_EQ(g.SoundCount(Game::kSlotSound), 1);
        EXPECT_EQ(g.SoundCount(TwoMatchingMinigame::kDustSound), 0);
        g.Seconds(0.3f);
        EXPECT_EQ(g.SoundCount(TwoMatchingMinigame::kDustSound), 1) << "the dust at 2.0 s";
        const Tesmi::TesmiVector2 slot = Screen(g)->GetScreenScene()->FindClip("_root.Slot1")->GetTranslationAbsolute();
        for (const Game::Elem* element : pair) {
            EXPECT_NEAR(element->clip->GetTranslationAbsolute().x, slot.x, 1.0f);
            EXPECT_NEAR(element->clip->GetTranslationAbsolute().y, slot.y, 1.0f);
            EXPECT_NEAR(std::fabs(element->clip->GetScale().x), 0.5f, 0.02f) << "arrives at half size";
        }
        g.Seconds(2.85f);
        EXPECT_EQ(Board(g).GetCurrentStage(), 0u);
        g.Seconds(0.15f);
        EXPECT_EQ(Board(g).GetCurrentStage(), 1u) << "the next stage at 5.0 s";
        EXPECT_EQ(Board(g).GetGlowCommandCount(), 0u) << "the found pair's glow ends with its stage";
        PressPair(g);
        g.Seconds(5.1f);
        ASSERT_EQ(Board(g).GetCurrentStage(), 2u);

        // Left by the exit button in stage 3: the close callback, the stage kept.
        g.Seconds(Tesmi::TMenuWidget::kModeChangeTime);
        g.ClickHudButton(kExitClip);
        g.Seconds(1);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(g.Room()->GetHallResults(), (Strings{"MgTwoMatching_First left"}));
        EXPECT_EQ(g.Profile()->GetInt("FirstTwoMatchingMinigame", -1), 2);
        EXPECT_EQ(stats->events, (Strings{"incorrect", "stage end", "correct", "stage start", "stage end", "correct",
                                          "stage start", "stage failed", "not completed"}));
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        const long before = g.SoundCount(Game::kSlotSound);
        ASSERT_TRUE(OpenLevel(g, "First"));
        EXPECT_EQ(Screen(g)->GetStoredStage(), 2);
        EXPECT_EQ(Board(g).GetCurrentStage(), 2u);
        EXPECT_EQ(SlotPictures(g, 1), 1);
        EXPECT_EQ(SlotPictures(g, 2), 1);
        EXPECT_EQ(SlotPictures(g, 3), 0);
        EXPECT_EQ(g.SoundCount(Game::kSlotSound), before) << "the earlier slots fill silently";
        EXPECT_FALSE(Screen(g)->IsMessageShown());
        PressPair(g);
        g.Seconds(5.1f);
        EXPECT_EQ(SlotPictures(g, 3), 1);
        EXPECT_EQ(g.SoundCount(Game::kSlotSound), before + 1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The picture a counter slot shows; null when it shows none.
Tesmi::Image* SlotPicture(const GameHarness& g, int slot) {
    const auto clip = Screen(g)->GetScreenScene()->FindClip("_root.Slot" + std::to_string(slot));
    if (!clip || clip->GetChildCount() < 1) return nullptr;
    const auto entry = boost::dynamic_pointer_cast<Tesmi::Clip>(clip->GetChild(0));
    const int at = entry ? entry->FindChildIndex("ElemImage") : -1;
    const auto shown = at >= 0 ? boost::dynamic_pointer_cast<Tesmi::Clip>(entry->GetChild(at)) : nullptr;
    const auto picture = shown ? boost::dynamic_pointer_cast<Tesmi::TImageExRenderable>(shown->GetContent()) : nullptr;
    return picture ? picture->GetImage() : nullptr;
}

// The picture of a stage's pair.
Tesmi::Image* PairPicture(const GameHarness& g, unsigned stage) {
    const auto& elements = Board(g).GetStages()[stage].elements;
    std::size_t first = 0, second = 0;
    if (!Tesmi::FindFirstMatchingPair(elements, first, second)) return nullptr;
    return Tesmi::TImageExRenderable(elements[first].picture).GetImage();
}

// The window closed 0.6 s after the last pair's press, while the board's
// end still plays: the win is reported before the room below saves, so the
// continued room holds the spot as won. A board continued at a later stage
// shows the pictures of the pairs found in its counter.
TEST(TwoMatchingPlaythrough, TheLastPairWinsThroughACloseRightAfterItsPress) {
    GameHarness game;
    int code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        Tesmi::GamesBase::AddCompletedGame("TwoMatchingMinigame");
        g.Profile()->SetInt("FirstTwoMatchingMinigame", 2);
        ASSERT_TRUE(OpenLevel(g, "First"));
        ASSERT_EQ(Board(g).GetCurrentStage(), 2u);
        for (unsigned stage = 0; stage < 2; ++stage) {
            SCOPED_TRACE("counter slot " + std::to_string(stage + 1));
            ASSERT_NE(PairPicture(g, stage), nullptr);
            EXPECT_EQ(SlotPicture(g, static_cast<int>(stage) + 1), PairPicture(g, stage));
        }
        PressPair(g);
        // Closed after the third pair's press: the board comes back after it.
        g.Seconds(0.6f);
        EXPECT_EQ(g.Profile()->GetInt("FirstTwoMatchingMinigame", -1), 3);
        g.Seconds(4.5f);
        ASSERT_EQ(Board(g).GetCurrentStage(), 3u);
        PressPair(g);
        g.Seconds(0.6f);
        ASSERT_NE(Screen(g), nullptr) << "the board still plays its end";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        const auto spot = g.Room()->FindHallSpot("MgTwoMatching_First");
        ASSERT_TRUE(spot);
        EXPECT_FALSE(spot->IsActive()) << "the won board's spot is open again";
        EXPECT_EQ(g.Profile()->GetInt("FirstTwoMatchingMinigame", -1), 4);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TwoMatchingPlaythrough, SkipHintStoredStagesAndTheLastStageLeave) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        Tesmi::GamesBase::AddCompletedGame("TwoMatchingMinigame");

        // A stored stage at the stage count builds no board; exit still ends the screen.
        g.Profile()->SetInt("SecondTwoMatchingMinigame", 5);
        ASSERT_TRUE(OpenLevel(g, "Second"));
        ASSERT_EQ(Board(g).GetStages().size(), 5u);
        EXPECT_EQ(LiveElementButtons(g), 0);
        EXPECT_FALSE(Screen(g)->ShowHint());
        g.Seconds(Tesmi::TMenuWidget::kModeChangeTime);
        // The question button shows the game's one page; a click closes it.
        const auto question = g.Hud()->GetQuestionScreen();
        ASSERT_TRUE(question && question->GetPageScene(0));
        EXPECT_FALSE(question->GetPageScene(1));
        g.ClickHudButton("_root.Question");
        EXPECT_TRUE(g.Hud()->IsQuestionScreenVisible());
        g.ClickAt(300, 300);
        g.Seconds(0.6f);
        EXPECT_FALSE(g.Hud()->IsQuestionScreenVisible());
        g.ClickHudButton(kExitClip);
        g.Seconds(1);
        ASSERT_NE(g.Room(), nullptr);
        g.Wait(8);

        // A damaged profile's stage below 0 counts as the first.
        g.Profile()->SetInt("SecondTwoMatchingMinigame", -3);
        ASSERT_TRUE(OpenLevel(g, "Second"));
        EXPECT_EQ(Board(g).GetCurrentStage(), 0u);
        EXPECT_TRUE(Screen(g)->ShowHint());
        // Two pairs on one board: FindPair names the first in file order,
        // and the later pair found first closes the stage.
        auto& elements = Board(g).GetStages()[0].elements;
        const auto [first, second] = Pair(g);
        const auto [x, y] = WrongPair(g);
        const std::string original = elements[x].picture;
        elements[y].picture = original;
        const auto named = Pair(g);
        EXPECT_LE(named.first, std::min(first, x));
        g.ClickButton(kFirstId + first);
        g.Frames(1);
        g.ClickButton(kFirstId + second);
        g.Frames(1);
        EXPECT_EQ(LiveElementButtons(g), 0);
        g.Seconds(5.1f);
        EXPECT_EQ(Board(g).GetCurrentStage(), 1u);
        // A board without a pair has no hint.
        auto& next = Board(g).GetStages()[1].elements;
        const auto [p, q] = Pair(g);
        next[q].picture = "NO_SUCH_PICTURE";
        EXPECT_FALSE(Screen(g)->ShowHint());
        next[q].picture = next[p].picture;
        EXPECT_TRUE(Screen(g)->ShowHint());

        // Skip: the win, and the stored stage stays where it was.
        Screen(g)->Skip();
        EXPECT_EQ(g.SoundCount(TwoMatchingMinigame::kFinishSound), 1);
        g.Seconds(3);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(g.Room()->GetHallResults(),
                  (Strings{"MgTwoMatching_Second left", "MgTwoMatching_Second won"}));
        EXPECT_EQ(g.Profile()->GetInt("SecondTwoMatchingMinigame", -1), 1);
        g.Wait(8);

        // Leaving in the last stage reports the level finished.
        g.Profile()->SetInt("FirstTwoMatchingMinigame", 3);
        ASSERT_TRUE(OpenLevel(g, "First"));
        const auto stats = ListenToStats();
        EXPECT_EQ(SlotPictures(g, 3), 1);
        g.Seconds(Tesmi::TMenuWidget::kModeChangeTime);
        g.ClickHudButton(kExitClip);
        g.Seconds(1);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(stats->events, (Strings{"stage end", "completed"}));
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// A level file that is missing leaves the screen without a board, which skip
// still ends; a file without "_root.Board" gives no stages; a stored stage
// after an empty one fills the counter for the stages that have pictures.
TEST(TwoMatchingPlaythrough, MissingOrEmptyLevelsLeaveNoBoardAndEmptyStagesAreSkippedInTheCounter) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        Tesmi::GamesBase::AddCompletedGame("TwoMatchingMinigame");
        Tesmi::DemoRoomScreen* room = g.Room();
        auto screen = std::make_shared<TwoMatchingMinigame>(&g.App(), "Missing");
        int wins = 0;
        screen->SetWinCallback([&wins](bool won) { wins += won ? 1 : 100; });
        g.PushScreen(screen);
        for (int i = 0; i < 300 && !screen->IsReady(); ++i) g.Frames(1);
        ASSERT_TRUE(screen->IsReady());
        EXPECT_FALSE(screen->GetGame()) << "no board without its level file";
        EXPECT_FALSE(screen->ShowHint());

        const std::string folder = g.UserFolder();
        const auto write = [&](const std::string& name, const std::string& text) {
            std::ofstream(folder + name) << text;
            return folder + name;
        };
        EXPECT_TRUE(screen->LoadLevelFile(write("NoBoard.xml", "<scene><root><clip name=\"Other\"/></root></scene>")));
        ASSERT_TRUE(screen->GetGame());
        EXPECT_TRUE(screen->GetGame()->GetStages().empty());
        screen->GetGame()->StartAtStage(0);
        EXPECT_EQ(screen->GetGame()->GetLevelsClip(), nullptr) << "no stage is built";

        const std::string picture = " Path=\"IMAGE_MINIGAME_TWOMATCHING_ELEM_01\"/>";
        const std::string level = "<scene><root><clip name=\"Board\">"
                                  "<clip name=\"A\"><ImageEx name=\"E\"" + picture + "<clip name=\"NotAPicture\"/>"
                                  "<ImageEx name=\"E\" transx=\"100\"" + picture + "</clip>"
                                  "<clip name=\"Empty\"/>"
                                  "<clip name=\"C\" transx=\"500\" transy=\"300\"><ImageEx name=\"E\" transx=\"10\""
                                  " rotate=\"-30\" ScaleX=\"-1\"" + picture + "<ImageEx name=\"E\"" + picture + "</clip>"
                                  "</clip></root></scene>";
        ASSERT_TRUE(screen->LoadLevelFile(write("Gaps.xml", level)));
        Game& board = *screen->GetGame();
        ASSERT_EQ(board.GetStages().size(), 3u);
        EXPECT_EQ(board.GetStages()[0].elements.size(), 2u) << "only picture clips are elements";
        EXPECT_TRUE(board.GetStages()[1].elements.empty());
        const Game::Elem& turned = board.GetStages()[2].elements[0];
        EXPECT_EQ(turned.x, 510);
        EXPECT_EQ(turned.y, 300);
        EXPECT_EQ(turned.scale, -1);
        EXPECT_EQ(turned.kind, 0);
        EXPECT_EQ(turned.picture, "IMAGE_MINIGAME_TWOMATCHING_ELEM_01");
        EXPECT_NEAR(Tesmi::TwoMatchingTurnDegrees(turned.rotation), -30, 1e-3);
        board.StartAtStage(2);
        EXPECT_EQ(board.GetCurrentStage(), 2u);
        EXPECT_EQ(SlotPictures(g, 1), 1);
        EXPECT_EQ(SlotPictures(g, 2), 0) << "an empty stage has no picture for the counter";
        // The element turned past 20 degrees is drawn smaller, mirrored, turned in degrees.
        const auto image = board.GetStages()[2].elements[0].clip->FindByPath("ElemImage");
        ASSERT_TRUE(image);
        EXPECT_NEAR(image->GetScale().x, 0.8f, 1e-4);
        EXPECT_NEAR(Tesmi::TwoMatchingTurnDegrees(image->GetRotation()), -30, 1e-3);
        EXPECT_EQ(board.GetStages()[2].elements[0].clip->GetScale().x, -1);
        // An id past the stage's elements does nothing.
        board.OnElementPressed(kFirstId + 2);
        EXPECT_EQ(board.GetSelected(), nullptr);
        board.OnElementPressed(kFirstId + 1);
        EXPECT_EQ(board.GetSelected(), &board.GetStages()[2].elements[1]);

        screen->Skip();
        EXPECT_EQ(wins, 1);
        g.Seconds(3);
        EXPECT_EQ(g.Room(), room) << "skip ends the screen";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
