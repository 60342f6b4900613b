// Chapter K's delayed steps and what a close and Continue does to them: two
// clicks on a secret door within the transition push its minigame once, the
// lightning's end 0.6 s after the fourth figure survives a close in between,
// a game closed while cutscene 8 plays shows it again on Continue, and the
// loops follow the restored state.
#include "KFixture.h"

#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "shell/Cutscene.h"
#include "support/TestSupport.h"

#include <algorithm>

using namespace LocationKTest;

namespace {

void WaitOutCutscene(GameHarness& g) {
    for (int i = 0; i < 40 && OnStack<Tesmi::Cutscene>(g) > 0; ++i) g.Seconds(1);
    EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0) << "the cutscene has ended";
}

bool HasNote(GameHarness& g, const std::string& name) {
    const Tesmi::NotebookInfo* notebook = g.App().GetNotebookInfo();
    if (!notebook) return false;
    for (const auto& note : notebook->GetNotes())
        if (note.mName == name) return true;
    return false;
}

// How many records of the member the saved game holds.
int SavedRecords(const GameHarness& g, const std::string& name) {
    std::string bytes;
    for (const std::string& file : g.UserFiles())
        if (file.size() > 8 && file.compare(file.size() - 8, 8, ".locsave") == 0)
            bytes = TestSupport::ReadFile(g.UserFolder() + file);
    int count = 0;
    for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) ++count;
    return count;
}

}  // namespace

// The lava blows and the hand wait while K1 shows and go on in K2: a save
// there holds one chain of each, and so does the save after a close and
// Continue (the set-up's new chains give way to the saved ones).
TEST(TLocationKPendingSteps, TheLavaBlowsAndTheHandKeepOneChainEachAcrossAContinue) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        g.Seconds(12);
        c->mGoToK2();
        g.Frames(2);
        WaitOutCutscene(g);
        g.Seconds(12);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    EXPECT_EQ(SavedRecords(game, "TLocationK::mShowLavaBlow"), 1);
    EXPECT_EQ(SavedRecords(game, "TLocationK::mMoveKidnapperHand"), 1);
    game.Run([](GameHarness& g) {
        TLocationK* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK2());
        g.Seconds(6);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_EQ(SavedRecords(game, "TLocationK::mShowLavaBlow"), 1) << "one chain after the Continue";
    EXPECT_EQ(SavedRecords(game, "TLocationK::mMoveKidnapperHand"), 1);
}

TEST(TLocationKPendingSteps, TwoClicksOnASecretDoorWithinTheTransitionPushItsMinigameOnce) {
    for (int door = 0; door < 2; ++door) {
        SCOPED_TRACE(door);
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationK* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            CloseBubbles(g, *c);
            EndLightning(g, *c);
            Click(*c->GetGate());
            CloseBubbles(g, *c);
            // The second click comes before the first's push has run.
            Click(*c->GetSecretDoor(door));
            Click(*c->GetSecretDoor(door));
            EXPECT_TRUE(c->IsPushPending());
            g.Seconds(3);
            const int pushed =
                door == 0 ? OnStack<Tesmi::TwoMatchingMinigame>(g) : OnStack<Tesmi::SlidersMinigame>(g);
            EXPECT_EQ(pushed, 1);
            EXPECT_TRUE(c->GetDoorMinigame(door));
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// The fourth figure, then a close within the 0.6 s: the timed step is saved
// by its registered name and ends the lightning after the Continue.
TEST(TLocationKPendingSteps, TheLightningEndsAfterACloseWithinItsDelay) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        CloseBubbles(g, *c);
        PlaceAllFigures(*c);
        g.Seconds(0.2f);
        EXPECT_FALSE(c->GetK1MinigamePointer(0)->IsActive());
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationK* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsFiguresDone());
        g.Seconds(1);
        EXPECT_TRUE(c->GetK1MinigamePointer(0)->IsActive());
        EXPECT_FALSE(Playing(g, *c, TLocationK::kCrystalsSound));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Saved while the cutscene plays (no longer pending, not yet seen): the game
// continues in K2 and the cutscene plays at once, its end writing the note
// and selecting the second music set. Saved in K1 the same way, it plays at
// the next entry into K3.
TEST(TLocationKPendingSteps, AGameClosedWhileTheCutscenePlaysShowsItAgain) {
    for (const bool backInK1 : {false, true}) {
        SCOPED_TRACE(backInK1 ? "continued in K1" : "continued in K2");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationK* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            c->mGoToK2();
            g.Seconds(1);
            ASSERT_EQ(OnStack<Tesmi::Cutscene>(g), 1);
            if (backInK1) {
                // The cutscene's screen goes without its end (as a close would leave it).
                c->mGotoK1(*c->GetK2GotoK1());
                c->SaveProgress();
            }
            g.CloseWindow();
        });
        ASSERT_FALSE(game.HitFrameLimit());
        game.Run([&](GameHarness& g) {
            TLocationK* c = ContinueChapter(g);
            ASSERT_NE(c, nullptr);
            EXPECT_FALSE(c->IsCutsceneSeen());
            if (backInK1) {
                EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK1());
                EXPECT_TRUE(c->IsCutscenePending());
                EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0);
                c->mGoToK3();
                g.Frames(2);
            } else {
                EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK2());
            }
            EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 1) << "the cutscene plays";
            WaitOutCutscene(g);
            EXPECT_TRUE(c->IsCutsceneSeen());
            EXPECT_TRUE(HasNote(g, "K2_NOTE_TRACE"));
            EXPECT_EQ(c->GetMusicSetName(), "TLocationK_2");
            EXPECT_TRUE(Playing(g, *c, TLocationK::kLavaSound));
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// Continued in K2 after the cutscene: the lava plays again, the hum stays
// off while the lightning runs on (it has not ended).
TEST(TLocationKPendingSteps, TheLoopsFollowTheRestoredState) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationK* c = OpenChapter(g);
        ASSERT_NE(c, nullptr);
        c->mGoToK2();
        g.Frames(2);
        WaitOutCutscene(g);
        g.Seconds(1);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationK* c = ContinueChapter(g);
        ASSERT_NE(c, nullptr);
        g.Seconds(1);
        EXPECT_EQ(c->GetCurrentSubGame(), &c->GetK2());
        EXPECT_EQ(OnStack<Tesmi::Cutscene>(g), 0);
        EXPECT_TRUE(Playing(g, *c, TLocationK::kLavaSound));
        EXPECT_TRUE(Playing(g, *c, TLocationK::kCrystalsSound)) << "the lightning has not ended";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The fire shot hits after the wheels; a close at each of these times after
// the burn (the shot in flight, the explosion's steps, the 6-s wait, the
// hand-over's own transition, which keeps nothing of it) and a Continue: the
// chapter still hands over to chapter L, once. Continued after the capture's
// steps, the chapter hands over as soon as its saved game is read.
TEST(TLocationKPendingSteps, AGameClosedDuringTheCaptureStillHandsOver) {
    // -1: as soon as the hand-over's transition has begun.
    for (const float closeAt : {0.3f, 1.5f, 3.0f, 6.6f, -1.0f}) {
        SCOPED_TRACE(closeAt);
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationK* c = OpenChapter(g);
            ASSERT_NE(c, nullptr);
            CloseBubbles(g, *c);
            c->mGoToK3();
            g.Frames(2);
            WaitOutCutscene(g);
            CloseBubbles(g, *c);
            c->mK3WheelsGameWon();
            c->mGoToK2();
            g.Seconds(1);
            boost::shared_ptr<Tesmi::Item> fire = MakeItem(*c, TLocationK::kEssences[0]);
            ASSERT_EQ(c->mK2AltarUse(*c->GetK2Altar(), fire), Tesmi::eUseDone);
            if (closeAt > 0)
                g.Seconds(closeAt);
            for (int i = 0; closeAt < 0 && i < 900 && !c->IsHandOverStarted(); ++i) g.Frames(1);
            EXPECT_EQ(std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "push TLocationL"), 0);
            g.CloseWindow();
        });
        ASSERT_FALSE(game.HitFrameLimit());
        game.Run([](GameHarness& g) {
            const auto handedOver = [&g] {
                return std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "push TLocationL");
            };
            g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
            for (int i = 0; i < 900 && handedOver() == 0; ++i) {
                if (TLocationK* c = Chapter(g); c && c->IsSetUp() && c->IsReady() && !c->IsLoadPending())
                    EXPECT_TRUE(c->IsShotHit());
                g.Frames(1);
            }
            g.Seconds(2);
            EXPECT_EQ(handedOver(), 1);
            EXPECT_EQ(Chapter(g), nullptr);
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}
