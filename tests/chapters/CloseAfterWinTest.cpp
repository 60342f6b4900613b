// A minigame won in its chapter and closed on the frame right after the
// winning input (the window's close, answered Yes), then continued: the win
// and its reward are there, and a stage won so is not dealt anew. Each row
// continues its chapter from the chain's link, plays the walk's stages before
// the minigame's, then the minigame's own stage by input until its winning
// input, which a watch over every frame notices; the watch stops the play
// there and the game is closed.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "chapters/LocationD/TLocationD.h"
#include "chapters/LocationH/TLocationH.h"
#include "chapters/LocationI/TLocationI.h"
#include "profile/PlayerProfile.h"
#include "game/Inventory.h"
#include "graphics/widgets/ButtonWidget.h"
#include "game/Item.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/LetterRiddle/TRiddleGame.h"
#include "minigames/rules/RiddleRules.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "minigames/Labyrinth/cLabLevel.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "minigames/rules/HiddenMatchingRules.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/chapters/ChapterChain.h"
#include "support/chapters/ChapterFixture.h"
#include "support/chapters/ChapterRows.h"

namespace {

using TestSupport::ChapterDriver;
using TestSupport::GameHarness;

// Thrown by the frame watch to stop the play at the winning input.
struct WinningInputMade {};

// Whether the frame just ended took the winning input; made afresh for each
// play, as a watch may keep what it saw the frame before.
using WinWatch = std::function<bool(GameHarness&)>;

template <class Screen>
Screen* OnTop(GameHarness& g) {
    return dynamic_cast<Screen*>(g.TopScreen());
}

// The trap's stage `stage` crossed (its last when 0).
WinWatch TrapCrossed(int stage) {
    return [stage](GameHarness& g) {
        Tesmi::TrapMiniGame* trap = OnTop<Tesmi::TrapMiniGame>(g);
        return trap && trap->Board().won && (stage == 0 ? trap->GetStagesLeft() <= 1 : trap->GetStage() == stage);
    };
}

// The sliders' key block slid out of stage `stage`: every arrow of the
// stage's board, which took presses before, is off from that move on (the
// board before stays, its arrows off, until the next is dealt).
WinWatch KeySlidOut(int stage) {
    const auto playable = std::make_shared<const void*>(nullptr);
    return [stage, playable](GameHarness& g) {
        Tesmi::SlidersMinigame* sliders = OnTop<Tesmi::SlidersMinigame>(g);
        if (!sliders || sliders->GetStage() != stage || !sliders->GetBoard()) return false;
        const auto& blocks = sliders->GetBoard()->GetBlocks();
        bool off = !blocks.empty();
        for (const auto& block : blocks)
            if (!block.minusArrow || !block.plusArrow || !block.minusArrow->mDisabled || !block.plusArrow->mDisabled)
                off = false;
        if (!off) *playable = sliders->GetBoard().get();
        return off && *playable == sliders->GetBoard().get();
    };
}

// The hidden pairs' last plate of stage `stage` (0-based) pressed: the board
// turns busy at a second plate's press, with one pair left.
WinWatch LastPlatePressed(int stage) {
    const auto wasBusy = std::make_shared<bool>(true);
    return [stage, wasBusy](GameHarness& g) {
        Tesmi::HiddenMatchingElements* pairs = OnTop<Tesmi::HiddenMatchingElements>(g);
        const bool busy = pairs && pairs->IsBusy();
        const bool pressed = busy && !*wasBusy && pairs->GetStage() == stage && pairs->GetRemainingPairs() == 1;
        *wasBusy = busy;
        return pressed;
    };
}

// The wheels' last stage solved by its click.
WinWatch WheelsSolved() {
    return [](GameHarness& g) {
        Tesmi::TMinigameWheels2D* wheels = OnTop<Tesmi::TMinigameWheels2D>(g);
        return wheels && wheels->GetWheelCount() >= wheels->GetMaxWheels() && wheels->IsSolved();
    };
}

// The melody's last stalactite struck.
WinWatch LastMelodyStruck() {
    return [](GameHarness& g) {
        Tesmi::TH1OrderGame* melody = OnTop<Tesmi::TH1OrderGame>(g);
        return melody && melody->IsClosing();
    };
}

// The pipes' last stage led through.
WinWatch PipesLedThrough() {
    return [](GameHarness& g) {
        Tesmi::TRotateGame* pipes = OnTop<Tesmi::TRotateGame>(g);
        return pipes && (pipes->IsAllSolved() || (pipes->IsSingleStage() && pipes->IsSolvedHere()));
    };
}

// The labyrinth's start pressed: the character walks over the arrows laid.
WinWatch RunStarted() {
    return [](GameHarness& g) {
        Tesmi::TLabirynth* lab = OnTop<Tesmi::TLabirynth>(g);
        const Tesmi::cLabLevel* level = lab ? lab->GetLevel().get() : nullptr;
        return level && !level->IsInputEnabled() && level->GetCharacter() && level->GetCharacter()->moving &&
               level->ArrowCount() > 0;
    };
}

// Waits until the game screen of that class is on top and set up; null (with
// a failed test) when it does not come.
template <class Screen>
Screen* WaitForGame(ChapterDriver& driver, GameHarness& g, const char* name) {
    if (!driver.WaitForTopScreen(name, 20)) return nullptr;
    for (int i = 0; i < 100 && OnTop<Screen>(g) && !OnTop<Screen>(g)->IsReady(); ++i) g.Frames(1);
    g.Wait(2);
    return OnTop<Screen>(g);
}

// --- What a continued chapter shows ---

void ExpectTrapWon(ChapterDriver&, GameHarness& g, int) {
    const Tesmi::TLocationI* c = TestSupport::FindChapter<Tesmi::TLocationI>(g);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsTrapWon()) << "the trap is won";
}

void ExpectTrapAtStage2(ChapterDriver& driver, GameHarness& g, int) {
    ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("M1", 0.5f)}));
    const Tesmi::TrapMiniGame* trap = WaitForGame<Tesmi::TrapMiniGame>(driver, g, Tesmi::TrapMiniGame::kClassName);
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->GetStage(), 2) << "the trap goes on at its second stage";
}

void ExpectGate1Open(ChapterDriver&, GameHarness& g, int) {
    const Tesmi::TLocationI* c = TestSupport::FindChapter<Tesmi::TLocationI>(g);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsGateOpen(0)) << "gate 1 is open";
}

void ExpectSlidersAtStage2(ChapterDriver& driver, GameHarness& g, int) {
    ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("I2Door", 0.5f)}));
    const Tesmi::SlidersMinigame* sliders = WaitForGame<Tesmi::SlidersMinigame>(driver, g, "SlidersMinigame");
    ASSERT_NE(sliders, nullptr);
    EXPECT_EQ(sliders->GetStage(), 2) << "the sliders go on at their second stage";
}

void ExpectChest1Open(ChapterDriver&, GameHarness& g, int) {
    Tesmi::TLocationH* c = TestSupport::FindChapter<Tesmi::TLocationH>(g);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsH2ChestOpened(0)) << "chest 1 is open";
    g.Wait(3);
    EXPECT_TRUE(TestSupport::Carries(*c, "Statute")) << "its figure is in the bar";
}

void ExpectChest1AtStage2(ChapterDriver& driver, GameHarness& g, int) {
    Tesmi::TLocationH* c = TestSupport::FindChapter<Tesmi::TLocationH>(g);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetCurrentSubGame(), &c->GetH2());
    ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("Chest1", 0.5f)}));
    const Tesmi::HiddenMatchingElements* pairs = WaitForGame<Tesmi::HiddenMatchingElements>(driver, g, Tesmi::HiddenMatchingElements::kClassName);
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs->GetStage(), 1) << "the plates go on at their second stage";
}

void ExpectChest3Open(ChapterDriver&, GameHarness& g, int) {
    const Tesmi::TLocationH* c = TestSupport::FindChapter<Tesmi::TLocationH>(g);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsH2ChestOpened(2)) << "chest 3 is open";
}

void ExpectStalactitesDown(ChapterDriver&, GameHarness& g, int) {
    const Tesmi::TLocationH* c = TestSupport::FindChapter<Tesmi::TLocationH>(g);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->AreStalactitesCleared()) << "the stalactites are down";
}

void ExpectDGateOpen(ChapterDriver&, GameHarness& g, int) {
    const Tesmi::TLocationD* c = TestSupport::FindChapter<Tesmi::TLocationD>(g);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsGateOpen()) << "the gate rises";
}

void ExpectChapterG(ChapterDriver&, GameHarness& g, int) {
    EXPECT_EQ(g.Profile()->msCurLocation, "TLocationG") << "the labyrinth's way on is kept";
}

// Wheels in chapter D's bar.
int WheelsInDBar(GameHarness& g) {
    Tesmi::TLocationD* c = TestSupport::FindChapter<Tesmi::TLocationD>(g);
    int count = 0;
    if (c && c->GetInventory())
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : c->GetInventory()->GetGroup(stack).mItems)
                if (item && item->GetName() == "Wheel") ++count;
    return count;
}

void ExpectOneWheelMore(ChapterDriver&, GameHarness& g, int before) {
    for (int i = 0; i < 50 && WheelsInDBar(g) <= before; ++i) g.Wait(0.1f);
    EXPECT_EQ(WheelsInDBar(g), before + 1) << "the cubby's wheel is in the bar";
}

// The riddle's last question answered by its last tooth.
WinWatch LastToothTurned() {
    return [](GameHarness& g) {
        Tesmi::TRiddleGame* riddle = OnTop<Tesmi::TRiddleGame>(g);
        return riddle && riddle->GetQuestionIndex() >= Tesmi::kRiddleQuestions;
    };
}

struct CloseAfterWinRow {
    const char* kind;
    const char* location;  // the chapter, continued from the chain's link
    const char* stage;     // the walk's stage that plays the minigame
    std::function<WinWatch()> watch;
    // In the continued chapter, with what `tally` counted before the play.
    std::function<void(ChapterDriver&, GameHarness&, int)> expect;
    const char* continues = nullptr;  // where the Continue lands, when not in `location`
    std::function<int(GameHarness&)> tally = {};
};

std::ostream& operator<<(std::ostream& out, const CloseAfterWinRow& row) {
    return out << row.kind << " in " << row.location;
}

class CloseAfterWin : public ::testing::TestWithParam<CloseAfterWinRow> {};

TEST_P(CloseAfterWin, TheWinStaysThroughACloseOnTheFrameAfterItsInput) {
    const CloseAfterWinRow& row = GetParam();
    const TestSupport::ChapterRow chapter = TestSupport::ChapterRowOf(row.location);
    const std::size_t at = TestSupport::StageIndex(chapter.stages, row.stage);
    ASSERT_LT(at, chapter.stages.size());
    GameHarness game;
    ChapterDriver driver(game);
    ASSERT_TRUE(TestSupport::SeedFromChain(game, row.location));
    bool made = false;
    int before = 0;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(row.location));
        chapter.seen();
        ASSERT_TRUE(driver.PlayStages(chapter.stages, 0, at));
        before = row.tally ? row.tally(g) : 0;
        const WinWatch won = row.watch();
        g.SetFrameWatch([&g, won] {
            if (!won(g)) return;
            g.SetFrameWatch({});
            throw WinningInputMade{};
        });
        try {
            chapter.stages[at].play(driver, g);
        } catch (const WinningInputMade&) {
            made = true;
        }
        g.SetFrameWatch({});
        ASSERT_TRUE(made) << "the winning input was not seen";
        driver.Close();
    });
    ASSERT_TRUE(made);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(row.continues ? row.continues : row.location));
        g.Wait(1);
        row.expect(driver, g, before);
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    TestSupport::ExpectNoMissedLookups(driver);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, CloseAfterWin,
    ::testing::Values(
        CloseAfterWinRow{"trap, its first stage", "TLocationI", "trap", [] { return TrapCrossed(1); },
                         ExpectTrapAtStage2},
        CloseAfterWinRow{"trap", "TLocationI", "trap", [] { return TrapCrossed(0); }, ExpectTrapWon},
        CloseAfterWinRow{"sliders, their first stage", "TLocationI", "gate 1", [] { return KeySlidOut(1); },
                         ExpectSlidersAtStage2},
        CloseAfterWinRow{"sliders", "TLocationI", "gate 1",
                         [] { return KeySlidOut(Tesmi::SlidersMinigame::kStageCount); }, ExpectGate1Open},
        CloseAfterWinRow{"hidden pairs, their first stage", "TLocationH", "H chest 1",
                         [] { return LastPlatePressed(0); }, ExpectChest1AtStage2},
        CloseAfterWinRow{"hidden pairs", "TLocationH", "H chest 1",
                         [] { return LastPlatePressed(Tesmi::HiddenMatching::kStageCount - 1); }, ExpectChest1Open},
        CloseAfterWinRow{"melody", "TLocationH", "H order game", LastMelodyStruck, ExpectStalactitesDown},
        CloseAfterWinRow{"pipes", "TLocationH", "H chest 3", PipesLedThrough, ExpectChest3Open},
        CloseAfterWinRow{"riddle", "TLocationD", "D riddle", LastToothTurned, ExpectOneWheelMore, nullptr,
                         WheelsInDBar},
        CloseAfterWinRow{"wheels", "TLocationD", "D wheels game", WheelsSolved, ExpectDGateOpen},
        CloseAfterWinRow{"labyrinth", "TLocationF", "F labyrinth", RunStarted, ExpectChapterG, "TLocationG"}),
    [](const ::testing::TestParamInfo<CloseAfterWinRow>& info) {
        std::string name;
        for (const char* c = info.param.kind; *c; ++c)
            if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) name += *c;
        return name;
    });

}  // namespace
