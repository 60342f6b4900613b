// The notebook over the real program, opened from the room's HUD: where it
// opens, its pages with their texts, arrows and sketch, the bookmarks, the
// map's icons and glow, the tutorial once per profile, and leaving once with
// the cursor and the HUD given back.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "animation/TFaderInf.h"
#include "core/CursorType.h"
#include "game/GamesBase.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TRenderableString.h"
#include "graphics/widgets/ButtonEx.h"
#include "shell/DemoRoomScreen.h"
#include "shell/NotebookInfo.h"
#include "shell/NotebookScreen.h"
#include "shell/TMenuWidget.h"
#include "shell/NotebookFixture.h"

namespace {

using namespace NotebookTest;
using Tesmi::NotebookInfo;
using Tesmi::NotebookScreen;
using TestSupport::GameHarness;

long Count(const GameHarness& g, const std::string& line)
{
    return std::count(g.ScreenLog().begin(), g.ScreenLog().end(), line);
}

bool ArrowActive(const boost::shared_ptr<Tesmi::ActiveObject>& arrow)
{
    return arrow && arrow->mActive;
}

float Fade(NotebookScreen& notebook, const std::string& imagePath)
{
    const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(notebook.GetNotebookScene(), imagePath);
    return image ? image->GetFader()->GetFade() : -1.0f;
}

bool GlowRuns(NotebookScreen& notebook, const std::string& chapter)
{
    const auto glow =
        Tesmi::FindSceneObject<Tesmi::TFaderInf>(notebook.GetNotebookScene(), "_root.MAP_" + chapter + "_GLOW");
    return glow && glow->IsRunning();
}

Tesmi::TesmiVector2 ClipAt(NotebookScreen& notebook, const std::string& path)
{
    const boost::shared_ptr<Tesmi::Clip> clip = notebook.GetNotebookScene()->FindClip(path);
    return clip ? clip->GetTranslationAbsolute() : Tesmi::TesmiVector2(-1, -1);
}

// Closes the tutorial texts one by one until the profile records it.
void FinishTutorial(GameHarness& g, NotebookScreen& notebook)
{
    for (int i = 0; i < 6 && !Tesmi::GamesBase::IsGameCompleted(NotebookScreen::kTutorialEntry); ++i) {
        g.ClickAt(512, 384);
        g.Seconds(1);
    }
    EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted(NotebookScreen::kTutorialEntry));
    EXPECT_EQ(Description(notebook), "");
}

// A fresh profile: chapter 1 on the Notes tab with the empty page and no
// arrows; the tutorial shows its first text; the two exits clicked within
// the transition leave once, the cursor and the HUD given back.
TEST(NotebookScreen, WithoutNotesItOpensOnTheEmptyPageAndLeavesOnce)
{
    GameHarness game;
    const int code = game.Run([](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.App().SetCursorType(Tesmi::CURSOR_HAND);
        NotebookScreen* notebook = OpenNotebook(g);
        ASSERT_NE(notebook, nullptr);
        g.Seconds(1);
        EXPECT_EQ(notebook->GetChapter(), "1");
        EXPECT_FALSE(notebook->IsLettersMode());
        EXPECT_EQ(notebook->GetPageText(), Text(g, "NOTE_EMPTY_PAGE"));
        EXPECT_EQ(notebook->GetPageNumber(), L" ");
        EXPECT_FALSE(ArrowActive(notebook->GetLeftArrow()));
        EXPECT_FALSE(ArrowActive(notebook->GetRightArrow()));
        EXPECT_EQ(Fade(*notebook, "_root.ArrowLeft.ArrowClip.image"), 0.0f);
        EXPECT_EQ(Fade(*notebook, "_root.ArrowRight.ArrowClip.image"), 0.0f);
        const TextRecorder drawn = DrawnTexts(*notebook);
        EXPECT_TRUE(drawn.Drew(Text(g, "NOTE_EMPTY_PAGE"))) << testing::PrintToString(drawn.texts);
        EXPECT_TRUE(drawn.Drew(Text(g, "NOTE_CHAPTER_NAME_1")));
        EXPECT_TRUE(drawn.Drew(Text(g, "NOTE_LETTERS")));
        EXPECT_EQ(Description(*notebook), "TUT_HINT_1");
        EXPECT_EQ(g.App().GetCursorType(), Tesmi::CURSOR_POINTER);
        EXPECT_EQ(notebook->GetSavedCursor(), Tesmi::CURSOR_HAND);
        auto* hud = dynamic_cast<Tesmi::TMenuWidget*>(notebook->GetHud().get());
        ASSERT_NE(hud, nullptr);
        EXPECT_TRUE(hud->IsNotebookButtonDisabled());
        EXPECT_FALSE(hud->IsMenuAllowed());

        // The room's map icon "A" is the only one: the room discovered it.
        ASSERT_EQ(notebook->GetMapIcons().size(), 1u);
        EXPECT_EQ(notebook->GetMapIcons()[0]->GetName(), "ICON_A");
        EXPECT_TRUE(GlowRuns(*notebook, "1"));

        notebook->OnExitClick();
        notebook->OnExitClick();
        notebook->Leave();
        g.Seconds(2);
        EXPECT_EQ(Count(g, "remove NotebookScreen"), 1);
        ASSERT_NE(g.Room(), nullptr) << testing::PrintToString(g.ScreenLog());
        EXPECT_FALSE(g.Hud()->IsLocked());
        EXPECT_EQ(g.App().GetCursorType(), Tesmi::CURSOR_HAND);

        // The room stands for place A; its alcove is B.
        g.ClickObject("Alcove");
        g.Seconds(1);
        EXPECT_EQ(g.App().GetNotebookInfo()->GetDiscoveredLocations(), (std::vector<std::string>{"A", "B"}));
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Notes in two chapters: the notebook opens on the last one's chapter, tab
// and page; the map jumps to a chapter's last page; pages turn with their
// sound and sketch; the tabs start at page 0; the bookmarks lift once.
TEST(NotebookScreen, PagesTabsAndTheMapFollowTheNotes)
{
    GameHarness game;
    const int code = game.Run([](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        NotebookInfo* info = g.App().GetNotebookInfo();
        info->AddNote(NotebookInfo::kLetter, "A", "L1", L"First letter");
        info->AddNote(NotebookInfo::kTrace, "A", "T1", L"A trace");
        info->AddNote(NotebookInfo::kObservation, "B", "Painting", L"An observation");
        info->AddNote(NotebookInfo::kLetter, "A", "L2", L"Second letter");
        info->AddNote(NotebookInfo::kTrace, "C", "T2", L"The village trace");
        info->DiscoverLocation("B");
        info->DiscoverLocation("C");
        Tesmi::GamesBase::AddCompletedGame(NotebookScreen::kTutorialEntry);

        NotebookScreen* notebook = OpenNotebook(g);
        ASSERT_NE(notebook, nullptr);
        g.Seconds(1);
        EXPECT_EQ(Description(*notebook), "") << "a profile that saw the tutorial never sees it again";
        // The last note: chapter 2, Notes tab, its only page.
        EXPECT_EQ(notebook->GetChapter(), "2");
        EXPECT_FALSE(notebook->IsLettersMode());
        EXPECT_EQ(notebook->GetPageText(), L"The village trace");
        EXPECT_EQ(notebook->GetPageNumber(), L"1/1");
        EXPECT_FALSE(ArrowActive(notebook->GetLeftArrow()));
        EXPECT_FALSE(ArrowActive(notebook->GetRightArrow()));
        EXPECT_TRUE(DrawnTexts(*notebook).Drew(L"The village trace"));
        EXPECT_TRUE(GlowRuns(*notebook, "2"));
        ASSERT_EQ(notebook->GetMapIcons().size(), 3u) << "A, B and C";

        // The map: chapter 1 opens at its last Notes page, the painting's, with its sketch.
        g.ClickObject("ICON_A");
        g.Seconds(1);
        EXPECT_EQ(notebook->GetChapter(), "1");
        EXPECT_FALSE(notebook->IsLettersMode());
        EXPECT_EQ(notebook->GetPage(), 1);
        EXPECT_EQ(notebook->GetPageText(), L"An observation");
        EXPECT_EQ(notebook->GetPageNumber(), L"2/2");
        EXPECT_TRUE(ArrowActive(notebook->GetLeftArrow()));
        EXPECT_FALSE(ArrowActive(notebook->GetRightArrow()));
        EXPECT_EQ(Fade(*notebook, "_root.ArrowLeft.ArrowClip.image"), 1.0f);
        EXPECT_EQ(Fade(*notebook, "_root.ArrowRight.ArrowClip.image"), 0.0f);
        EXPECT_EQ(Fade(*notebook, "_root.Sketch.image"), 1.0f) << "the painting's sketch";
        EXPECT_TRUE(GlowRuns(*notebook, "1"));
        const TextRecorder drawn = DrawnTexts(*notebook);
        EXPECT_TRUE(drawn.Drew(L"An observation"));
        EXPECT_TRUE(drawn.Drew(Text(g, "NOTE_CHAPTER_NAME_1")));
        EXPECT_TRUE(drawn.Drew(L"2/2"));

        // An icon of the current chapter changes nothing; the right arrow on the last page neither.
        const long pageSounds = g.SoundCount(NotebookScreen::kPageSound);
        g.ClickObject("ICON_B");
        notebook->NextPage();
        g.Seconds(1);
        EXPECT_EQ(notebook->GetPage(), 1);
        EXPECT_EQ(g.SoundCount(NotebookScreen::kPageSound), pageSounds);

        // A page without sketch after one with: the sketch stays faded out.
        notebook->PreviousPage();
        g.Seconds(1);
        EXPECT_EQ(notebook->GetPageText(), L"A trace");
        EXPECT_EQ(g.SoundCount(NotebookScreen::kPageSound), pageSounds + 1);
        EXPECT_EQ(Fade(*notebook, "_root.Sketch.image"), 0.0f);
        EXPECT_FALSE(ArrowActive(notebook->GetLeftArrow()));
        EXPECT_TRUE(ArrowActive(notebook->GetRightArrow()));

        // Two quick turns end on the second page's texts.
        notebook->NextPage();
        g.Frames(2);
        notebook->PreviousPage();
        g.Seconds(1);
        EXPECT_EQ(notebook->GetPage(), 0);
        EXPECT_EQ(notebook->GetPageTextObject()->GetText(), L"A trace");
        EXPECT_EQ(notebook->GetPageNumberObject()->GetText(), L"1/2");
        EXPECT_EQ(Fade(*notebook, "_root.Sketch.image"), 0.0f);

        // The Letters tab starts at page 0; its bookmark drops back as it is chosen.
        const Tesmi::TesmiVector2 letters = ClipAt(*notebook, "_root.BookmarkLetters");
        g.HoverObject("BookmarkLetters");
        g.Seconds(0.5f);
        notebook->OnBookmarkEnter("_root.BookmarkLetters");
        g.Seconds(0.5f);
        EXPECT_TRUE(notebook->IsLettersRaised());
        EXPECT_NEAR(ClipAt(*notebook, "_root.BookmarkLetters").y, letters.y - 25, 0.01f) << "lifted once";
        g.ClickObject("BookmarkLetters");
        g.Seconds(1);
        EXPECT_TRUE(notebook->IsLettersMode());
        EXPECT_FALSE(notebook->IsLettersRaised());
        EXPECT_NEAR(ClipAt(*notebook, "_root.BookmarkLetters").y, letters.y - 10, 0.01f);
        EXPECT_EQ(notebook->GetPage(), 0);
        EXPECT_EQ(notebook->GetPageText(), L"First letter");
        EXPECT_FALSE(notebook->GetLettersBookmark()->mActive);
        EXPECT_TRUE(notebook->GetNotesBookmark()->mActive);
        // Leaving a bookmark that is not lifted does not move it.
        const Tesmi::TesmiVector2 notes = ClipAt(*notebook, "_root.BookmarkNotes");
        notebook->OnBookmarkLeave("_root.BookmarkNotes");
        g.Seconds(0.5f);
        EXPECT_NEAR(ClipAt(*notebook, "_root.BookmarkNotes").y, notes.y, 0.01f);

        // Another chapter without letters shows the empty page; the tab stays.
        g.ClickObject("ICON_C");
        g.Seconds(1);
        EXPECT_EQ(notebook->GetChapter(), "2");
        EXPECT_TRUE(notebook->IsLettersMode());
        EXPECT_EQ(notebook->GetPageText(), Text(g, "NOTE_EMPTY_PAGE"));
        EXPECT_TRUE(GlowRuns(*notebook, "2"));
        g.Seconds(2);
        EXPECT_FALSE(GlowRuns(*notebook, "1")) << "the glow moved";

        // Hovering an icon lights its glow and leaves the bubble empty.
        g.HoverObject("ICON_A");
        g.Frames(2);
        const auto glow =
            Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(notebook->GetNotebookScene(), "_root.ICON_A.glow");
        ASSERT_TRUE(glow);
        EXPECT_TRUE(glow->IsVisible());
        EXPECT_EQ(notebook->GetHoverHint()->GetText(), "");
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The tutorial: with a discovered place it points at the first icon; it is
// recorded at its end, and a notebook opened again does not show it.
TEST(NotebookScreen, TheTutorialPointsAtTheFirstIconAndRunsOncePerProfile)
{
    GameHarness game;
    const int code = game.Run([](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        NotebookScreen* notebook = OpenNotebook(g);
        ASSERT_NE(notebook, nullptr);
        g.Seconds(0.5f);
        EXPECT_EQ(Description(*notebook), "TUT_HINT_1");
        g.ClickAt(512, 384);
        g.Seconds(1);
        EXPECT_EQ(Description(*notebook), "TUT_HINT_2");
        EXPECT_TRUE(notebook->GetMapIcons()[0]->GetButton()->mMouseAllowed) << "the pointer is at icon A";
        g.ClickAt(512, 384);
        g.Seconds(1);
        // The room's notebook has one page and no arrows: no tip about them.
        EXPECT_EQ(Description(*notebook), "TUT_HINT_4");
        EXPECT_FALSE(notebook->GetMapIcons()[0]->GetButton()->mMouseAllowed) << "the pointer ended";
        EXPECT_FALSE(Tesmi::GamesBase::IsGameCompleted(NotebookScreen::kTutorialEntry));
        FinishTutorial(g, *notebook);
        notebook->OnExitClick();
        g.Seconds(2);
        ASSERT_NE(g.Room(), nullptr);

        notebook = OpenNotebook(g);
        ASSERT_NE(notebook, nullptr);
        g.Seconds(1);
        EXPECT_EQ(Description(*notebook), "");
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Nothing discovered: no area, no icon, and the map's tutorial text stands
// at its own place without a pointer.
TEST(NotebookScreen, WithNothingDiscoveredTheMapIsEmptyAndTheTutorialPointsNowhere)
{
    GameHarness game;
    const int code = game.Run([](GameHarness& g) {
        g.PushScreen(std::make_shared<NotebookScreen>());
        NotebookScreen* notebook = WaitForNotebook(g);
        ASSERT_NE(notebook, nullptr);
        g.Seconds(0.5f);
        EXPECT_TRUE(notebook->GetMapIcons().empty());
        for (const char* area : {"_root.MAP_1", "_root.ICON_A.icon"}) {
            const auto image =
                Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(notebook->GetNotebookScene(), area);
            ASSERT_TRUE(image) << area;
            EXPECT_FALSE(image->IsVisible()) << area;
        }
        EXPECT_EQ(Description(*notebook), "TUT_HINT_1");
        g.ClickAt(512, 384);
        g.Seconds(1);
        EXPECT_EQ(Description(*notebook), "TUT_HINT_2");
        FinishTutorial(g, *notebook);
        notebook->OnExitClick();
        g.Seconds(2);
        EXPECT_EQ(Count(g, "remove NotebookScreen"), 1);
        g.QuitFromMenu();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
