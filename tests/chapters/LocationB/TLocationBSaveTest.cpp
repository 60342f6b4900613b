// The chapter's part of the saved game: its entries read back in the
// table's order right after set-up, objects referred twice coming back as
// one, a save of another chapter not read, and saves taken in the trace
// tutorial and just after the sliding-block win that continue soundly.
#include "EntranceFixture.h"

#include <boost/archive/basic_archive.hpp>

#include <array>
#include <csignal>
#include <cstdint>
#include <sstream>


#include "game/TakeUseGamesBaseHints.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "profile/PlayerProfile.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "shell/TMenuWidget.h"
#include "support/ArchiveBytes.h"

using namespace EntranceTest;

namespace {

// The chapter's entries without the archive's header.
std::string SavedBytes(TLocationB& entrance) {
    return TestSupport::SavedBlock(entrance);
}

// The same fields written one by one in the order of the block's 28 rows.
std::string BBlockInItsRows(TLocationB& entrance) {
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& ar) {
        const std::array<bool, 4> firstTime = entrance.GetEyeFirstTimeFlags();  // blue, green, orange, white
        for (const bool& flag : firstTime) ar << flag;                                                     // 1-4
        ar << entrance.IsTraceRevealed() << entrance.IsHelpHintShown();                                    // 5, 6
        ar << entrance.GetMacroPointer();                                                                  // 7
        ar << entrance.GetLeftSnake() << entrance.GetRightSnake() << entrance.GetGateButton()
           << entrance.GetChildrenTrace();                                                                 // 8-11
        const boost::shared_ptr<Tesmi::TCommand> reserved;
        ar << reserved << reserved;                                                                        // 12, 13
        Tesmi::SaveCallback(ar, entrance.GetAfterTraceCallback());                                         // 14
        for (int eye : {TLocationB::kGreenEye, TLocationB::kBlueEye, TLocationB::kOrangeEye, TLocationB::kWhiteEye})
            ar << entrance.GetEyeSlot(eye);                                                                // 15-18
        ar << entrance.IsWallBroken() << entrance.IsHoDone();                                              // 19, 20
        const std::int32_t locked = entrance.GetCrystalsLocked(), inEyes = entrance.GetCrystalsInEyes();
        ar << locked << inEyes;                                                                            // 21, 22
        ar << entrance.AreSlidersSolved();                                                                 // 23
        ar << entrance.GetGatePointer();                                                                   // 24
        for (int eye : {TLocationB::kBlueEye, TLocationB::kOrangeEye, TLocationB::kWhiteEye})
            ar << entrance.GetCrystalHint(eye);                                                            // 25-27
        entrance.GetHoSubgame().Save(ar);                                                                  // 28
    });
}

// The snakes whole, the wall broken and crystals in three eyes, the white one
// holding the orange crystal: two locked, three filled.
void PlayToThreeCrystals(TLocationB& entrance) {
    CompleteSnakes(entrance);
    EXPECT_EQ(Use(entrance, "StoneLocker", "Rock"), Tesmi::eUseDone);
    PutCrystal(entrance, TLocationB::kBlueEye, "BlCrys");
    PutCrystal(entrance, TLocationB::kWhiteEye, "OrCrys");
}

// Continues the entrance closed at three crystals; null (a failure noted) when
// it does not come back, else checked to hold them as it did.
TLocationB* ContinueAtThreeCrystals(GameHarness& g, ChapterDriver& driver) {
    TLocationB* entrance = driver.Continue("TLocationB") ? WaitForEntrance(g) : nullptr;
    if (!entrance) {
        ADD_FAILURE() << "the entrance did not come back";
        return nullptr;
    }
    EXPECT_EQ(entrance->GetCrystalsLocked(), 2);
    EXPECT_EQ(entrance->GetCrystalsInEyes(), 3);
    EXPECT_TRUE(entrance->IsWallBroken());
    EXPECT_EQ(entrance->GetEyeFirstTimeFlags(), (std::array<bool, 4>{false, false, true, true}));
    return entrance;
}

}  // namespace

// The block holds its 28 rows in their order: right after the set-up; with
// the snakes whole, the wall broken and crystals in three eyes, one of them
// wrong (locked and filled counts that differ); read back; and with the
// hidden-object scene done and the sliding blocks not.
TEST(TLocationB, TheSavedBlockHoldsItsRowsInOrder) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        g.Profile()->SetBool("bHelpHintShowed", true);
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(SavedBytes(*entrance), BBlockInItsRows(*entrance)) << "right after the set-up";
        PlayToThreeCrystals(*entrance);
        ASSERT_EQ(entrance->GetCrystalsLocked(), 2);
        ASSERT_EQ(entrance->GetCrystalsInEyes(), 3);
        EXPECT_EQ(SavedBytes(*entrance), BBlockInItsRows(*entrance)) << "crystals in three eyes";
        g.Seconds(1);
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = ContinueAtThreeCrystals(g, driver);
        ASSERT_NE(entrance, nullptr);
        EXPECT_FALSE(entrance->IsHoDone());
        EXPECT_EQ(SavedBytes(*entrance), BBlockInItsRows(*entrance)) << "read back in the same order";
        // The wrong crystal out, the right ones in, the gate's search done.
        ASSERT_TRUE(entrance->GetEyeSlot(TLocationB::kWhiteEye)->TakeItem());
        PutCrystal(*entrance, TLocationB::kOrangeEye, "OrCrys");
        PutCrystal(*entrance, TLocationB::kWhiteEye, "WhCrys");
        ASSERT_EQ(entrance->GetCrystalsLocked(), 4);
        g.Seconds(4);
        ClickGate(*entrance);
        g.Seconds(2);
        entrance->mOnHoCompleted();
        g.Frames(2);
        ASSERT_TRUE(entrance->IsHoDone() && !entrance->AreSlidersSolved());
        EXPECT_EQ(SavedBytes(*entrance), BBlockInItsRows(*entrance)) << "the hidden-object scene done";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationB, SaveRightAfterSetUpHoldsThePartsValues) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        g.Profile()->SetBool("bHelpHintShowed", true);
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        // The six flags lead: blue, green, orange, white first time, trace, help.
        const std::string bytes = SavedBytes(*entrance);
        ASSERT_GE(bytes.size(), 6u);
        EXPECT_EQ(bytes.substr(0, 6), std::string("\1\0\1\1\0\1", 6));
        // Wall, search, locked and filled eyes (four-byte little-endian), sliding blocks.
        EXPECT_NE(bytes.find(std::string("\0\0\1\0\0\0\1\0\0\0\0", 11)), std::string::npos);
        entrance->SaveProgress();
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TLocationB"));
        TLocationB* entrance = WaitForEntrance(g);
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->GetEyeFirstTimeFlags(), (std::array<bool, 4>{true, false, true, true}));
        EXPECT_FALSE(entrance->IsTraceRevealed());
        EXPECT_TRUE(entrance->IsHelpHintShown());
        EXPECT_TRUE(entrance->GetMacroPointer());
        EXPECT_TRUE(entrance->GetGatePointer());
        for (const char* name : {"Snake_1", "Snake_2", "GateButt", "ChildrenTrace"}) EXPECT_TRUE(Object(*entrance, name));
        EXPECT_TRUE(entrance->GetAfterTraceCallback().empty());
        ASSERT_TRUE(entrance->GetEyeSlot(TLocationB::kGreenEye));
        EXPECT_EQ(entrance->GetEyeSlot(TLocationB::kGreenEye)->GetName(), "Eye_Green");
        for (int eye : {TLocationB::kBlueEye, TLocationB::kOrangeEye, TLocationB::kWhiteEye})
            EXPECT_FALSE(entrance->GetEyeSlot(eye)) << "empty until the snakes are whole";
        EXPECT_FALSE(entrance->IsWallBroken());
        EXPECT_FALSE(entrance->IsHoDone());
        EXPECT_EQ(entrance->GetCrystalsLocked(), 1);
        EXPECT_EQ(entrance->GetCrystalsInEyes(), 1);
        EXPECT_FALSE(entrance->AreSlidersSolved());
        const int ids[] = {2, 3, 4};
        for (int i = 0; i < 3; ++i) {
            const auto& hint = entrance->GetCrystalHint(i + 1);
            ASSERT_TRUE(hint);
            EXPECT_EQ(hint->mId, ids[i]);
            EXPECT_EQ(hint->mCount, 0);
        }
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationB, CloseAndContinueBringsTheEntranceBackAsItWas) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        g.Profile()->SetBool("bHelpHintShowed", true);
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        PlayToThreeCrystals(*entrance);
        // The same entries stand in the table's order with their new values:
        // blue first time cleared; wall broken, two locked, three filled.
        const std::string bytes = SavedBytes(*entrance);
        EXPECT_EQ(bytes.substr(0, 6), std::string("\0\0\1\1\0\1", 6));
        EXPECT_NE(bytes.find(std::string("\1\0\2\0\0\0\3\0\0\0\0", 11)), std::string::npos);
        g.Seconds(1);
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        TLocationB* entrance = ContinueAtThreeCrystals(g, driver);
        ASSERT_NE(entrance, nullptr);
        // Objects referred to from the members and the scene's lists come back as one.
        EXPECT_EQ(entrance->GetGateButton(), Object(*entrance, "GateButt"));
        EXPECT_EQ(entrance->GetLeftSnake(), Object(*entrance, "Snake_1"));
        bool listed = false;
        for (const auto& slot : entrance->GetEntrance().mItemSlots)
            listed = listed || slot == entrance->GetEyeSlot(TLocationB::kWhiteEye);
        EXPECT_TRUE(listed);
        ASSERT_TRUE(entrance->GetEyeSlot(TLocationB::kWhiteEye)->GetItem());
        EXPECT_EQ(entrance->GetEyeSlot(TLocationB::kWhiteEye)->GetItem()->GetName(), "OrCrys");
        EXPECT_EQ(entrance->GetCrystalHint(TLocationB::kOrangeEye)->mCount, 9999);
        // The loaded handlers work on the live screen.
        PutCrystal(*entrance, TLocationB::kOrangeEye, "OrCrys");
        EXPECT_EQ(entrance->GetCrystalsLocked(), 3);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationB, SaveOfAnotherChapterIsNotRead) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        // Chapter A on top and set up: the close saves it.
        ASSERT_TRUE(driver.NewGame(""));
        ASSERT_TRUE(driver.WaitForTopScreen("TLocationA"));
        g.Wait(3);
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.ContinueAt("TLocationB"));
        TLocationB* entrance = WaitForEntrance(g);
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->GetCrystalsLocked(), 1) << "a fresh entrance";
        EXPECT_TRUE(entrance->GetEyeSlot(TLocationB::kGreenEye));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// A game closed in the trace tutorial keeps the tutorial's continuation (the
// harness fails a run whose save writes a callback empty): continued, the
// tutorial ends as after the notebook's click and leads on by itself.
TEST(TLocationB, SaveInTheTraceTutorialKeepsItsContinuationAndLeadsOn) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        g.Profile()->SetBool("bHelpHintShowed", true);
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        LockAllEyes(*entrance);
        g.Seconds(4);
        entrance->gateclick(*entrance->GetGateButton());
        g.Seconds(2);
        entrance->mOnHoCompleted();
        g.Seconds(4.2f);
        entrance->gateclick(*entrance->GetGateButton());
        g.Seconds(2);
        ASSERT_TRUE(entrance->GetSliders());
        entrance->GetSliders()->Skip();
        g.Wait(6);
        entrance->gateclick(*entrance->GetGateButton());
        ASSERT_TRUE(entrance->IsTraceRevealed());
        ASSERT_FALSE(entrance->GetAfterTraceCallback().empty());
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TLocationB"));
        TLocationB* entrance = WaitForEntrance(g);
        ASSERT_NE(entrance, nullptr);
        EXPECT_TRUE(entrance->IsTraceRevealed());
        EXPECT_FALSE(entrance->GetAfterTraceCallback().empty()) << "the continuation was kept";
        EXPECT_TRUE(HudTraceButtonsEnabled(*entrance)) << "nothing of the tutorial stays half-done";
        EXPECT_TRUE(MacroEnabled(*entrance));
        EXPECT_EQ(entrance->GetGateButton()->mContext, "B_ENTER");
        for (int i = 0; i < 600 && !entrance->IsHandOverStarted(); ++i) g.Frames(1);
        EXPECT_TRUE(entrance->IsHandOverStarted()) << "the tutorial's end leads on";
        EXPECT_TRUE(entrance->GetAfterTraceCallback().empty()) << "used up";
        g.Seconds(0.5f);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationB, SaveJustAfterTheSlidingBlockWinStillOpensTheGate) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        g.Profile()->SetBool("bHelpHintShowed", true);
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        WinTheSlidingBlocks(g, *entrance);
        ASSERT_TRUE(entrance->AreSlidersSolved());
        EXPECT_FALSE(MacroEnabled(*entrance)) << "the gate opens a second later";
        entrance->SaveProgress();
        driver.Close();
    });
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TLocationB"));
        TLocationB* entrance = WaitForEntrance(g);
        ASSERT_NE(entrance, nullptr);
        EXPECT_TRUE(entrance->AreSlidersSolved());
        EXPECT_TRUE(MacroEnabled(*entrance));
        EXPECT_EQ(entrance->GetGateButton()->mContext, "B_ENTER");
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(TLocationB, RestartRebuildsTheGateStagesItRecords) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        g.Profile()->SetBool("bHelpHintShowed", true);
        TLocationB* entrance = OpenEntrance(g, driver);
        ASSERT_NE(entrance, nullptr);
        WinTheSlidingBlocks(g, *entrance);
        g.Seconds(6);
        const auto gate = entrance->GetEntrance().mScene->FindClip("_root.Gate")->GetTranslation();
        const auto lock = entrance->GetEntrance().mScene->FindClip("_root.sliders")->GetTranslation();
        entrance->RestartFromButton();
        g.Seconds(2);
        entrance = WaitForEntrance(g);
        ASSERT_NE(entrance, nullptr);
        EXPECT_TRUE(entrance->IsHoDone());
        EXPECT_TRUE(entrance->AreSlidersSolved());
        EXPECT_EQ(entrance->GetCrystalsLocked(), 1) << "the eyes start again";
        const auto gateNow = entrance->GetEntrance().mScene->FindClip("_root.Gate")->GetTranslation();
        const auto lockNow = entrance->GetEntrance().mScene->FindClip("_root.sliders")->GetTranslation();
        EXPECT_NEAR(gateNow.y, gate.y, 0.01f) << "raised once";
        EXPECT_NEAR(lockNow.y, lock.y, 0.01f);
        EXPECT_TRUE(MacroEnabled(*entrance));
        EXPECT_FALSE(entrance->GetGatePointer()->IsActive());
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// SIGTERM or SIGINT mid-chapter closes the game as a confirmed close of the
// window does, within a second: the chapter and the profile are saved, and
// Continue brings the entrance back as it was.
TEST(TLocationB, StopSignalMidChapterSavesAndContinues) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        GameHarness game;
        ChapterDriver driver(game);
        int inEyes = 0;
        driver.Run([&](GameHarness& g) {
            g.Profile()->SetBool("bHelpHintShowed", true);
            TLocationB* entrance = OpenEntrance(g, driver);
            ASSERT_NE(entrance, nullptr);
            CompleteSnakes(*entrance);
            PutCrystal(*entrance, TLocationB::kBlueEye, "BlCrys");
            g.Seconds(1);
            inEyes = entrance->GetCrystalsInEyes();
            ASSERT_GT(inEyes, 0);
            // A value only the profile's own save writes.
            g.Profile()->SetBool("StopSignalProbe", true);
            ASSERT_EQ(std::raise(signal), 0);
            int frames = 0;
            for (; frames < 62 && !g.App().IsQuitting(); ++frames) g.Frames(1);
            EXPECT_TRUE(g.App().IsQuitting()) << "still running a second after the signal";
        });
        if (HasFailure()) return;
        driver.Run([&](GameHarness& g) {
            EXPECT_TRUE(g.Profile()->GetBool("StopSignalProbe", false)) << "the profile was not saved";
            ASSERT_TRUE(driver.Continue("TLocationB"));
            TLocationB* entrance = WaitForEntrance(g);
            ASSERT_NE(entrance, nullptr);
            EXPECT_EQ(entrance->GetCrystalsInEyes(), inEyes);
            driver.Close();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}
