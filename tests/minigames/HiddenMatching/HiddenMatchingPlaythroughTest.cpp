// The hidden-matching chest played through the real program from the demo
// room's minigame hall: the tutorial, both stages by button ids as a player
// who remembers every symbol seen, the points and the win; leaving after the
// first stage and going on at the second after a restart; the end button's skip.
#include "minigames/HiddenMatching/HiddenMatchingElements.h"

#include "game/MinigamePointer.h"
#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/Hint.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "minigames/MinigameFrames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Tesmi::HiddenMatchingElements;
using Tesmi::TMenuWidget;
using TestSupport::GameHarness;
using Strings = std::vector<std::string>;

const char* const kSpot = "MgHiddenMatching";
const char* const kExitClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameExitButton];
const char* const kEndClip = TMenuWidget::kButtonClips[TMenuWidget::kMinigameEndButton];
constexpr int kPairProperty = 20;

HiddenMatchingElements* Screen(const GameHarness& g) { return dynamic_cast<HiddenMatchingElements*>(g.TopScreen()); }

std::string Shown(const std::shared_ptr<Tesmi::Hint>& hint) {
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

void OpenRoom(GameHarness& g) {
    ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
    g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
}

// From the room, opens the chest and waits until its board is set up.
bool OpenChest(GameHarness& g) {
    if (!g.OpenMinigame(kSpot)) return false;
    for (int i = 0; i < 600 && !(Screen(g) && Screen(g)->IsReady()); ++i) g.Frames(1);
    if (!Screen(g) || !Screen(g)->IsReady()) {
        ADD_FAILURE() << "the hidden-matching screen was not set up";
        return false;
    }
    g.Frames(2);
    return true;
}

bool CounterLit(const GameHarness& g, int n) {
    const auto clip = Screen(g)->SceneClip("_root.StageCounter." + std::to_string(n) + ".image");
    const auto image = clip ? boost::dynamic_pointer_cast<Tesmi::TImageExRenderable>(clip->GetContent()) : nullptr;
    return image && image->IsVisible();
}

// A player who remembers every symbol a plate showed: a remembered pair is
// opened at once; otherwise an unseen plate, then its remembered partner or
// another unseen plate.
class Player {
public:
    explicit Player(GameHarness& g) : g(g) {}

    void Open(int index) {
        g.ClickButton(Tesmi::HiddenMatching::kFirstButtonId + index);
        g.Frames(1);
        // What the plate shows once open.
        seen[index] = Screen(g)->GetElements()[static_cast<std::size_t>(index)]->symbol;
    }

    // Plays one pair of clicks; false when every pair was found.
    bool Turn() {
        const auto& elements = Screen(g)->GetElements();
        const auto known = KnownPair();
        int first = known.first, second = known.second;
        if (first < 0) {
            first = Unseen(-1);
            if (first < 0) return false;
            Open(first);
            second = Partner(first);
            if (second < 0) second = Unseen(first);
            if (second < 0) return false;
        } else {
            Open(first);
        }
        Open(second);
        const bool equal = elements[static_cast<std::size_t>(first)]->symbol == elements[static_cast<std::size_t>(second)]->symbol;
        mismatches += equal ? 0 : 1;
        // Input comes back 1.5 s after an equal pair's second click, 2.0 s after a different one's.
        g.Wait(equal ? 1.8f : 2.3f);
        EXPECT_FALSE(Screen(g)->IsBusy());
        return true;
    }

    void PlayStage() {
        seen.clear();
        for (int turns = 0; turns < 200 && Screen(g)->GetRemainingPairs() > 0 && Turn(); ++turns) {
        }
        EXPECT_EQ(Screen(g)->GetRemainingPairs(), 0);
    }

    int mismatches = 0;

private:
    std::pair<int, int> KnownPair() const {
        const auto& elements = Screen(g)->GetElements();
        for (const auto& [a, symbol] : seen)
            for (const auto& [b, other] : seen)
                if (a < b && symbol == other && !elements[static_cast<std::size_t>(a)]->matched &&
                    !elements[static_cast<std::size_t>(b)]->matched)
                    return {a, b};
        return {-1, -1};
    }
    int Partner(int index) const {
        for (const auto& [other, symbol] : seen)
            if (other != index && symbol == seen.at(index) &&
                !Screen(g)->GetElements()[static_cast<std::size_t>(other)]->matched)
                return other;
        return -1;
    }
    int Unseen(int except) const {
        const auto& elements = Screen(g)->GetElements();
        for (int i = 0; i < static_cast<int>(elements.size()); ++i)
            if (i != except && !seen.count(i) && !elements[static_cast<std::size_t>(i)]->matched) return i;
        return -1;
    }

    GameHarness& g;
    std::map<int, int> seen;
};

// Waits through the stage end (2.0 s) and the board's fall (2.5 s).
void WaitForNextStage(GameHarness& g, int stage) {
    for (int i = 0; i < 80 && Screen(g) && Screen(g)->GetStage() < stage; ++i) g.Wait(0.1f);
    g.Wait(2.6f);
}

TEST(HiddenMatchingPlaythrough, TheTutorialThenBothStagesByMemoryToTheWin) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        ASSERT_TRUE(OpenChest(g));
        HiddenMatchingElements* screen = Screen(g);
        EXPECT_EQ(screen->GetStage(), 0);
        EXPECT_EQ(screen->GetElements().size(), 12u) << "the first stage is a 3 x 3 board";
        EXPECT_EQ(g.SoundCount(HiddenMatchingElements::kStartSound), 1);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        const int points = g.Profile()->miPoints;
        EXPECT_EQ(screen->PairPoints(), 2 * kPairProperty);

        // The tutorial 2.0 s after the set-up: the pointer at element 0, which
        // alone takes the click and opens as the first choice.
        g.Seconds(2.2f);
        EXPECT_EQ(Shown(screen->GetDescriptionHint()), "HIDDEN_MATCH_EL_TUTORIAL_2");
        g.Seconds(1);
        EXPECT_EQ(MinigameFrames::PointerOffTarget(MinigameFrames::Frame(g),
                                                   MinigameFrames::ButtonRect(g, Tesmi::HiddenMatching::kFirstButtonId), true), "");
        g.ClickButton(Tesmi::HiddenMatching::kFirstButtonId + 5);
        g.Frames(1);
        EXPECT_FALSE(screen->IsFirstChosen()) << "only the pointed element takes the click";
        Player player(g);
        player.Open(0);
        EXPECT_TRUE(screen->IsFirstChosen());
        EXPECT_EQ(screen->GetFirstIndex(), 0);
        EXPECT_EQ(Shown(screen->GetDescriptionHint()), "HIDDEN_MATCH_EL_TUTORIAL_3");
        // The second click answers with the pair's text.
        int second = 1;
        const auto& elements = screen->GetElements();
        while (second < 11 && elements[static_cast<std::size_t>(second)]->symbol == elements[0]->symbol) ++second;
        const bool equal = elements[static_cast<std::size_t>(second)]->symbol == elements[0]->symbol;
        player.Open(second);
        EXPECT_EQ(Shown(screen->GetDescriptionHint()),
                  equal ? "HIDDEN_MATCH_EL_TUTORIAL_4" : "HIDDEN_MATCH_EL_TUTORIAL_5");
        g.Wait(1.5f);
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
        // The counter, then the last text.
        EXPECT_EQ(Shown(screen->GetDescriptionHint()), "HIDDEN_MATCH_EL_TUTORIAL_6");
        EXPECT_FALSE(Tesmi::GamesBase::IsGameCompleted(HiddenMatchingElements::kTutorialName));
        g.ClickAt(512, 300);
        g.Seconds(0.5f);
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted(HiddenMatchingElements::kTutorialName));

        // Side by side plates do not overlap; the hint marks a pair within a
        // second; no gear of the closed menu shows.
        const Tesmi::TesmiVector2 a = screen->GetCellPosition(0, 0), b = screen->GetCellPosition(1, 0);
        EXPECT_GE(b.x - a.x, 120.0f) << "plates 120 wide";
        g.Seconds(1.0f);
        const MinigameFrames::Frame before(g);
        EXPECT_FALSE(MinigameFrames::GearSquareShown(before));
        // Between a plate and its neighbour on the next line, half a cell
        // across and down, neither plate's gold or rim is drawn.
        const Tesmi::TesmiVector2 below = screen->GetCellPosition(0, 1);
        const MinigameFrames::Rect between{static_cast<int>((a.x + below.x) / 2) - 5,
                                           static_cast<int>((a.y + below.y) / 2) - 5, 10, 10};
        EXPECT_EQ(before.CountColour(between, 0xE8C040, 12) + before.CountColour(between, 0x6A4A10, 12), 0)
            << "neighbouring plates overlap";
        g.ClickHudButton(TMenuWidget::kButtonClips[TMenuWidget::kHintButton]);
        g.Seconds(0.8f);
        const MinigameFrames::Frame hinted(g);
        int marked = 0;
        for (const auto& element : screen->GetElements()) {
            const Tesmi::TesmiVector2 at = screen->GetCellPosition(element->column, element->line);
            if (hinted.CountChanged(before, {static_cast<int>(at.x) - 50, static_cast<int>(at.y) - 50, 100, 100}) > 300)
                ++marked;
        }
        EXPECT_GE(marked, 2) << "the hint marks its two plates";

        // The rest of the first stage, then the second (a 4 x 4 board) to the win.
        player.PlayStage();
        WaitForNextStage(g, 1);
        ASSERT_EQ(Screen(g), screen);
        EXPECT_EQ(screen->GetStage(), 1);
        EXPECT_TRUE(CounterLit(g, 1));
        EXPECT_EQ(screen->GetElements().size(), 24u);
        EXPECT_EQ(g.SoundCount(HiddenMatchingElements::kNewStageSound), 1);
        // Every pair of the first stage was worth twice the property; a
        // trophy won meanwhile adds its own points.
        EXPECT_GE(g.Profile()->miPoints, points + 6 * 2 * kPairProperty);
        EXPECT_EQ(screen->PairPoints(), 3 * kPairProperty);
        const int afterFirst = g.Profile()->miPoints;
        player.PlayStage();
        EXPECT_GT(player.mismatches, 0) << "a player from memory meets different symbols";
        g.Wait(2.1f);
        EXPECT_EQ(screen->GetStage(), 2);
        EXPECT_EQ(g.SoundCount(HiddenMatchingElements::kFinishSound), 1);
        // The last pair's points arrive while the board falls away.
        g.Wait(1.5f);
        ASSERT_EQ(Screen(g), screen);
        EXPECT_GE(g.Profile()->miPoints, afterFirst + 12 * 3 * kPairProperty) << "thrice in the second stage";
        g.Wait(3.0f);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(g.Room()->GetHallResults(), (Strings{std::string(kSpot) + " won"}));
        EXPECT_EQ(g.Profile()->GetInt(g.Profile()->msCurLocation + "HiddenMatchingElements", -1), 2);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(HiddenMatchingPlaythrough, LeftAfterTheFirstStageItGoesOnAtTheSecondAfterARestart) {
    GameHarness game;
    int code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        Tesmi::GamesBase::AddCompletedGame(HiddenMatchingElements::kTutorialName);
        ASSERT_TRUE(OpenChest(g));
        Player player(g);
        player.PlayStage();
        WaitForNextStage(g, 1);
        ASSERT_NE(Screen(g), nullptr);
        EXPECT_EQ(Screen(g)->GetStage(), 1);
        g.ClickHudButton(kExitClip);
        g.Seconds(1.5f);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_TRUE(g.Room()->GetHallResults().empty()) << "leaving is no win";
        EXPECT_EQ(g.Profile()->GetInt(g.Profile()->msCurLocation + "HiddenMatchingElements", -1), 1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        ASSERT_TRUE(OpenChest(g));
        EXPECT_EQ(Screen(g)->GetStage(), 1);
        EXPECT_EQ(Screen(g)->GetElements().size(), 24u) << "the second stage's board";
        EXPECT_TRUE(CounterLit(g, 1));
        EXPECT_FALSE(CounterLit(g, 2));
        EXPECT_EQ(g.SoundCount(HiddenMatchingElements::kNewStageSound), 1);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The window closed in the second after the last stage's last pair, while
// the stage's end still plays: the win is reported before the room below
// saves, so the continued room holds the chest as won.
TEST(HiddenMatchingPlaythrough, TheLastPairWinsThroughACloseRightAfterIt) {
    GameHarness game;
    int code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        Tesmi::GamesBase::AddCompletedGame(HiddenMatchingElements::kTutorialName);
        g.Profile()->SetInt(g.Profile()->msCurLocation + "HiddenMatchingElements", 1);
        ASSERT_TRUE(OpenChest(g));
        ASSERT_EQ(Screen(g)->GetStage(), 1);
        // The last turn ends 1.8 s after the last pair: the stage's end plays on.
        Player player(g);
        player.PlayStage();
        ASSERT_NE(Screen(g), nullptr);
        EXPECT_FALSE(Screen(g)->IsWon()) << "the game has not ended yet";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        const auto spot = g.Room()->FindHallSpot(kSpot);
        ASSERT_TRUE(spot);
        EXPECT_FALSE(spot->IsActive()) << "the won chest's spot is open again";
        EXPECT_EQ(g.Profile()->GetInt(g.Profile()->msCurLocation + "HiddenMatchingElements", -1), 2);
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(HiddenMatchingPlaythrough, TheEndButtonSkipsToTheWin) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        OpenRoom(g);
        Tesmi::GamesBase::AddCompletedGame(HiddenMatchingElements::kTutorialName);
        ASSERT_TRUE(OpenChest(g));
        g.Wait(58);
        for (int i = 0; i < 40 && g.Hud() && !g.Hud()->IsEndButtonShown(); ++i) g.Seconds(0.25f);
        ASSERT_TRUE(g.Hud() && g.Hud()->IsEndButtonShown()) << "the skip offer after the countdown";
        g.Seconds(0.5f);
        g.ClickHudButton(kEndClip);
        g.Seconds(0.7f);
        for (const auto& element : Screen(g)->GetElements())
            EXPECT_TRUE(element->symbolClip->IsVisible()) << "the skip opens every plate";
        g.Seconds(5.0f);
        ASSERT_NE(g.Room(), nullptr);
        EXPECT_EQ(g.Room()->GetHallResults(), (Strings{std::string(kSpot) + " won"}));
        EXPECT_EQ(g.Profile()->GetInt(g.Profile()->msCurLocation + "HiddenMatchingElements", -1), 0)
            << "a skip does not advance the stage";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
