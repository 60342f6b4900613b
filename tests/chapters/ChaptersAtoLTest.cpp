// The game's chapters against a close: a minigame of chapters I, K and L
// won while its chapter lies covered, closed (confirmed) while the won game
// is still on top, continues with the win in the chapter; an observation
// found before a close still counts after the Continue; a game closed during
// the credits continues at the main menu on a reset profile, where Play
// starts a new game with cutscene 1; the play command's seed continues into
// each chapter; and the last chapter to the credits plays alike twice.
#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chapters/LocationD/D23Fixture.h"
#include "chapters/LocationI/IFixture.h"
#include "chapters/LocationJ/TLocationJ.h"
#include "chapters/LocationK/KFixture.h"
#include "chapters/LocationL/LFixture.h"
#include "profile/GameStatsCollector.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "support/ChapterDriver.h"
#include "support/chapters/ChapterChain.h"
#include "support/chapters/ChapterRows.h"
#include "support/chapters/DelayedSteps.h"

namespace {

using Tesmi::TLocationI;
using Tesmi::TLocationJ;
using Tesmi::TLocationK;
using Tesmi::TLocationL;
using TestSupport::ChapterDelayedStep;
using TestSupport::ChapterDriver;
using TestSupport::GameHarness;

class ChaptersAtoL : public ::testing::TestWithParam<std::size_t> {};

// A minigame won under cover: `open` brings it on top of its chapter by a
// click (what comes before it set up as the chapter's tests do), `win` gives
// the chapter its win report as the game does, `found` checks the continued
// chapter for the win.
struct WinUnderCover {
    const char* name;
    std::function<Tesmi::GamesBase*(GameHarness&)> open;
    std::function<void(GameHarness&)> win;
    std::function<void(GameHarness&)> found;
};

template <class Chapter>
Chapter* Top(GameHarness& g) {
    return TestSupport::FindChapter<Chapter>(g);
}

// Chapter I from its start with the hall's text closed.
TLocationI* StartI(GameHarness& g) {
    TLocationI* c = TestSupport::OpenChapter<TLocationI>(g);
    if (c) TestSupport::CloseBubbles(g, *c);
    return c;
}

// Chapter L with cutscene 9 over, the toolbox and doormat taken, the outer
// doors opened and the fence cut.
TLocationL* StartL(GameHarness& g) {
    using namespace LocationLTest;
    TLocationL* c = TestSupport::OpenChapter<TLocationL>(g);
    if (!c) return nullptr;
    WaitOutCutscenes(g);
    Click(*Object(*c, "L1Toolbox"));
    Click(*Object(*c, "L1Doormat"));
    g.Seconds(2);
    boost::shared_ptr<Tesmi::Item> key = MakeItem(*c, TLocationL::kKey);
    EXPECT_EQ(Use(*Object(*c, "L1Doors"), key), Tesmi::eUseDone);
    boost::shared_ptr<Tesmi::Item> pincers = MakeItem(*c, TLocationL::kPincers);
    EXPECT_EQ(Use(*Object(*c, "L1Fence"), pincers), Tesmi::eUseDone);
    return c;
}

// The object clicked and the minigame waited for on top.
template <class Minigame>
Tesmi::GamesBase* ClickedUp(GameHarness& g, Tesmi::ActiveObject& object) {
    TestSupport::Click(object);
    for (int i = 0; i < 50 && !dynamic_cast<Minigame*>(g.TopScreen()); ++i) g.Seconds(0.1f);
    g.Seconds(1);
    return dynamic_cast<Minigame*>(g.TopScreen());
}

const WinUnderCover kWins[] = {
    {"I: the hall's trap",
     [](GameHarness& g) -> Tesmi::GamesBase* {
         TLocationI* c = StartI(g);
         return c ? ClickedUp<Tesmi::TrapMiniGame>(g, *TestSupport::Object(c->GetI1(), "M1")) : nullptr;
     },
     [](GameHarness& g) { Top<TLocationI>(g)->mWinTrap(); },
     [](GameHarness& g) {
         TLocationI* c = Top<TLocationI>(g);
         EXPECT_TRUE(c->IsTrapWon());
         EXPECT_TRUE(c->GetGate1Pointer()->IsActive() && c->GetGate2Pointer()->IsActive());
     }},
    {"I: gate 1's sliding blocks",
     [](GameHarness& g) -> Tesmi::GamesBase* {
         TLocationI* c = StartI(g);
         if (!c) return nullptr;
         c->mWinTrap();
         return ClickedUp<Tesmi::SlidersMinigame>(g, *c->GetI2Door());
     },
     [](GameHarness& g) { Top<TLocationI>(g)->mWinSliders(0); },
     [](GameHarness& g) {
         TLocationI* c = Top<TLocationI>(g);
         EXPECT_TRUE(c->IsGateOpen(0));
         EXPECT_FALSE(c->IsGateOpen(1));
     }},
    {"I: gate 2's rotation game",
     [](GameHarness& g) -> Tesmi::GamesBase* {
         TLocationI* c = StartI(g);
         if (!c) return nullptr;
         c->mWinTrap();
         return ClickedUp<Tesmi::TRotateGame>(g, *c->GetI3Door());
     },
     [](GameHarness& g) { Top<TLocationI>(g)->mWinSliders(1); },
     [](GameHarness& g) {
         TLocationI* c = Top<TLocationI>(g);
         EXPECT_TRUE(c->IsGateOpen(1));
         EXPECT_FALSE(c->IsGateOpen(0));
     }},
    {"I: gate 3's matching game",
     [](GameHarness& g) -> Tesmi::GamesBase* {
         TestSupport::MarkSeen({Tesmi::HiddenMatchingElements::kTutorialName});
         TLocationI* c = StartI(g);
         if (!c) return nullptr;
         // Across the water to I3 as the walk has it: the cenote's search won,
         // the raft built, the crossing made; then the gate's game.
         c->EnterSubGame(&c->GetI3());
         TestSupport::CloseBubbles(g, *c);
         c->mI3WinHO();
         TestSupport::CloseBubbles(g, *c);
         Tesmi::ActiveObject& island = *c->GetIsland2();
         for (const auto* part : {&TLocationI::kStalsAll, &TLocationI::kThinRoots, &TLocationI::kLongPlank}) {
             boost::shared_ptr<Tesmi::Item> item = LocationITest::MakeItem(*c, *part);
             EXPECT_EQ(island.OnUseItem(item), Tesmi::eUseDone) << part->name;
         }
         g.Wait(8);
         TestSupport::CloseBubbles(g, *c);
         TestSupport::Click(island);
         if (!c->IsReliefActive()) return nullptr;
         return ClickedUp<Tesmi::HiddenMatchingElements>(g, *c->GetI3Gate());
     },
     [](GameHarness& g) { Top<TLocationI>(g)->mI3OnGateMinigameFinished(); },
     [](GameHarness& g) {
         TLocationI* c = Top<TLocationI>(g);
         EXPECT_FALSE(c->GetGateMinigamePointer()->IsActive());
         TestSupport::CloseBubbles(g, *c);
         TestSupport::Click(*c->GetI3Gate());
         EXPECT_TRUE(c->IsHandOverStarted()) << "the gate leads on to chapter J";
     }},
    {"K: door 1's pairs",
     [](GameHarness& g) -> Tesmi::GamesBase* {
         TLocationK* c = TestSupport::OpenChapter<TLocationK>(g);
         if (!c) return nullptr;
         TestSupport::CloseBubbles(g, *c);
         LocationKTest::EndLightning(g, *c);
         TestSupport::Click(*c->GetGate());
         TestSupport::CloseBubbles(g, *c);
         return ClickedUp<Tesmi::TwoMatchingMinigame>(g, *c->GetSecretDoor(0));
     },
     [](GameHarness& g) { Top<TLocationK>(g)->mK1DoorMinigameWin(0); },
     [](GameHarness& g) {
         TLocationK* c = Top<TLocationK>(g);
         EXPECT_TRUE(c->IsDoorSolved(0));
         EXPECT_FALSE(c->IsDoorSolved(1));
     }},
    {"K: the wheels at the altar",
     [](GameHarness& g) -> Tesmi::GamesBase* {
         TLocationK* c = TestSupport::OpenChapter<TLocationK>(g);
         if (!c) return nullptr;
         TestSupport::CloseBubbles(g, *c);
         // Into K3; the cutscene its first entry brings waited out.
         c->mGoToK3();
         g.Frames(2);
         for (int i = 0; i < 40 && TestSupport::OnStack<Tesmi::Cutscene>(g) > 0; ++i) g.Seconds(1);
         TestSupport::CloseBubbles(g, *c);
         return ClickedUp<Tesmi::TMinigameWheels2D>(g, *c->GetK3Altar());
     },
     [](GameHarness& g) { Top<TLocationK>(g)->mK3WheelsGameWon(); },
     [](GameHarness& g) { EXPECT_TRUE(Top<TLocationK>(g)->IsWheelsWon()); }},
    {"L: the chest, its last stage solved",
     [](GameHarness& g) -> Tesmi::GamesBase* {
         TLocationL* c = StartL(g);
         return c ? ClickedUp<Tesmi::TRotateGame>(g, *c->GetObject(TLocationL::kChest)) : nullptr;
     },
     [](GameHarness& g) {
         TLocationL* c = Top<TLocationL>(g);
         c->mL1ChestGameWin(*c->GetObject(TLocationL::kChest), 3, true);
     },
     [](GameHarness& g) {
         TLocationL* c = Top<TLocationL>(g);
         EXPECT_TRUE(c->GetPuzzleFlag(2));
         g.Seconds(3);
         EXPECT_TRUE(TestSupport::Carries(*c, "DoorHandle")) << "the handle comes after the Continue";
     }},
    {"L: the inner doors' trap",
     [](GameHarness& g) -> Tesmi::GamesBase* {
         TLocationL* c = StartL(g);
         if (!c) return nullptr;
         // The chest first, as the walk has it: its handle comes 2.2 s after.
         c->mL1ChestGameWin(*c->GetObject(TLocationL::kChest), 3, true);
         g.Seconds(3);
         return ClickedUp<Tesmi::TrapMiniGame>(g, *c->GetObject(TLocationL::kDoors2));
     },
     [](GameHarness& g) { Top<TLocationL>(g)->mL1TrapGameWin(); },
     [](GameHarness& g) {
         TLocationL* c = Top<TLocationL>(g);
         EXPECT_TRUE(c->GetPuzzleFlag(4));
         EXPECT_FALSE(c->GetMinigamePointer(1)->IsActive());
     }},
};

// The chapter of a row, by the first letter of its name.
const char* LocationOf(const WinUnderCover& row) {
    switch (row.name[0]) {
    case 'I': return TLocationI::kClassName;
    case 'K': return TLocationK::kClassName;
    default: return TLocationL::kClassName;
    }
}

TEST_P(ChaptersAtoL, AMinigameWonUnderCoverAndClosedOnTopContinuesWithTheWin) {
    const WinUnderCover& row = kWins[GetParam()];
    SCOPED_TRACE(row.name);
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        Tesmi::GamesBase* minigame = row.open(g);
        ASSERT_NE(minigame, nullptr) << "the minigame is on top";
        row.win(g);
        g.Frames(1);
        ASSERT_EQ(g.TopScreen(), minigame) << "the won game is still on top";
        driver.Close();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(LocationOf(row)));
        g.Seconds(1);
        row.found(g);
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

INSTANTIATE_TEST_SUITE_P(EachMinigame, ChaptersAtoL, ::testing::Range(std::size_t{0}, std::size(kWins)));

// A save while a delayed step of chapter I, J, K or L waits, a close and a
// Continue: the step comes after the read and the chapter still finishes.
// The rows are the chapters' own (their instantiations sit with each
// chapter's tests).
TEST_P(ChapterDelayedStep, SavedWhilePendingTheChapterStillFinishes) {
    const TestSupport::DelayedStepRow& row = GetParam();
    SCOPED_TRACE(row.name);
    GameHarness game;
    game.Run(row.untilTheClose);
    ASSERT_FALSE(game.HitFrameLimit());
    ASSERT_FALSE(HasFailure());
    game.Run(row.afterTheContinue);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The main menu after the game played to the credits in one run: the
// chain's last link, started and quit at once.
TestSupport::ChapterDigest AtTheMenuAfterTheCredits() {
    GameHarness game;
    ChapterDriver driver(game);
    TestSupport::ChapterDigest end;
    if (!TestSupport::SeedFromChain(game, "AfterTheCredits")) return end;
    driver.Run([&](GameHarness& g) {
        end = TestSupport::DigestBeyondSpeed(driver, g);
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    return end;
}

// Closed during the credits, the game continues at the main menu in the
// state the credits played out leave (the profile was reset as the end
// began), and Play starts a new game with cutscene 1 over chapter A.
TEST_F(ChaptersAtoL, AGameClosedDuringTheCreditsContinuesAtTheMenuWherePlayStartsANewGame) {
    const TestSupport::ChapterDigest whole = AtTheMenuAfterTheCredits();
    ASSERT_FALSE(HasFailure());
    const TestSupport::ChapterRow chapter = TestSupport::ChapterRowOf(TLocationL::kClassName);
    const std::size_t credits = TestSupport::StageIndex(chapter.stages, "to the menu");
    GameHarness game;
    ChapterDriver driver(game);
    ASSERT_TRUE(TestSupport::SeedFromChain(game, TLocationL::kClassName));
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationL::kClassName));
        chapter.seen();
        ASSERT_TRUE(driver.PlayStages(chapter.stages, 0, credits));
        EXPECT_EQ(g.Profile()->msCurLocation, "");
        driver.Close();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    driver.Run([&](GameHarness& g) {
        EXPECT_EQ(g.Profile()->msCurLocation, "");
        const TestSupport::ChapterDigest continued = TestSupport::DigestBeyondSpeed(driver, g);
        EXPECT_TRUE(continued.SameEndState(whole)) << "continued:\n" << continued.Text() << "played out:\n"
                                                   << whole.Text();
        const auto& log = g.ScreenLog();
        ASSERT_TRUE(driver.Continue(""));
        EXPECT_EQ(std::count(log.begin(), log.end(), "push Cutscene"), 1) << "cutscene 1 comes";
        EXPECT_EQ(g.Profile()->msCurLocation, TestSupport::ChapterOrder().front());
        for (const std::string& note : driver.Digest().notes)
            EXPECT_EQ(note.rfind("A_", 0), 0u) << "a note of the game before: " << note;
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The play command's "--at <class>" (the program's "-at=<class>") seeds the
// profile at any of the twelve chapters, and Play continues into it.
TEST_F(ChaptersAtoL, ThePlayCommandsSeedContinuesIntoEachChapter) {
    for (const std::string& location : TestSupport::ChapterOrder()) {
        SCOPED_TRACE(location);
        GameHarness game;
        ChapterDriver driver(game);
        driver.Run(
            [&](GameHarness& g) {
                ASSERT_TRUE(driver.Continue(location));
                EXPECT_EQ(std::string(g.TopScreen()->GetClassName()), location);
                EXPECT_EQ(g.Profile()->msCurLocation, location);
                driver.Close();
            },
            "-at=" + location);
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// An observation found, then a close: the chapter's record of the finds is
// not saved, so each chapter counts the notebook's observations again after
// the read; else its end takes the find for missed.
TEST_F(ChaptersAtoL, AnObservationFoundBeforeACloseStillCountsAfterTheContinue) {
    struct Row {
        const char* name;
        std::function<void(GameHarness&)> find;  // opens the chapter and finds one observation
        std::function<bool(GameHarness&)> continued;
    };
    const Row rows[] = {
        {"D: the skeleton in D2",
         [](GameHarness& g) {
             Tesmi::TLocationD* c = LocationD23Test::OpenChapter(g);
             ASSERT_NE(c, nullptr);
             c->SwitchSubLocation(&c->GetD2());
             g.Seconds(0.5f);
             TestSupport::Click(*TestSupport::Object(c->GetD2(), "Skeleton"));
         },
         [](GameHarness& g) {
             g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
             return LocationD23Test::WaitForChapter(g) != nullptr;
         }},
        {"K: a painting in K1",
         [](GameHarness& g) {
             TLocationK* c = TestSupport::OpenChapter<TLocationK>(g);
             ASSERT_NE(c, nullptr);
             TestSupport::CloseBubbles(g, *c);
             TestSupport::Click(*TestSupport::Object(c->GetK1(), "K1Painting3"));
         },
         [](GameHarness& g) { return TestSupport::ContinueChapter<TLocationK>(g) != nullptr; }},
        {"J: a relief in J1",
         [](GameHarness& g) {
             TLocationJ* c = TestSupport::OpenChapter<TLocationJ>(g);
             ASSERT_NE(c, nullptr);
             TestSupport::CloseBubbles(g, *c, 8);
             TestSupport::Click(*TestSupport::Object(c->GetJ1(), "J1Relief1"));
         },
         [](GameHarness& g) { return TestSupport::ContinueChapter<TLocationJ>(g) != nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameHarness game;
        game.Run([&](GameHarness& g) {
            row.find(g);
            g.Seconds(1);
            g.CloseWindow();
        });
        ASSERT_FALSE(game.HitFrameLimit());
        game.Run([&](GameHarness& g) {
            ASSERT_TRUE(row.continued(g));
            g.Seconds(1);
            const auto stats = g.Profile()->GetStatsCollector();
            ASSERT_TRUE(stats && stats->GetCurrent());
            EXPECT_EQ(stats->GetCurrent()->mObservationsFound, 1);
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// What one play of chapter L to the credits left to compare with another.
struct PlayedEnd {
    TestSupport::ChapterDigest end;    // after the credits, with the trophies
    std::vector<std::string> screens;  // the screen log of the run
    std::vector<std::string> sounds;   // every sound started: id, looping, volume, slot
};

PlayedEnd PlayChapterLToTheCredits() {
    const TestSupport::ChapterRow chapter = TestSupport::ChapterRowOf(TLocationL::kClassName);
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::AnyChapterSavedFields);
    PlayedEnd played;
    if (!TestSupport::SeedFromChain(game, TLocationL::kClassName)) return played;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationL::kClassName));
        chapter.seen();
        ASSERT_TRUE(driver.PlayStages(chapter.stages, 0, chapter.stages.size()));
        played.end = TestSupport::DigestBeyondSpeed(driver, g);
        g.QuitFromMenu();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    played.screens = game.ScreenLog();
    for (const GameHarness::SoundStart& sound : game.Sounds())
        played.sounds.push_back(sound.id + " " + std::to_string(sound.looping) + " " + std::to_string(sound.volume) +
                                " " + std::to_string(sound.slot));
    return played;
}

// The game's last chapter, cutscene 10 and the credits played twice from
// the same files: on the scripted clock with seeded generators both plays
// are alike, screen by screen, sound by sound, and in their digests.
TEST_F(ChaptersAtoL, TheLastChapterToTheCreditsPlaysAlikeTwice) {
    const PlayedEnd first = PlayChapterLToTheCredits();
    ASSERT_FALSE(::testing::Test::HasFailure());
    const PlayedEnd second = PlayChapterLToTheCredits();
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(first.end.Text(), second.end.Text());
    EXPECT_FALSE(first.end.trophies.empty()) << "the digest holds the trophies";
    EXPECT_TRUE(first.screens == second.screens) << "the screen logs differ";
    EXPECT_TRUE(first.sounds == second.sounds) << "the sound logs differ";
}

}  // namespace
