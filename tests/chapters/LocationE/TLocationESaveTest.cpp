// Chapter E's part of the saved game and its hand-over: the fixed order of
// the block right after the set-up, games closed in E5 (with the list
// running, or with its start message up) and in E2 continued where they
// stood without the entry actions, a chapter D save left unread, and the
// hand-over through cutscene 4 to chapter F, which a close right after
// continues.
#include "ChapterEFixture.h"

#include "chapters/LocationD/TLocationD.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "scenegraph/SaveArchive.h"
#include "shell/NotebookInfo.h"
#include "shell/cScreen.h"
#include "shell/cScreensManager.h"
#include "support/chapters/ChapterFixture.h"
#include "support/ArchiveBytes.h"
#include "support/ClickAim.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

using namespace LocationETest;

namespace {

std::string Block(TLocationE& e) {
    return TestSupport::SavedBlock(e);
}

std::string Int(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Entries 1 to 28 as the table lays them out: the axe hint flag, then the
// chapter's objects, slot, gate pointers, the ten exits, the pedestal and the
// lianas, the two lists, the animals and the shelves, written in that order
// to an archive of their own.
std::string ExpectedObjectEntries(TLocationE& e) {
    return TestSupport::ArchiveBytes([&](Tesmi::SaveOArchive& out) {
        const bool axeHint = e.IsAxeHintShown();
        out << axeHint << e.GetFigure() << e.GetButtonSlot();
        for (const char* name : {"E1Table", "E1Footprints"}) out << Object(e.GetSub(1), name);
        for (int gate = 0; gate < 3; ++gate) out << e.GetGate(gate);
        for (const auto& pointer : e.GetGatePointers()) out << pointer;
        for (const auto& exit : e.GetExits()) out << exit;
        out << e.GetPedestal() << e.GetLianas();
        Tesmi::HiddenObjectsList::SaveShared(out, e.GetE5List());
        Tesmi::HiddenObjectsList::SaveShared(out, e.GetE4List());
        out << e.GetE4Items() << e.GetShelf(1) << e.GetShelf(2);
    });
}

}  // namespace

// Every entry byte by byte; a close and Continue reads the rest back.
TEST(TLocationE, SaveRightAfterSetUpHoldsTheValuesInTheirOrder) {
    GameHarness game;
    std::string saved;
    game.Run([&](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        saved = Block(*e);
        ASSERT_GT(saved.size(), 34u);
        EXPECT_EQ(saved[0], '\0') << "the axe hint not shown";
        const std::string flags = std::string("\1") + std::string(13, '\0');  // 29-42: lianas on the table
        const std::string gates(3, '\0');                                     // 43-45
        const std::string visited("\0\1\1\1\1", 5);                           // 46-50: E1 entered
        EXPECT_EQ(saved.substr(saved.size() - 34), flags + gates + visited + Int(0) + Int(5) + Int(0));
        // Entries 2 to 28, byte by byte, ahead of the flags.
        ASSERT_EQ(e->GetExits().size(), 10u);
        EXPECT_FALSE(e->GetExits()[9]);
        EXPECT_EQ(e->GetGatePointers().size(), 3u);
        for (const char* name : {"E1Table", "E1Footprints"}) EXPECT_TRUE(Object(e->GetSub(1), name)) << name;
        const std::string objects = ExpectedObjectEntries(*e);
        EXPECT_EQ(saved.size(), objects.size() + 34);
        EXPECT_TRUE(saved.compare(0, objects.size(), objects) == 0) << "entries 1 to 28 in the table's order";
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        const std::string read = Block(*e);
        ASSERT_GT(read.size(), 34u);
        EXPECT_EQ(read.substr(read.size() - 34), saved.substr(saved.size() - 34)) << "read back as written";
        EXPECT_FALSE(e->GetExits()[9]) << "the spare exit read back empty";
        EXPECT_EQ(Bar(*e), std::vector<std::string>{"Machete"});
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Closed in E5 with the list running, and with its start message still up:
// either way the game continues in E5 (the message, cut short, first shows
// again) with the list running.
TEST(TLocationE, GamesClosedInE5ContinueWithTheListRunning) {
    for (const bool messageUp : {false, true}) {
        SCOPED_TRACE(messageUp ? "start message up" : "list running");
        const auto shownText = [](TLocationE& e) {
            const auto& hint = e.GetMessageHint();
            return hint && hint->IsShowing() ? hint->GetText() : std::string();
        };
        std::string startText;
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationE* e = OpenChapter(g);
            ASSERT_NE(e, nullptr);
            CloseMessages(g, *e);
            Goto(g, *e, 5);
            ASSERT_TRUE(e->IsMessageShown());
            startText = shownText(*e);
            ASSERT_FALSE(startText.empty());
            if (!messageUp) CloseMessages(g, *e);
            EXPECT_EQ(e->GetE5List()->IsRunning(), !messageUp);
            g.CloseWindow();
        });
        ASSERT_FALSE(game.HitFrameLimit());
        game.Run([&](GameHarness& g) {
            TLocationE* e = ContinueChapter(g);
            ASSERT_NE(e, nullptr);
            g.Seconds(1);
            EXPECT_EQ(e->CurrentSubNumber(), 5);
            ASSERT_TRUE(e->GetE5List());
            if (messageUp) {
                // A start message the close cut short is not counted as seen:
                // it shows again, and the player closes it on its words.
                EXPECT_EQ(shownText(*e), startText) << "the start message cut short does not come again";
                bool shown = false;
                EXPECT_EQ(TestSupport::CloseTextOnItsWords(g, shown), "");
                EXPECT_TRUE(shown);
                g.Seconds(1);
            }
            EXPECT_TRUE(e->GetE5List()->IsRunning());
            EXPECT_FALSE(e->IsMessageShown()) << "the start message is not shown again";
            EXPECT_EQ(HudMode(g), 1);
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// A game closed while the HUD changes panels, within its 2 s: the change's
// last step (the list or the bar taking clicks again) is kept by the saved
// game and comes after a Continue.
TEST(TLocationE, AHudChangeCutShortByACloseEndsAfterContinue) {
    for (const bool list : {true, false}) {
        SCOPED_TRACE(list ? "E5 entered the first time" : "gate 1's pairs board won");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationE* e = OpenChapter(g);
            ASSERT_NE(e, nullptr);
            CloseMessages(g, *e);
            if (list)
                e->GotoSubScene(&e->GetSub(5));
            else
                e->mE1WinSliders(0);
            g.Seconds(0.5f);
            ASSERT_TRUE(g.Hud()->IsModeChanging());
            g.CloseWindow();
        });
        ASSERT_FALSE(game.HitFrameLimit());
        game.Run([&](GameHarness& g) {
            TLocationE* e = ContinueChapter(g);
            ASSERT_NE(e, nullptr);
            g.Seconds(3);
            CloseMessages(g, *e);
            if (list) {
                EXPECT_EQ(HudMode(g), 1);
                EXPECT_TRUE(e->GetE5List()->IsActive()) << "the list takes no click";
            } else {
                EXPECT_EQ(HudMode(g), 0);
                EXPECT_TRUE(e->GetInventory()->mActive) << "the bar is hidden";
            }
            g.CloseWindow();
        });
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

// Closed in E2: continued there without entering it again (no water
// started), with E2 visited and E3 not.
TEST(TLocationE, AGameClosedInE2ContinuesThereWithoutItsEntryActions) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        Goto(g, *e, 2);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->CurrentSubNumber(), 2);
        EXPECT_EQ(WaterStarts(g), 0);
        EXPECT_FALSE(e->IsNotVisited(2));
        EXPECT_TRUE(e->IsNotVisited(3));
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// Chapter D's saved game on disk: chapter E sets itself up afresh and sets nothing aside.
TEST(TLocationE, AChapterDSaveIsNotRead) {
    GameHarness game;
    TestSupport::LeaveSaveAt(game, Tesmi::TLocationD::kClassName);
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Bar(*e), std::vector<std::string>{"Machete"});
        EXPECT_EQ(e->CurrentSubNumber(), 1);
        for (const std::string& file : g.UserFiles()) EXPECT_EQ(file.find(".bad"), std::string::npos) << file;
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The hand-over started by the test: the note, cutscene 4, chapter F pushed
// and chapter E removed once each, the cutscene removed once; a close right
// after continues in chapter F, which reads nothing of E's.
TEST(TLocationE, HandOverPlaysCutscene4AndContinuesInChapterF) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        const std::size_t logStart = g.ScreenLog().size();
        e->ShowCutsceneOnEnd();
        for (int i = 0; i < 600 && !(g.TopScreen() && g.TopScreen()->GetClassName() == std::string("TLocationF")); ++i)
            g.Wait(0.1f);
        ASSERT_TRUE(g.TopScreen());
        EXPECT_EQ(g.TopScreen()->GetClassName(), std::string("TLocationF"));
        const std::vector<std::string> log(g.ScreenLog().begin() + static_cast<long>(logStart), g.ScreenLog().end());
        EXPECT_EQ(Count(log, "push Cutscene"), 1);
        EXPECT_EQ(Count(log, "remove Cutscene"), 1);
        EXPECT_EQ(Count(log, "push TLocationF"), 1);
        EXPECT_EQ(Count(log, "remove TLocationE"), 1);
        EXPECT_EQ(Chapter(g), nullptr);
        const auto* notebook = g.App().GetNotebookInfo();
        ASSERT_NE(notebook, nullptr);
        const auto& notes = notebook->GetNotes();
        EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [](const auto& note) { return note.mName == "CUTSCENE4_TEXT"; }),
                  1);
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([](GameHarness& g) {
        EXPECT_EQ(g.Profile()->msCurLocation, "TLocationF");
        g.ClickClip(Tesmi::TMenuScreen::kPlayClip);
        for (int i = 0; i < 300 && !(g.TopScreen() && g.TopScreen()->GetClassName() == std::string("TLocationF")); ++i)
            g.Frames(1);
        ASSERT_TRUE(g.TopScreen());
        EXPECT_EQ(g.TopScreen()->GetClassName(), std::string("TLocationF"));
        g.Seconds(1);
        EXPECT_EQ(Chapter(g), nullptr);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// What the hand-over does in what order, frame by frame: the note and
// cutscene 4 first; at the cutscene's end chapter E stops drawing (no
// sub-scene) and the cutscene goes, and only after the next update chapter F
// is pushed, then chapter E removed, in the same frame; the profile names
// chapter F from its set-up on, never before the push.
TEST(TLocationE, HandOverRunsCutsceneThenRemovalThenChapterFThenTheProfilesLocation) {
    GameHarness game;
    game.Run([](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        const std::size_t logStart = g.ScreenLog().size();
        e->ShowCutsceneOnEnd();
        const auto* notebook = g.App().GetNotebookInfo();
        ASSERT_NE(notebook, nullptr);
        const auto& notes = notebook->GetNotes();
        EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const auto& note) { return note.mName == "CUTSCENE4_TEXT"; }))
            << "the note comes with the cutscene";
        // The frame of each entry of the log, and of the first sub-scene-less and F-located frames.
        std::map<std::string, int> at;
        int noSubScene = -1, profileF = -1;
        std::size_t seen = logStart;
        for (int frame = 0; frame < 6000 && !at.count("remove TLocationE"); ++frame) {
            g.Frames(1);
            for (; seen < g.ScreenLog().size(); ++seen) at.emplace(g.ScreenLog()[seen], frame);
            if (noSubScene < 0 && Chapter(g) && !Chapter(g)->GetCurrentSubGame()) noSubScene = frame;
            if (profileF < 0 && g.Profile()->msCurLocation == "TLocationF") profileF = frame;
        }
        g.Frames(5);
        if (profileF < 0 && g.Profile()->msCurLocation == "TLocationF") profileF = 6000;
        for (const char* entry : {"push Cutscene", "remove Cutscene", "push TLocationF", "remove TLocationE"})
            ASSERT_TRUE(at.count(entry)) << entry;
        EXPECT_EQ(at["push Cutscene"], 0) << "pushed at once";
        ASSERT_GE(noSubScene, 0) << "chapter E keeps a sub-scene to the end";
        EXPECT_GT(noSubScene, at["push Cutscene"]);
        EXPECT_LE(at["remove Cutscene"], noSubScene + 1) << "the cutscene goes at once";
        EXPECT_GT(at["push TLocationF"], noSubScene) << "chapter F comes after the next update";
        EXPECT_EQ(at["push TLocationF"], at["remove TLocationE"]) << "together";
        std::vector<std::string> handOver;
        for (std::size_t i = logStart; i < g.ScreenLog().size(); ++i)
            if (g.ScreenLog()[i] == "push TLocationF" || g.ScreenLog()[i] == "remove TLocationE")
                handOver.push_back(g.ScreenLog()[i]);
        EXPECT_EQ(handOver, (std::vector<std::string>{"push TLocationF", "remove TLocationE"}))
            << "the removal asked first runs last";
        ASSERT_GE(profileF, 0) << "the profile names chapter F";
        EXPECT_GE(profileF, at["push TLocationF"]);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}

// The steps that happen once still happen once after a close and Continue:
// the axe's screen, and the footprints' points, whose hot spot is spent.
TEST(TLocationE, OnceOnlyStepsStayDoneAcrossACloseAndContinue) {
    GameHarness game;
    const auto axeScreenShows = [](GameHarness& g, TLocationE& e) {
        Goto(g, e, 4);
        CloseMessages(g, e);
        const auto screen = std::dynamic_pointer_cast<Tesmi::cFadingSceneScreen>(
            e.GetScreens() ? e.GetScreens()->FindScreen("MajorHint") : nullptr);
        boost::shared_ptr<Tesmi::Item> axe;
        EXPECT_TRUE(screen && e.GiveItemByNameOut(TLocationE::kAxe, axe));
        if (!screen || !axe) return false;
        EXPECT_TRUE(e.PickItem(axe.get()));
        g.Frames(2);
        const bool shown = screen->IsVisible() && screen->GetScene() == e.GetCriticalMoment(1);
        screen->SetVisible(false);
        screen->SetScene(boost::shared_ptr<Tesmi::Scene>());
        e.ReturnHeldItemToInventory();
        g.Seconds(1);
        return shown;
    };
    int points = 0;
    game.Run([&](GameHarness& g) {
        TLocationE* e = OpenChapter(g);
        ASSERT_NE(e, nullptr);
        CloseMessages(g, *e);
        EXPECT_TRUE(axeScreenShows(g, *e));
        Goto(g, *e, 1);
        const auto footprints = Object(e->GetSub(1), "E1Footprints");
        ASSERT_TRUE(footprints && footprints->mClickHandler);
        const int before = g.Profile()->miPoints;
        footprints->mClickHandler(*footprints);
        EXPECT_GT(g.Profile()->miPoints, before) << "the footprints' own click scores";
        CloseMessages(g, *e);
        points = g.Profile()->miPoints;
        g.CloseWindow();
    });
    ASSERT_FALSE(game.HitFrameLimit());
    game.Run([&](GameHarness& g) {
        TLocationE* e = ContinueChapter(g);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsFootprintsSeen());
        const auto footprints = Object(e->GetSub(1), "E1Footprints");
        ASSERT_TRUE(footprints);
        EXPECT_FALSE(footprints->mClickHandler) << "spent";
        g.ClickObject("E1Footprints");
        g.Seconds(1);
        EXPECT_EQ(g.Profile()->miPoints, points);
        EXPECT_FALSE(axeScreenShows(g, *e)) << "the axe's screen once";
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
