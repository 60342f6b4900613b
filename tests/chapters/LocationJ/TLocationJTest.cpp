// Chapter J's set-up and the puzzles of its square: a new chapter's start,
// the hints' counts and conditions, the pieces and their statues, the
// observations, the Machete's warnings, the gate, the search behind it, the
// child trace and the hand-over through the labyrinth; and the chapter's part
// of the saved game.
#include "JFixture.h"

#include <boost/make_shared.hpp>

#include "animation/TFaderInf.h"
#include "core/LookupLog.h"
#include "graphics/GuiGraphics.h"
#include "minigames/Labyrinth/TLabirynth.h"
#include "scenegraph/SaveArchive.h"
#include "support/ChapterDriver.h"
#include "support/ArchiveBytes.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <cstdint>
#include <sstream>

using namespace LocationJTest;

namespace {

using Tesmi::eUseDone;
using Tesmi::eUseNone;
using Tesmi::eUseRefused;

boost::shared_ptr<Tesmi::TFaderInf> Fader(TLocationJ& c, const std::string& path) {
    return Tesmi::FindSceneObject<Tesmi::TFaderInf>(c.GetJ1().mScene.get(), path);
}

// The ten pieces set, the gate clicked and the search entered.
void IntoTheSearch(GameHarness& g, TLocationJ& c) {
    SetAllPieces(c);
    g.Seconds(5);
    CloseBubbles(g, c);
    Click(*c.GetGate());
    g.Seconds(3);
}

// The chapter's block as its save operation writes it.
std::string JBlock(TLocationJ& c) {
    return TestSupport::SavedBlock(c);
}

// The same fields written one by one in the block's eight steps.
std::string JBlockInItsSteps(TLocationJ& c) {
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& ar) {
        ar & c.GetGate() & c.GetTrace();                                          // 1
        ar & c.GetGatePointer();                                                  // 2
        ar & c.GetGateHint();                                                     // 3
        for (int statue = 0; statue < 12; ++statue) {                             // 4
            const std::int32_t left = c.GetPiecesLeft(statue);
            ar & left;
        }
        for (int pair = 0; pair < 6; ++pair) {                                    // 5
            const bool seen = c.IsObservationSeen(pair);
            ar & seen;
        }
        const bool won = c.IsHOWon(), trace = c.IsTraceRevealed(), reliefs = c.AreReliefsSeen();
        ar & won & trace & reliefs;                                               // 6
        const std::int32_t placed = c.GetPiecesPlaced();
        ar & placed;                                                              // 7
        c.GetHO().Save(ar);                                                       // 8
    });
}

}  // namespace

// A new chapter: J1 with the Machete in the bar, the ten pieces lying, the
// counters 2, 2, 2, 1, 1, 1, 1 and five 0; every statue with both handlers;
// no gate pointer yet; hint 300 only after all ten use hints and endless,
// 310 only after 300.
TEST(TLocationJ, ANewChapterStartsWithTheMacheteTenPiecesAndTheCounters) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetJ1());
        EXPECT_EQ(Bar(*c), std::vector<std::string>{"Machete"});
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(Lying(*c, "Piece" + std::to_string(k)), 1) << k;
        const int counters[12] = {2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0};
        for (int s = 0; s < 12; ++s) EXPECT_EQ(c->GetPiecesLeft(s), counters[s]) << s;
        for (int n = 1; n <= 12; ++n) {
            const auto statue = Statue(*c, n);
            ASSERT_TRUE(statue);
            EXPECT_FALSE(statue->mClickHandler.empty() || statue->mUseHandler.empty()) << n;
        }
        EXPECT_TRUE(c->GetGate() && c->GetTrace());
        EXPECT_FALSE(c->GetGatePointer());
        EXPECT_TRUE(c->GetHO().IsReady());
        EXPECT_TRUE(c->GetCriticalMomentScene() && c->GetCriticalMomentScene()->IsLoaded());
        EXPECT_TRUE(Discovered(g, "J"));
        EXPECT_EQ(c->GetPiecesPlaced(), 0);

        const auto gateHint = HintById(*c, 300), clickHint = HintById(*c, 310);
        ASSERT_TRUE(gateHint && clickHint);
        EXPECT_EQ(gateHint, c->GetGateHint());
        EXPECT_EQ(gateHint->mCount, TLocationJ::kGateHintCount);
        for (int id = 20; id <= 180; id += 20) HintById(*c, id)->SetDone(true);
        EXPECT_FALSE(gateHint->IsConditionMet()) << "nine use hints";
        HintById(*c, 200)->SetDone(true);
        EXPECT_TRUE(gateHint->IsConditionMet());
        EXPECT_FALSE(clickHint->IsConditionMet());
        gateHint->SetDone(true);
        EXPECT_TRUE(clickHint->IsConditionMet());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Before the set-up has loaded the constructor's empty scene nothing is
// drawn and no clip of it is looked up (the held item's "_root.Picked"
// among them); after the reset alone there is no current sub-scene.
TEST(TLocationJ, BeforeTheSetUpAndAfterTheResetNothingIsDrawn) {
    const auto made = boost::make_shared<TLocationJ>();
    EXPECT_EQ(made->GetCurrentSubGame(), &made->GetJ1());
    ASSERT_TRUE(made->GetJ1().mScene);
    EXPECT_FALSE(made->GetJ1().mScene->IsLoaded()) << "the constructor's empty scene";
    std::vector<std::string> misses;
    Tesmi::LookupLog::SetListener(
        [&misses](Tesmi::LookupLog::Kind, const std::string& name) { misses.push_back(name); });
    Tesmi::GuiGraphics g;
    made->Draw(g);
    Tesmi::LookupLog::SetListener({});
    EXPECT_EQ(misses, std::vector<std::string>{});
    EXPECT_TRUE(g.GetCommands().empty());
    made->mReset();
    EXPECT_EQ(made->GetCurrentSubGame(), nullptr);
}

// The pieces: "Piece10" goes into statue 1 (its second try), not statue 2;
// each counter reaches 0 with its statue's last piece and the gate's hint
// text empties at the first completed statue; the Machete is warned off the
// statues and the gate, a wrong piece is not taken; the tenth piece shows
// the critical moment.
TEST(TLocationJ, EachPieceGoesIntoItsOwnStatueAndTheCountersReachZeroWithTheLast) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        const auto refused = Offer(*c, *Statue(*c, 2), 10);
        EXPECT_EQ(refused.first, eUseNone);
        EXPECT_TRUE(refused.second) << "stays in the hand";
        EXPECT_EQ(Offer(*c, *Statue(*c, 8), 5).first, eUseNone) << "statues 8 to 12 take nothing";
        EXPECT_EQ(Offer(*c, *Statue(*c, 1), 0).first, eUseRefused);
        EXPECT_TRUE(c->IsDescriptionShown());
        CloseBubbles(g, *c);
        EXPECT_EQ(Offer(*c, *c->GetGate(), 0).first, eUseRefused);
        CloseBubbles(g, *c);
        EXPECT_EQ(Offer(*c, *c->GetGate(), 3).first, eUseNone);

        c->GetGate()->SetHint("the gate");
        const auto taken = Offer(*c, *Statue(*c, 1), 10);
        EXPECT_EQ(taken.first, eUseDone);
        EXPECT_FALSE(taken.second) << "the piece is used up";
        EXPECT_EQ(c->GetPiecesLeft(0), 1);
        EXPECT_EQ(c->GetGate()->GetHint(), "the gate") << "statue 1 is not complete yet";

        // Piece k into its statue; the counter after it.
        struct Step {
            int piece, statue, left;
        };
        const Step steps[] = {{2, 3, 1}, {4, 3, 0}, {3, 2, 1}, {8, 2, 0}, {1, 1, 0},
                              {5, 4, 0}, {6, 5, 0}, {7, 6, 0}};
        for (const Step& step : steps) {
            SCOPED_TRACE(step.piece);
            EXPECT_EQ(Offer(*c, *Statue(*c, step.statue), step.piece).first, eUseDone);
            EXPECT_EQ(c->GetPiecesLeft(step.statue - 1), step.left);
            if (step.piece == 4) {
                EXPECT_EQ(c->GetGate()->GetHint(), "") << "emptied at the first complete statue";
            }
        }
        EXPECT_EQ(c->GetPiecesPlaced(), 9);
        Click(*c->GetGate());
        g.Seconds(3);
        EXPECT_FALSE(c->GetHO().IsInside()) << "nine pieces: the gate does nothing";
        EXPECT_EQ(Offer(*c, *Statue(*c, 7), 9).first, eUseDone);
        EXPECT_EQ(c->GetPiecesPlaced(), 10);
        EXPECT_EQ(c->GetPiecesLeft(6), 0);
        for (int s = 0; s < 12; ++s) EXPECT_EQ(c->GetPiecesLeft(s), 0) << s;
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

namespace {

// The words the description bubble shows now; empty while it is hidden.
std::wstring ShownWords(GameHarness& g, TLocationJ& c) {
    std::string id = Described(c);
    if (id.rfind("L#", 0) == 0) id.erase(0, 2);
    return id.empty() ? std::wstring() : g.App().GetText(id);
}

}  // namespace

// Played as a player does: a piece dropped on a statue it does not belong to
// is refused in words and stays in the hand; a statue reads as missing pieces
// until its last one is set, then as whole, also after a close and Continue.
// Its click text names what is still missing, and nothing once it is whole.
TEST(TLocationJ, AWrongStatueRefusesAPieceInWordsAndEachStatueReadsItsState) {
    GameHarness game;
    TestSupport::ChapterDriver driver(game);
    std::string missing, missing2, missing3, whole;
    driver.Run([&](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        missing = Statue(*c, 1)->mContext;
        missing2 = Statue(*c, 2)->mContext;
        missing3 = Statue(*c, 3)->mContext;
        whole = c->GetJ1().mScene->GetVarString("WholeStatueContext", "");
        ASSERT_FALSE(whole.empty());
        EXPECT_NE(missing, whole);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Pick("Piece10"), TestSupport::Drop("Piece10", "J1Statute2")}));
        ASSERT_TRUE(c->GetHeldItem());
        EXPECT_EQ(c->GetHeldItem()->GetName(), "Piece10") << "the piece stays in the hand";
        EXPECT_EQ(TestSupport::Described(*c), c->GetJ1().mScene->GetVarString("DefaultCantUse", ""));
        EXPECT_FALSE(TestSupport::Described(*c).empty()) << "no word";
        g.RightClickAt(512, 120);
        g.Seconds(1);
        CloseBubbles(g, *c);
        const auto clickText = [&](const char* statue) {
            CloseBubbles(g, *c);
            EXPECT_TRUE(driver.Walkthrough({TestSupport::Click(statue)}));
            return ShownWords(g, *c);
        };
        const std::wstring bare = clickText("J1Statute1");
        EXPECT_NE(bare.find(L"shield"), std::wstring::npos) << "the shield is missing";
        EXPECT_NE(bare.find(L"helmet"), std::wstring::npos) << "the helmet is missing";
        CloseBubbles(g, *c);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Drop("Piece10", "J1Statute1")}));
        EXPECT_EQ(Statue(*c, 1)->mContext, missing) << "one piece is still missing";
        const std::wstring helmeted = clickText("J1Statute1");
        EXPECT_NE(helmeted, bare) << "the helmet is set";
        EXPECT_NE(helmeted.find(L"shield is gone"), std::wstring::npos);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Pick("Piece1"), TestSupport::Drop("Piece1", "J1Statute1")}));
        EXPECT_EQ(c->GetPiecesLeft(0), 0);
        EXPECT_EQ(Statue(*c, 1)->mContext, whole);
        EXPECT_EQ(Statue(*c, 2)->mContext, missing2);
        const std::wstring armed = clickText("J1Statute1");
        EXPECT_EQ(armed.find(L"gone"), std::wstring::npos) << "the whole warrior misses nothing";
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Pick("Piece3"), TestSupport::Drop("Piece3", "J1Statute2")}));
        const std::wstring flowers = clickText("J1Statute2");
        EXPECT_EQ(flowers.find(L"hands are empty"), std::wstring::npos) << "the flowers are in her hands";
        EXPECT_NE(flowers.find(L"wrist is bare"), std::wstring::npos);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Pick("Piece8"), TestSupport::Drop("Piece8", "J1Statute2")}));
        const std::wstring woman = clickText("J1Statute2");
        EXPECT_EQ(woman.find(L"empty"), std::wstring::npos) << "the whole woman's hands are full";
        EXPECT_EQ(woman.find(L"bare"), std::wstring::npos);
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        TLocationJ* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Statue(*c, 1)->mContext, whole);
        EXPECT_EQ(Statue(*c, 2)->mContext, whole);
        EXPECT_EQ(Statue(*c, 3)->mContext, missing3);
        CloseBubbles(g, *c);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Click("J1Statute2")}));
        EXPECT_EQ(ShownWords(g, *c).find(L"empty"), std::wstring::npos) << "after the Continue too";
        driver.Close();
    });
}

// A pair's first click reveals its observation with the clicked statue's
// text and gives points; later clicks on either statue only describe. The
// first relief reveals the reliefs' observation, the others do nothing.
TEST(TLocationJ, APairsFirstClickRevealsItsObservationAndLaterClicksOnlyDescribe) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        int points = g.Profile()->miPoints;
        Click(*Statue(*c, 4));
        EXPECT_TRUE(c->IsObservationSeen(1));
        EXPECT_FALSE(c->IsObservationSeen(0) || c->IsObservationSeen(2));
        EXPECT_GT(g.Profile()->miPoints, points);
        EXPECT_TRUE(c->IsDescriptionShown());
        CloseBubbles(g, *c);
        points = g.Profile()->miPoints;
        for (int n : {3, 4}) {
            Click(*Statue(*c, n));
            EXPECT_TRUE(c->IsDescriptionShown()) << n;
            CloseBubbles(g, *c);
        }
        EXPECT_EQ(g.Profile()->miPoints, points) << "later clicks only describe";
        Click(*Statue(*c, 12));
        EXPECT_TRUE(c->IsObservationSeen(5));
        CloseBubbles(g, *c);

        points = g.Profile()->miPoints;
        Click(*Object(*c, "J1Relief2"));
        EXPECT_TRUE(c->AreReliefsSeen());
        EXPECT_GT(g.Profile()->miPoints, points);
        CloseBubbles(g, *c);
        points = g.Profile()->miPoints;
        for (const char* relief : {"J1Relief1", "J1Relief3", "J1Relief2"}) Click(*Object(*c, relief));
        EXPECT_EQ(g.Profile()->miPoints, points);
        EXPECT_FALSE(c->IsDescriptionShown()) << "a second relief does nothing";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The names' numbers: statues by their number, pieces by the placement table;
// a name without a whole number gives -1.
TEST(TLocationJ, StatueAndPieceIndicesFollowTheNamesAndThePlacementTable) {
    EXPECT_EQ(TLocationJ::StatueIndex("J1Statute1"), 0);
    EXPECT_EQ(TLocationJ::StatueIndex("J1Statute12"), 11);
    const int pieceStatue[11] = {0, 0, 2, 1, 2, 3, 4, 5, 1, 6, 0};
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(TLocationJ::PieceStatueIndex("Piece000" + std::to_string(k)), pieceStatue[k]) << k;
    EXPECT_EQ(TLocationJ::PieceStatueIndex("PieceXYZ12"), 11) << "any other number n gives n - 1";
    for (const char* name : {"J1Statute", "J1StatuteX", "J1Statute1a", "J1"})
        EXPECT_EQ(TLocationJ::StatueIndex(name), -1) << name;
    EXPECT_EQ(TLocationJ::PieceStatueIndex("Piece10"), -1) << "nothing after eight characters";
}

// The gate with ten pieces enters the search; its completion opens the gate
// (pointer "Mini1", hint 300 ended, J1 back); a click then reveals the trace
// without points and the labyrinth comes when its text closes.
TEST(TLocationJ, TheSearchWonOpensTheGateWhichLeadsOnThroughTheTraceToTheLabyrinth) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        IntoTheSearch(g, *c);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetHO().GetSubGame());
        ASSERT_TRUE(c->GetHO().IsInside());
        c->mJ1OnHoCompletedDel();
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetJ1());
        EXPECT_TRUE(c->IsHOWon());
        ASSERT_TRUE(c->GetGatePointer());
        EXPECT_TRUE(c->GetGatePointer()->IsActive());
        EXPECT_TRUE(c->GetGateHint()->mDone);
        g.Seconds(3);
        CloseBubbles(g, *c);

        const int points = g.Profile()->miPoints;
        Click(*c->GetGate());
        EXPECT_TRUE(c->IsTraceRevealed());
        EXPECT_EQ(g.Profile()->miPoints, points) << "through the gate: no points";
        EXPECT_TRUE(c->GetTrace()->mClickHandler.empty());
        EXPECT_FALSE(c->GetTrace()->mDrawEnabled);
        EXPECT_FALSE(c->IsHandOverStarted()) << "the text first";
        ASSERT_TRUE(c->IsDescriptionShown());
        // The chapter goes once the text has closed and the transition ended.
        for (int i = 0; i < 60 && Chapter(g) && Chapter(g)->IsDescriptionShown(); ++i) {
            g.ClickAt(8, 8);
            g.Seconds(0.5f);
        }
        g.Seconds(3);
        EXPECT_EQ(OnStack<Tesmi::TLabirynth>(g), 1);
        EXPECT_EQ(Chapter(g), nullptr) << "chapter J is removed";
        auto* labyrinth = dynamic_cast<Tesmi::TLabirynth*>(g.TopScreen());
        ASSERT_NE(labyrinth, nullptr);
        EXPECT_EQ(labyrinth->GetLevelFile(), TLocationJ::kLabyrinthLevel);
        ASSERT_TRUE(labyrinth->GetNextScreen());
        auto* next = dynamic_cast<Tesmi::GamesBase*>(labyrinth->GetNextScreen().get());
        ASSERT_NE(next, nullptr);
        EXPECT_STREQ(next->GetClassName(), "TLocationK");
        EXPECT_EQ(g.App().FindScreen(next), nullptr) << "chapter K waits unattached";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The trace clicked gives points; either way its picture's fader is started
// 2 s later.
TEST(TLocationJ, TheTraceClickedGivesPointsAndItsFaderStartsTwoSecondsLater) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        const auto fader = Fader(*c, "_root.ChildrenTraceImg");
        ASSERT_TRUE(fader);
        const int points = g.Profile()->miPoints;
        Click(*c->GetTrace());
        EXPECT_TRUE(c->IsTraceRevealed());
        EXPECT_GT(g.Profile()->miPoints, points);
        // A long fade at 50 s: the start puts it back near 0.
        fader->SetFadeInTime(100);
        fader->SetFadeOutTime(100);
        fader->SetTime(50);
        g.Seconds(1.7f);
        EXPECT_GT(fader->GetTime(), 40.0f) << "not before 2 s";
        g.Seconds(0.6f);
        EXPECT_LT(fader->GetTime(), 10.0f) << "started after 2 s";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A continued game runs the whole set-up, then reads the chapter's block over
// it: counters, flags, pieces, pointer and hint come back, and the rebuilt
// gate click acts on the running chapter. The block holds its eight steps in
// their order right after the set-up, in play (counters and flags that differ
// from their neighbours) and read back.
TEST(TLocationJ, AContinuedGameRestoresTheSquareFromTheBlockInItsOrder) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        const std::string setUp = JBlock(*c);
        EXPECT_EQ(setUp, JBlockInItsSteps(*c)) << "right after the set-up";
        CloseBubbles(g, *c);
        SetAllPieces(*c, 5);
        Click(*Statue(*c, 9));
        CloseBubbles(g, *c);
        Click(*Object(*c, "J1Relief1"));
        CloseBubbles(g, *c);
        Click(*c->GetTrace());
        g.Seconds(1);
        CloseBubbles(g, *c);
        ASSERT_TRUE(c->IsTraceRevealed() && c->AreReliefsSeen() && !c->IsHOWon());
        EXPECT_EQ(JBlock(*c), JBlockInItsSteps(*c)) << "in play";
        EXPECT_NE(JBlock(*c), setUp);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationJ* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(JBlock(*c), JBlockInItsSteps(*c)) << "read back in the same order";
        EXPECT_TRUE(c->IsTraceRevealed());
        EXPECT_EQ(c->GetPiecesPlaced(), 5);
        const int counters[12] = {1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0};
        for (int s = 0; s < 12; ++s) EXPECT_EQ(c->GetPiecesLeft(s), counters[s]) << s;
        EXPECT_TRUE(c->IsObservationSeen(4));
        EXPECT_FALSE(c->IsObservationSeen(0));
        EXPECT_TRUE(c->AreReliefsSeen());
        EXPECT_EQ(Bar(*c), std::vector<std::string>{"Machete"});
        ASSERT_TRUE(c->GetGate() && c->GetTrace());
        EXPECT_FALSE(c->GetGatePointer());
        CloseBubbles(g, *c);
        for (int k = 6; k <= 10; ++k) {
            const int statueOf[10] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};
            EXPECT_EQ(Offer(*c, *Statue(*c, statueOf[k - 1]), k).first, eUseDone) << k;
        }
        g.Seconds(5);
        CloseBubbles(g, *c);
        Click(*c->GetGate());
        g.Seconds(3);
        EXPECT_TRUE(c->GetHO().IsInside()) << "the rebuilt click acts on the running chapter";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A save left by chapter I is not read as chapter J's: the chapter starts anew.
TEST(TLocationJ, ChapterIsSaveIsNotRead) {
    GameHarness game;
    TestSupport::LeaveSaveAt(game, "TLocationI");
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationJ* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(Bar(*c), std::vector<std::string>{"Machete"});
        EXPECT_EQ(c->GetPiecesPlaced(), 0);
        EXPECT_EQ(c->GetPiecesLeft(0), 2);
        for (const std::string& file : g.UserFiles()) EXPECT_EQ(file.find(".bad"), std::string::npos) << file;
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
