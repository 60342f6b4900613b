// The whole game from New game to the credits in one program run, drawing
// nothing: chapters A to L played by their chain rows' stages, each handing
// over to the next in one process, and cutscene 10 and the credits leaving
// the main menu on top with the profile reset for a new game. The trophies
// after the credits and a second New game on the same profile are checked
// here too, as only the whole game reaches them with everything it earned.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chapters/LocationL/TLocationL.h"
#include "chapters/MemoBoard/TMemoBoard.h"
#include "game/GamesBase.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "graphics/widgets/WidgetManager.h"
#include "game/TakeUseGamesBase.h"
#include "profile/PlayerProfile.h"
#include "profile/TrophyBase.h"
#include "profile/TrophyCatalogue.h"
#include "core/StringUtils.h"
#include "graphics/Graphics.h"
#include "shell/GameApp.h"
#include "shell/TMenuScreen.h"
#include "shell/TMenuWidget.h"
#include "shell/TTrophyRoom.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/TestSupport.h"
#include "support/chapters/ChapterChain.h"
#include "support/chapters/ChapterRows.h"

namespace {

using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;
using TestSupport::GameHarness;

bool Finished(const Tesmi::Trophy& trophy) {
    const auto* base = dynamic_cast<const Tesmi::TrophyBase*>(&trophy);
    return base && base->IsFinished();
}

// The profile's finished trophies, one row each, in the profile's order.
std::vector<std::string> FinishedRows(const GameHarness& g) {
    std::vector<std::string> rows;
    if (const auto profile = g.Profile())
        for (const auto& trophy : profile->mTrophies)
            if (Finished(*trophy)) rows.push_back(TestSupport::TrophyRow(*trophy));
    return rows;
}

// What a stopped walk found on screen: the top screen, the item held, a
// trophy's pop-up and the trophies waiting to be announced.
std::string Scene(GameHarness& g) {
    std::string text = "top ";
    text += g.TopScreen() ? g.TopScreen()->GetClassName() : "none";
    if (auto* top = dynamic_cast<Tesmi::TakeUseGamesBase*>(g.TopScreen()))
        text += std::string(", held ") + (top->GetHeldItem() ? top->GetHeldItem()->GetName() : "nothing");
    if (auto* top = dynamic_cast<Tesmi::TakeUseGamesBase*>(g.TopScreen()))
        if (const auto& bar = top->GetInventory()) {
            text += std::string(", bar ") + (bar->mActive ? "active" : "inactive") + ":";
            for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
                for (const auto& item : bar->GetGroup(stack).mItems)
                    if (item) text += " " + item->GetName() + (item->GetButton() ? "" : "(no button)");
        }
    if (Tesmi::GamesBase* top = g.TopScreen()) {
        text += top->IsDescriptionShown() ? ", the description \"" + g.DescriptionText() + "\"" : "";
        text += top->IsMessageShown() ? ", the message \"" + g.MessageText() + "\"" : "";
    }
    if (const auto& manager = g.App().GetWidgetManager())
        text += manager->mMouseRestricted ? ", the mouse restricted" : "";
    if (Tesmi::TMenuWidget* hud = g.Hud()) {
        text += hud->IsTrophyPopupShown() ? ", a trophy pop-up" : "";
        text += hud->AreButtonsHidden() ? ", the HUD's buttons hidden" : "";
    }
    text += ", trophies queued " + std::to_string(Tesmi::GamesBase::GetTrophyQueue().size());
    return text;
}

// The stack after a hand-over: the main menu under the new chapter, nothing else.
void ExpectMenuAndChapterOnly(GameHarness& g, const std::string& chapter) {
    const auto& stack = g.App().GetScreenStack();
    ASSERT_EQ(stack.size(), 2u) << "after the hand-over to " << chapter;
    EXPECT_NE(dynamic_cast<Tesmi::TMenuScreen*>(stack[0].get()), nullptr);
    const auto* screen = dynamic_cast<Tesmi::GamesBase*>(stack[1].get());
    EXPECT_TRUE(screen && screen->GetClassName() == chapter) << "after the hand-over to " << chapter;
}

// After the credits: the trophies finished before the game's last stage
// (`beforeTheEnd`, their rows) keep their rows, any finished by it stays finished, and every other is open
// with a zero counter, in id order after the finished ones.
void ExpectFinalTrophies(GameHarness& g, const std::vector<std::string>& beforeTheEnd) {
    const auto profile = g.Profile();
    ASSERT_TRUE(profile);
    const auto& trophies = profile->mTrophies;
    ASSERT_EQ(trophies.size(), std::size_t(Tesmi::kTrophyCount));
    std::size_t finished = 0;
    while (finished < trophies.size() && Finished(*trophies[finished])) ++finished;
    for (std::size_t i = finished; i < trophies.size(); ++i) {
        const auto* base = dynamic_cast<const Tesmi::TrophyBase*>(trophies[i].get());
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(base->IsOpen()) << TestSupport::TrophyRow(*base) << " follows the finished ones";
        EXPECT_EQ(TestSupport::TrophyCounter(*base), 0) << TestSupport::TrophyRow(*base);
        if (i > finished) {
            EXPECT_LT(trophies[i - 1]->GetId(), base->GetId()) << "the open ones in id order";
        }
    }
    const std::vector<std::string> after = FinishedRows(g);
    EXPECT_EQ(after.size(), finished);
    for (const std::string& row : beforeTheEnd)
        EXPECT_NE(std::find(after.begin(), after.end(), row), after.end())
            << "the finished trophy " << row << " is kept as it was";
    EXPECT_GT(finished, 0u) << "the whole game finishes trophies";
}

// What the trophy room draws of its rows: each name line and where a row's
// sign is drawn.
class RowReader : public Tesmi::Graphics {
public:
    struct Text {
        float x, y;
        std::wstring text;
    };
    void DrawString(const std::wstring& text, float x, float y, int, const Tesmi::TesmiTransform2D*) override {
        texts.push_back({x, y, text});
    }
    void DrawImageParams(Tesmi::Image* image, float x, float y, const Tesmi::ImageDrawParams*) override {
        images.push_back({x, y, image});
    }
    struct Picture {
        float x, y;
        Tesmi::Image* image;
    };
    std::vector<Text> texts;
    std::vector<Picture> images;
};

// The rows the room's list shows, the list moved by its slider from the top
// to the end, in their order: the name line and whether the row carries a
// sign (finished or failed) at its place. Rows are 150 apart; the name line
// lies 90 below a row's top, the sign 120.
std::vector<std::string> ListedRows(Tesmi::TTrophyRoom& room) {
    std::map<int, std::string> rows;
    constexpr int kSteps = 50;
    for (int step = 0; step <= kSteps; ++step) {
        const double position = static_cast<double>(step) / kSteps;
        room.SliderValueChanged(Tesmi::TTrophyRoom::kSliderId, position, position * 100);
        RowReader g;
        room.Draw(g);
        const int top = room.GetListTop();
        for (const RowReader::Text& text : g.texts) {
            const int offset = static_cast<int>(text.y) - top - 90;
            if (text.x != 285 || offset < 0 || offset % 150 != 0) continue;
            const int row = offset / 150;
            bool sign = false;
            for (const RowReader::Picture& picture : g.images)
                sign = sign || (picture.x == 228 && static_cast<int>(picture.y) == top + row * 150 + 130);
            rows[row] = Tesmi::WStringToString(text.text) + (sign ? " (signed)" : "");
        }
    }
    room.SliderValueChanged(Tesmi::TTrophyRoom::kSliderId, 0, 0);
    std::vector<std::string> listed;
    for (const auto& [row, text] : rows) listed.push_back(std::to_string(row) + " " + text);
    return listed;
}

// The profile's trophies as the room should list them: in the profile's
// order, each name line opening with the trophy's name, the finished ones signed.
std::vector<std::string> ExpectedRows(const GameHarness& g) {
    std::vector<std::string> rows;
    const auto profile = g.Profile();
    for (std::size_t i = 0; profile && i < profile->mTrophies.size(); ++i) {
        const auto* base = dynamic_cast<const Tesmi::TrophyBase*>(profile->mTrophies[i].get());
        if (!base) continue;
        rows.push_back(std::to_string(i) + " " + Tesmi::WStringToString(base->GetName()) +
                       (base->IsFinished() || base->IsFailed() ? " (signed)" : ""));
    }
    return rows;
}

// The trophy room, opened from the main menu by its button, comes over the
// menu and lists the profile's trophies in their order, the finished ones
// marked; Escape closes it.
void VisitTrophyRoom(GameHarness& g) {
    // The menu's panels slide in before its buttons take clicks.
    g.Wait(2);
    g.ClickClip(Tesmi::TMenuScreen::kTrophiesClip);
    // The in-game loading screen covers the room until its group is in.
    for (int i = 0; i < 100 && (g.Menu() || !g.App().GetTopGameScreen()); ++i) g.Frames(1);
    ASSERT_NE(g.App().GetTopGameScreen(), nullptr);
    ASSERT_EQ(g.App().GetTopGameScreen()->GetClassName(), std::string("TTrophyRoom"));
    g.Wait(1);
    auto* room = dynamic_cast<Tesmi::TTrophyRoom*>(g.App().GetTopGameScreen());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->IsListView());
    const std::vector<std::string> expected = ExpectedRows(g);
    EXPECT_EQ(expected.size(), std::size_t(Tesmi::kTrophyCount));
    const std::vector<std::string> listed = ListedRows(*room);
    ASSERT_EQ(listed.size(), expected.size()) << ::testing::PrintToString(listed);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // A progress trophy's line goes on with its count after the name.
        const std::string name = expected[i].substr(0, expected[i].find(" (signed)"));
        const bool signedRow = expected[i].size() != name.size();
        EXPECT_EQ(listed[i].rfind(name, 0), 0u) << listed[i] << " where " << expected[i] << " belongs";
        EXPECT_EQ(listed[i].size() >= 9 && listed[i].compare(listed[i].size() - 9, 9, " (signed)") == 0, signedRow)
            << listed[i] << " where " << expected[i] << " belongs";
    }
    g.PressKey(0x1B);  // Escape
    for (int i = 0; i < 100 && !g.Menu(); ++i) g.LongFrame();
    ASSERT_NE(g.Menu(), nullptr) << "the trophy room gives the menu back";
}

// The whole game played from New game to the credits, then a second New
// game begun on the same profile and the game closed.
TEST(ChainedWalkthrough, NewGameToTheCreditsInOneRun) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::AnyChapterSavedFields);
    std::vector<std::string> beforeTheEnd, finishedAtTheEnd;
    ChapterDigest end;
    driver.Run([&](GameHarness& g) {
        // A player who has been through the memory board's tutorial before.
        Tesmi::GamesBase::AddCompletedGame(Tesmi::TMemoBoard::kCompletedGame);
        ASSERT_TRUE(driver.NewGame(""));
        Tesmi::GamesBase::AddCompletedGame(Tesmi::TMemoBoard::kCompletedGame);
        // Where the log of shown texts stood as the chapter before began: a
        // chapter's start text shows as the chapter before hands over.
        std::size_t shownBefore = 0;
        for (const std::string& location : TestSupport::ChapterOrder()) {
            SCOPED_TRACE(location);
            const TestSupport::ChapterRow chapter = TestSupport::ChapterRowOf(location);
            EXPECT_EQ(g.Profile()->msCurLocation, location);
            chapter.seen();
            const std::size_t shownAtStart = driver.ShownTextIds().size();
            const std::size_t last =
                chapter.next.empty() ? TestSupport::StageIndex(chapter.stages, "the end") : chapter.stages.size();
            ASSERT_TRUE(driver.PlayStages(chapter.stages, 0, last)) << Scene(g);
            // The log heard the texts the chapter showed.
            TestSupport::ExpectChapterTextsLogged(driver, location, shownBefore);
            shownBefore = shownAtStart;
            if (chapter.next.empty()) {
                // Chapter L records among the profile's named values that its
                // opening cutscene was shown.
                const auto& values = g.Profile()->m_Vars;
                const auto seen = values.find(Tesmi::TLocationL::kCutsceneSeenKey);
                EXPECT_TRUE(seen != values.end() && seen->second == L"1") << "cutscene 9 recorded as seen";
                beforeTheEnd = FinishedRows(g);
                ASSERT_TRUE(driver.PlayStages(chapter.stages, last, chapter.stages.size()));
                break;
            }
            ASSERT_TRUE(driver.WaitForTopScreen(chapter.next));
            EXPECT_EQ(g.Profile()->msCurLocation, chapter.next);
            ExpectMenuAndChapterOnly(g, chapter.next);
        }
        for (int i = 0; i < 100 && !g.Menu(); ++i) g.LongFrame();
        ASSERT_NE(g.Menu(), nullptr) << "the main menu is on top after the credits";
        EXPECT_EQ(g.Profile()->msCurLocation, "");
        EXPECT_EQ(g.Profile()->m_Vars.count(Tesmi::TLocationL::kCutsceneSeenKey), 0u)
            << "the end clears the game's named values";
        ExpectFinalTrophies(g, beforeTheEnd);
        VisitTrophyRoom(g);
        end = TestSupport::DigestBeyondSpeed(driver, g);
        finishedAtTheEnd = FinishedRows(g);

        // A second New game on the same profile: Play starts it with
        // cutscene 1, a notebook of chapter A's notes alone, cutscene 10 not
        // seen, and the finished trophies kept.
        const long cutscenes = std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "push Cutscene");
        ASSERT_TRUE(driver.Continue(""));
        EXPECT_EQ(std::count(g.ScreenLog().begin(), g.ScreenLog().end(), "push Cutscene"), cutscenes + 1)
            << "cutscene 1 comes";
        EXPECT_EQ(g.Profile()->msCurLocation, "TLocationA");
        for (const std::string& note : driver.Digest().notes)
            EXPECT_EQ(note.rfind("A_", 0), 0u) << "a note of the game before: " << note;
        EXPECT_EQ(g.Profile()->m_Vars.count(Tesmi::TLocationL::kCutsceneSeenKey), 0u)
            << "cutscene 9 not seen in the new game";
        EXPECT_EQ(FinishedRows(g), finishedAtTheEnd);
        driver.Close();
    });
    EXPECT_FALSE(game.HitFrameLimit());
    EXPECT_EQ(end.location, "");
    // Every cutscene pushed was removed, once (the second game's cutscene 1 by the close).
    const auto& log = game.ScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push Cutscene"), std::count(log.begin(), log.end(), "remove Cutscene"))
        << end.Text();
}

}  // namespace
