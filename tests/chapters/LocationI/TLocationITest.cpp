// Chapter I's set-up and the puzzles of its hall I1: a new chapter's start,
// the hints' counts and conditions, the doorways, the gate games, the child
// trace, the barrel, the stalactite search and the Machete's warnings; and
// the chapter's part of the saved game.
#include "IFixture.h"

#include "minigames/Rotate/TRotateGame.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "scenegraph/SaveArchive.h"
#include "shell/TMenuWidget.h"
#include "support/ArchiveBytes.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <sstream>

using namespace LocationITest;

namespace {

using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;

// The chapter's block as its save operation writes it.
std::string Block(TLocationI& c) {
    return TestSupport::SavedBlock(c);
}

// The same fields written one by one in the block's eleven steps; the two
// flags nothing sets any more are written as false.
std::string BlockInItsSteps(TLocationI& c) {
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& ar) {
        const bool unset = false;
        const bool flags[8] = {c.IsStalsHOWon(),  c.IsGateOpen(0), c.IsGateOpen(1),      c.IsTrapWon(),
                               unset,             c.IsTrapStarted(), c.IsTraceRevealed(), c.IsI3Allowed()};
        const std::int32_t boards = c.GetBoardsPlaced(), raft = c.GetRaftState();
        const bool islands = c.IsIslandsHOWon(), plank = c.IsPlankPlaced(), relief = c.IsReliefActive(),
                   barrel = c.IsBarrelBroken();
        ar & c.GetTrapPointer() & c.GetGate1Pointer() & c.GetGate2Pointer();                         // 1
        ar & c.GetToI2() & c.GetToI3() & c.GetI2ToI1() & c.GetI3ToI1() & c.GetToJ();                // 2
        ar & c.GetI1Trigg();                                                                        // 3
        for (const bool& flag : flags) ar & flag;                                                   // 4
        ar & boards;                                                                                // 5
        ar & unset;                                                                                 // 6
        ar & islands & raft & plank & relief & barrel;                                              // 7
        ar & c.GetI2Door() & c.GetI3Door() & c.GetPlankTrigg() & c.GetBigRockTrigg() & c.GetBrokenStals() &
            c.GetI3Island() & c.GetIsland2() & c.GetMovedRaft() & c.GetStairs() & c.GetStatute(1) &
            c.GetStatute(2) & c.GetStatute(3) & c.GetI3Gate() & c.GetRelief() & c.GetTraceObject();  // 8
        ar & c.GetTrapHint() & c.GetStalsHint() & c.GetGate1Hint() & c.GetGate2Hint();              // 9
        ar & c.GetGateMinigamePointer();                                                            // 10
        c.GetStalsHO().Save(ar);                                                                    // 11
        c.GetIslandsHO().Save(ar);
    });
}

}  // namespace

// The saved block holds its eleven steps in their order: right after the
// set-up, and with the trap and gate 2 won, the trace found, the barrel
// crushed and two boards in the bridge (flags and counts that differ from
// their neighbours); a close and Continue reads it back alike.
TEST(TLocationI, TheSavedBlockHoldsItsElevenStepsInOrder) {
    GameHarness game;
    std::string played;
    game.Run([&](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        const std::string setUp = Block(*c);
        EXPECT_EQ(setUp, BlockInItsSteps(*c)) << "right after the set-up";
        EXPECT_GT(setUp.size(), 40u);

        CloseBubbles(g, *c);
        c->mWinTrap();
        Click(*c->GetTraceObject());
        CloseBubbles(g, *c);
        c->mWinSliders(1);
        EXPECT_EQ(g.App().GetText(Object(c->GetI1(), "Barrel")->mContext), L"An old barrel");
        EXPECT_EQ(Offer(*c, *Object(c->GetI1(), "Barrel"), TLocationI::kStones[0]).first, eUseDone);
        // Hovered, the barrel reads as the broken one its picture shows.
        EXPECT_EQ(g.App().GetText(Object(c->GetI1(), "Barrel")->mContext), L"A broken barrel");
        CloseBubbles(g, *c);
        c->EnterSubGame(&c->GetI2());
        CloseBubbles(g, *c);
        const auto bridge = Object(c->GetI2(), "Bridge");
        ASSERT_TRUE(bridge);
        for (int n = 0; n < 2; ++n) EXPECT_EQ(Offer(*c, *bridge, TLocationI::kBoards[n]).first, eUseDone);
        CloseBubbles(g, *c);
        ASSERT_TRUE(c->IsTrapWon() && c->IsGateOpen(1) && !c->IsGateOpen(0) && c->IsTraceRevealed() &&
                    c->IsBarrelBroken() && c->GetBoardsPlaced() == 2);
        played = Block(*c);
        EXPECT_EQ(played, BlockInItsSteps(*c)) << "in play";
        EXPECT_NE(played, setUp);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationI* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsTrapWon() && c->IsGateOpen(1) && !c->IsGateOpen(0) && c->IsTraceRevealed() &&
                    c->IsI3Allowed() && c->IsBarrelBroken());
        EXPECT_EQ(c->GetBoardsPlaced(), 2);
        EXPECT_EQ(Block(*c), BlockInItsSteps(*c)) << "read back in the same order";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A new chapter: I1 with the Machete in the bar, only the trap's pointer
// shown, the doorways without pointers or arrows, three objects inactive; the
// click hints 10 to 40 never run out by clicks, hint 160 waits for 130, 140
// and 150, and the location hints of I2 and I3 lead nowhere.
TEST(TLocationI, ANewChapterStartsInTheHallWithTheMacheteAndTheTrapPointer) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI1());
        EXPECT_EQ(Bar(*c), std::vector<std::string>{"Machete"});
        ASSERT_TRUE(c->GetTrapPointer() && c->GetGate1Pointer() && c->GetGate2Pointer());
        EXPECT_TRUE(c->GetTrapPointer()->IsActive());
        EXPECT_FALSE(c->GetGate1Pointer()->IsActive());
        EXPECT_FALSE(c->GetGate2Pointer()->IsActive());
        EXPECT_FALSE(ArrowOn(c->GetToI2()));
        EXPECT_FALSE(ArrowOn(c->GetToI3()));
        for (const auto* object : {&c->GetBigRockTrigg(), &c->GetIsland2(), &c->GetMovedRaft()}) {
            ASSERT_TRUE(*object);
            EXPECT_FALSE((*object)->mActive) << (*object)->GetName();
        }
        EXPECT_EQ(Lying(c->GetI3(), "Stone"), 1);
        EXPECT_EQ(Lying(c->GetI2(), "LongPlank"), 1);
        EXPECT_TRUE(c->GetStalsHO().IsReady() && c->GetIslandsHO().IsReady()) << "both searches are set up";
        EXPECT_TRUE(c->GetCriticalMomentScene() && c->GetCriticalMomentScene()->IsLoaded());
        EXPECT_TRUE(Discovered(g, "I1"));

        for (int id : {10, 20, 30, 40}) {
            const auto hint = HintById(*c, id);
            ASSERT_TRUE(hint) << id;
            EXPECT_EQ(hint->mCount, TLocationI::kEndlessHint) << id;
        }
        const auto m1 = Object(c->GetI1(), "M1");
        for (int i = 0; m1 && i < 5; ++i) c->NotifyHintsClick(*m1);
        EXPECT_FALSE(c->GetTrapHint()->mDone) << "clicks do not count the trap's hint down";

        const auto hint160 = HintById(*c, 160);
        ASSERT_TRUE(hint160);
        for (int id : {130, 140}) HintById(*c, id)->SetDone(true);
        EXPECT_FALSE(hint160->IsConditionMet()) << "130 and 140 alone";
        HintById(*c, 150)->SetDone(true);
        EXPECT_TRUE(hint160->IsConditionMet());

        int located = 0;
        for (int i = 0; i < c->GetHintCount(); ++i) {
            const auto hint = boost::dynamic_pointer_cast<Tesmi::TakeUseGamesBase::cLocationHint>(c->GetHint(i));
            if (!hint) continue;
            ++located;
            const bool fromHall = hint->mExitName == "I2Door" || hint->mExitName == "I3Door";
            EXPECT_EQ(!hint->mTargetScene.expired(), fromHall) << hint->mExitName;
        }
        EXPECT_EQ(located, 4);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Before the trap is won the doorways, the stalactites and the trace change
// nothing (the trace only speaks); the trap's win twice acts once.
TEST(TLocationI, BeforeTheTrapNothingOfTheHallOpensAndItsWinActsOnce) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        for (const char* name : {"I2Door", "I3Door", "BrokenStals"}) Click(*Object(c->GetI1(), name));
        g.Seconds(3);
        EXPECT_EQ(OnStack<Tesmi::SlidersMinigame>(g) + OnStack<Tesmi::TRotateGame>(g), 0);
        EXPECT_FALSE(c->GetGateGame(0) || c->GetGateGame(1));
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI1());
        EXPECT_FALSE(c->GetStalsHO().IsInside());
        Click(*c->GetTraceObject());
        const std::string traceText = c->GetI1().mScene->GetVarString("Trace1Hint1", "");
        EXPECT_FALSE(traceText.empty()) << "the scene holds the text";
        EXPECT_EQ(Described(*c), traceText) << "the trace's first text";
        EXPECT_FALSE(c->IsTraceRevealed());
        EXPECT_FALSE(c->GetTraceObject()->mClickHandler.empty()) << "the trace can still be revealed";
        CloseBubbles(g, *c);

        c->mWinTrap();
        EXPECT_TRUE(c->IsTrapWon());
        EXPECT_FALSE(c->GetTrapPointer()->IsActive());
        EXPECT_TRUE(c->GetGate1Pointer()->IsActive() && c->GetGate2Pointer()->IsActive());
        EXPECT_TRUE(c->GetTrapHint()->mDone);
        const std::string statuteHint = c->GetI1().mScene->GetVarString("StatuteHint2", "");
        EXPECT_FALSE(statuteHint.empty());
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(c->GetStatute(n)->GetHint(), statuteHint);
        c->GetStatute(1)->SetHint("changed since");
        c->mWinTrap();
        EXPECT_EQ(c->GetStatute(1)->GetHint(), "changed since") << "a second win changes nothing";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A gate game left unwon is pushed again as the same screen; its win opens
// its doorway once (a second win, under its index or one clamped onto it,
// changes nothing more) and leaves the other gate shut. Gate 1 is the
// sliding blocks into I2, gate 2 the rotation game into I3 (the trace found
// first, so that I3 is entered at once).
TEST(TLocationI, AGateGameLeftUnwonComesBackAndItsWinOpensTheDoorwayOnce) {
    struct Row {
        int gate;
        // The win's index, and a second win's: indices past either end are clamped.
        int win, again;
        std::function<int(GameHarness&)> pushed;
        const char* sub;
        const char* back;
    };
    const Row rows[] = {
        {0, 0, -4, [](GameHarness& g) { return OnStack<Tesmi::SlidersMinigame>(g); }, "I2", "Shelf"},
        {1, 9, 1, [](GameHarness& g) { return OnStack<Tesmi::TRotateGame>(g); }, "I3", "I1Trigg"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sub);
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationI* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            CloseBubbles(g, *c);
            c->mWinTrap();
            Click(*c->GetTraceObject());
            CloseBubbles(g, *c);
            ASSERT_TRUE(c->IsI3Allowed());
            const auto& door = row.gate == 0 ? c->GetI2Door() : c->GetI3Door();
            const auto& pointer = row.gate == 0 ? c->GetGate1Pointer() : c->GetGate2Pointer();
            const auto& arrow = row.gate == 0 ? c->GetToI2() : c->GetToI3();
            const auto& hint = row.gate == 0 ? c->GetGate1Hint() : c->GetGate2Hint();
            Sub& sub = row.gate == 0 ? c->GetI2() : c->GetI3();

            Click(*door);
            g.Seconds(2);
            ASSERT_EQ(row.pushed(g), 1);
            const auto first = c->GetGateGame(row.gate);
            ASSERT_TRUE(first);
            EXPECT_FALSE(c->GetGateGame(1 - row.gate)) << "only its own game is made";
            EXPECT_EQ(g.TopScreen(), first.get());
            LeaveMinigame(g);
            ASSERT_EQ(row.pushed(g), 0);
            EXPECT_FALSE(c->IsGateOpen(row.gate));
            EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI1()) << "an unwon gate leads nowhere";
            Click(*door);
            g.Seconds(2);
            EXPECT_EQ(c->GetGateGame(row.gate), first) << "the same screen";
            EXPECT_EQ(g.TopScreen(), first.get());
            EXPECT_EQ(row.pushed(g), 1);
            LeaveMinigame(g);

            c->mWinSliders(row.win);
            EXPECT_TRUE(c->IsGateOpen(row.gate));
            EXPECT_FALSE(c->IsGateOpen(1 - row.gate)) << "the other gate stays shut";
            EXPECT_FALSE(pointer->IsActive());
            EXPECT_TRUE(ArrowOn(arrow));
            EXPECT_TRUE(hint->mDone);
            door->SetHint("changed since");
            c->mWinSliders(row.again);
            EXPECT_EQ(door->GetHint(), "changed since") << "a second win changes nothing";
            EXPECT_FALSE(c->IsGateOpen(1 - row.gate));

            Click(*door);
            EXPECT_EQ(c->GetCurrentSubGame(), &sub);
            EXPECT_TRUE(Discovered(g, row.sub));
            CloseBubbles(g, *c);
            Click(*Object(sub, row.back));
            EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI1());
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// Gate 2 walked through before the trace was clicked: the trace is revealed
// without points and I3 is entered only when its text is closed.
TEST(TLocationI, Gate2BeforeTheTraceRevealsItWithoutPointsAndEntersI3WhenItsTextCloses) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        c->mWinTrap();
        c->mWinSliders(1);
        const int points = g.Profile()->miPoints;
        Click(*c->GetI3Door());
        EXPECT_TRUE(c->IsTraceRevealed());
        EXPECT_TRUE(c->IsI3Allowed());
        EXPECT_TRUE(c->GetTraceObject()->mClickHandler.empty()) << "the trace is spent";
        EXPECT_EQ(g.Profile()->miPoints, points) << "no points";
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI1()) << "the text first";
        ASSERT_TRUE(c->IsDescriptionShown());
        for (int i = 0; i < 60 && c->IsDescriptionShown(); ++i) {
            g.ClickAt(8, 8);
            g.Seconds(0.5f);
        }
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI3());
        EXPECT_TRUE(Discovered(g, "I3"));
        Click(*Object(c->GetI3(), "I1Trigg"));
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI1());
        Click(*c->GetI3Door());
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI3()) << "straight in the second time";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The barrel: the Machete is warned off, the stone crushes it once and is
// used up, and a crushed barrel takes nothing and says nothing.
TEST(TLocationI, TheStoneCrushesTheBarrelOnceAndIsGone) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        const auto barrel = Object(c->GetI1(), "Barrel");
        ASSERT_TRUE(barrel);
        EXPECT_EQ(Offer(*c, *barrel, TLocationI::kMachete).first, eUseRefused);
        EXPECT_TRUE(c->IsDescriptionShown());
        CloseBubbles(g, *c);
        EXPECT_EQ(Offer(*c, *barrel, TLocationI::kLongPlank).first, eUseNone);

        const auto crush = Offer(*c, *barrel, TLocationI::kStones[0]);
        EXPECT_EQ(crush.first, eUseDone);
        EXPECT_FALSE(crush.second) << "the stone is used up";
        EXPECT_TRUE(c->IsBarrelBroken());
        EXPECT_EQ(Lying(c->GetI1(), "Board"), 3);
        EXPECT_TRUE(c->GetBigRockTrigg()->mActive);
        CloseBubbles(g, *c);

        const auto again = Offer(*c, *barrel, TLocationI::kStones[0]);
        EXPECT_EQ(again.first, eUseNone);
        EXPECT_TRUE(again.second) << "a second stone stays in the hand";
        EXPECT_EQ(Lying(c->GetI1(), "Board"), 3) << "no more boards";
        EXPECT_EQ(Offer(*c, *barrel, TLocationI::kMachete).first, eUseNone);
        EXPECT_FALSE(c->IsDescriptionShown()) << "no warning on a crushed barrel";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The stalactites' search opens only after the trap; its win brings the
// hall back and "StalsAll" flies into the bar 2 s later, once.
TEST(TLocationI, TheStalactiteSearchYieldsItsItemTwoSecondsAfterItsWin) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        c->mWinTrap();
        Click(*c->GetBrokenStals());
        g.Seconds(2);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetStalsHO().GetSubGame());
        EXPECT_TRUE(c->GetStalsHO().IsInside());
        c->mStalsWin();
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI1());
        EXPECT_TRUE(c->IsStalsHOWon());
        EXPECT_TRUE(c->GetStalsHint()->mDone);
        g.Seconds(1.8f);
        EXPECT_FALSE(Carries(*c, "StalsAll"));
        g.Seconds(1.5f);
        EXPECT_TRUE(Carries(*c, "StalsAll"));
        c->mStalsWin();
        g.Seconds(3);
        const std::vector<std::string> bar = Bar(*c);
        EXPECT_EQ(std::count(bar.begin(), bar.end(), "StalsAll"), 1) << "a second win yields nothing";
        Click(*c->GetBrokenStals());
        g.Seconds(2);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI1()) << "a won search does not open again";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The handlers that only refuse the Machete, each with its own text.
TEST(TLocationI, TheMacheteIsWarnedOffTheStatuesStalactitesReliefIslandAndBridge) {
    using Handler = Tesmi::eUseResult (TLocationI::*)(Tesmi::ActiveObject&, boost::shared_ptr<Tesmi::Item>&);
    struct Row {
        Handler handler;
        const char* object;
        int sub;
        const char* key;
    };
    const Row rows[] = {{&TLocationI::mTestStatute, "Statute1", 1, "MacheteStatuteWarning"},
                        {&TLocationI::mStalsTest, "BrokenStals", 1, "MacheteStalsWarning"},
                        {&TLocationI::mI3ReliefTest, "Relief", 3, "MacheteReliefWarning1"},
                        {&TLocationI::mI3BigIslandTest, "BigIsland", 3, "MacheteBigIslandWarning"},
                        {&TLocationI::mI3BridgeTest, "Bridge", 3, "MacheteBridgeWarning"}};
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.key);
            Sub& sub = row.sub == 1 ? c->GetI1() : c->GetI3();
            c->EnterSubGame(&sub);
            CloseBubbles(g, *c);
            EXPECT_FALSE(sub.mScene->GetVarString(row.key, "").empty()) << "the scene holds the text";
            const auto object = Object(sub, row.object);
            ASSERT_TRUE(object);
            boost::shared_ptr<Tesmi::Item> machete = MakeItem(*c, TLocationI::kMachete);
            EXPECT_EQ(((*c).*row.handler)(*object, machete), eUseRefused);
            EXPECT_TRUE(c->IsDescriptionShown());
            CloseBubbles(g, *c);
            boost::shared_ptr<Tesmi::Item> stone = MakeItem(*c, TLocationI::kStones[0]);
            EXPECT_EQ(((*c).*row.handler)(*object, stone), eUseNone);
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A continued game runs the whole set-up, then reads the chapter's block over
// it: the flags, objects and hints come back, the minigame screens are made
// anew when next opened, and the block reads back as it was written.
TEST(TLocationI, AContinuedGameRestoresTheHallAndMakesTheMinigamesAnew) {
    GameHarness game;
    game.Run([&](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        c->mWinTrap();
        c->mWinSliders(0);
        Click(*c->GetI3Door());
        g.Seconds(2);
        ASSERT_TRUE(c->GetGateGame(1));
        LeaveMinigame(g);
        const auto barrel = Object(c->GetI1(), "Barrel");
        EXPECT_EQ(Offer(*c, *barrel, TLocationI::kStones[0]).first, eUseDone);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationI* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsTrapWon());
        EXPECT_TRUE(c->IsGateOpen(0));
        EXPECT_FALSE(c->IsGateOpen(1));
        EXPECT_TRUE(c->IsBarrelBroken());
        EXPECT_TRUE(c->GetBigRockTrigg()->mActive);
        EXPECT_EQ(Lying(c->GetI1(), "Board"), 3);
        EXPECT_TRUE(c->GetTrapHint()->mDone && c->GetGate1Hint()->mDone);
        EXPECT_FALSE(c->GetGate2Hint()->mDone);
        EXPECT_TRUE(c->GetGate2Pointer()->IsActive());
        EXPECT_TRUE(Carries(*c, "Machete"));
        EXPECT_FALSE(c->GetTrapGame() || c->GetGateGame(0) || c->GetGateGame(1)) << "no minigame kept";
        CloseBubbles(g, *c);
        Click(*c->GetI3Door());
        g.Seconds(2);
        EXPECT_TRUE(c->GetGateGame(1)) << "made anew";
        EXPECT_EQ(OnStack<Tesmi::TRotateGame>(g), 1);
        LeaveMinigame(g);
        Click(*c->GetI2Door());
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI2()) << "the rebuilt click acts on the running chapter";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A save left by chapter H is not read as chapter I's: the chapter starts anew.
TEST(TLocationI, ChapterHsSaveIsNotRead) {
    GameHarness game;
    TestSupport::LeaveSaveAt(game, "TLocationH");
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationI* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Bar(*c), std::vector<std::string>{"Machete"});
        EXPECT_FALSE(c->IsTrapWon());
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetI1());
        for (const std::string& file : g.UserFiles()) EXPECT_EQ(file.find(".bad"), std::string::npos) << file;
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
