// Chapter E's part of the saved game and its hand-over: the fixed order of
// the block right after the set-up, games closed in E5 (with the list
// running, or with its start message up) and in E2 continued where they
// stood without the entry actions, a chapter D save left unread, and the
// hand-over through cutscene 4 to chapter F, which a close right after
// continues.
#include "ChapterEFixture.h"

#include "chapters/LocationD/TLocationD.h"
#include "scenegraph/SaveArchive.h"
#include "shell/NotebookInfo.h"
#include "support/chapters/ChapterFixture.h"

#include <boost/archive/basic_archive.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>

using namespace LocationETest;

namespace {

std::string Block(TLocationE& e) {
    std::stringstream bytes;
    {
        Tesmi::SaveOArchive out(bytes, boost::archive::no_header);
        e.SaveState(out);
    }
    return bytes.str();
}

std::string Int(std::int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

long Count(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

}  // namespace

// Entry 1 and entries 29 to 53 byte by byte; a close and Continue reads the rest back.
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
// either way the game continues in E5 with the list running.
TEST(TLocationE, GamesClosedInE5ContinueWithTheListRunning) {
    for (const bool messageUp : {false, true}) {
        SCOPED_TRACE(messageUp ? "start message up" : "list running");
        GameHarness game;
        game.Run([&](GameHarness& g) {
            TLocationE* e = OpenChapter(g);
            ASSERT_NE(e, nullptr);
            CloseMessages(g, *e);
            Goto(g, *e, 5);
            ASSERT_TRUE(e->IsMessageShown());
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
            EXPECT_TRUE(e->GetE5List()->IsRunning());
            EXPECT_FALSE(e->IsMessageShown()) << "the start message is not shown again";
            EXPECT_EQ(HudMode(g), 1);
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
