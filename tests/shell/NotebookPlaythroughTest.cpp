// The HUD's notebook icon and trophy pop-up in the real program, and a
// player's way through the notebook: the painting's trails open the icon,
// the notebook shows the painting's note with its sketch and its tutorial,
// a trophy pops up with its own tutorial, and after going back to the menu
// and continuing, the notebook holds the same notes without the tutorial.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/IZoomManager.h"
#include "core/System.h"
#include "game/GamesBase.h"
#include "game/sNewTrophyInfo.h"
#include "graphics/widgets/ButtonEx.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "shell/NotebookScreen.h"
#include "shell/TMenuWidget.h"
#include "shell/NotebookFixture.h"
#include "minigames/MinigameFrames.h"
#include "shell/ShellPlaySteps.h"

namespace {

using namespace NotebookTest;
using Tesmi::NotebookScreen;
using Tesmi::TMenuWidget;
using TestSupport::GameHarness;

using ShellPlaySteps::kEscape;

// The game point under the centre of the HUD's notebook button.
Tesmi::TesmiVector2 NotePoint(GameHarness& g)
{
    const std::shared_ptr<Tesmi::ButtonEx> button = g.Hud()->GetButton(TMenuWidget::kNotebookButton);
    Tesmi::TesmiVector2 at(button->mX + static_cast<float>(button->mWidth) / 2,
                           button->mY + static_cast<float>(button->mHeight) / 2);
    if (auto zoom = Tesmi::System::GetZoomManager())
        at = zoom->WindowPixelsToGame(zoom->ViewToWindowPixels(at));
    return at;
}

bool Shown(TMenuWidget& hud, const std::string& path)
{
    const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(hud.GetScene(), path);
    return image && image->IsVisible();
}

// Frames until the HUD on top shows a trophy pop-up; false when none comes.
bool WaitForPopup(GameHarness& g)
{
    for (int i = 0; i < 200; ++i) {
        if (g.Hud() && g.Hud()->IsTrophyPopupShown())
            return true;
        g.Frames(1);
    }
    return false;
}

TEST(NotebookIcon, OpensAndClosesWholeAndShowsTheIndicatorAfterClosing)
{
    GameHarness game;
    const int code = game.Run([](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);
        const Tesmi::TesmiVector2 note = NotePoint(g);

        g.MoveMouse(note.x, note.y);
        g.Frames(2);
        EXPECT_TRUE(hud->IsNotebookIconOpen());
        EXPECT_TRUE(hud->IsNotebookIconAnimating());
        EXPECT_EQ(g.SoundCount(TMenuWidget::kNotebookOpenSound), 1);
        EXPECT_EQ(g.HoverText(), "") << "the room's bubble";

        // Off again at once: the opening plays to its end, then it closes.
        g.MoveMouse(500, 420);
        g.Seconds(1.0f);
        EXPECT_TRUE(hud->IsNotebookIconOpen());
        EXPECT_TRUE(hud->IsNotebookIconAnimating());
        g.Seconds(0.3f);
        EXPECT_FALSE(hud->IsNotebookIconOpen()) << "closing";
        EXPECT_TRUE(hud->IsNotebookIconAnimating());
        EXPECT_EQ(g.SoundCount(TMenuWidget::kNotebookOpenSound), 2);

        // Back while it closes: it reopens once closed.
        g.MoveMouse(note.x, note.y);
        g.Seconds(0.7f);
        EXPECT_TRUE(hud->IsNotebookIconOpen());
        EXPECT_TRUE(hud->IsNotebookIconAnimating());

        // A new entry while open: the indicator stands once the icon has closed.
        hud->OnNotebookUpdated();
        g.Seconds(1.3f);
        g.MoveMouse(500, 420);
        g.Seconds(1.0f);
        EXPECT_FALSE(hud->IsNotebookIconOpen());
        EXPECT_FALSE(hud->IsNotebookIconAnimating());
        EXPECT_TRUE(hud->HasNotebookNewEntry());
        EXPECT_FALSE(Shown(*hud, "_root.NoteOpen")) << "the indicator takes the open picture's place";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(NotebookPlaythrough, ThePaintingsNoteTheTutorialsATrophyAndAContinuedGame)
{
    GameHarness game;
    const int code = game.Run([](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr);

        // The painting's trails fly to the icon, which opens as they arrive.
        const auto trail = hud->GetScene()->FindClip("_root.ObsParticleA");
        ASSERT_TRUE(trail);
        g.ClickObject("Painting");
        g.Frames(3);
        const Tesmi::TesmiVector2 early = trail->GetTranslationAbsolute();
        EXPECT_GT(early.y, 100.0f) << "the trail starts at the painting";
        EXPECT_FALSE(hud->IsNotebookIconOpen());
        for (int i = 0; i < 300 && !hud->IsNotebookIconOpen(); ++i)
            g.Frames(1);
        EXPECT_TRUE(hud->IsNotebookIconOpen()) << "the trails reached the icon";
        const Tesmi::TesmiVector2 at = trail->GetTranslationAbsolute();
        const Tesmi::TesmiVector2 icon = hud->GetScene()->FindClip("_root.Note")->GetTranslationAbsolute();
        EXPECT_NEAR(at.x, icon.x, 8.0f);
        EXPECT_NEAR(at.y, icon.y, 8.0f);
        g.Seconds(2.5f);
        EXPECT_FALSE(hud->IsNotebookIconOpen());
        EXPECT_TRUE(hud->HasNotebookNewEntry());
        EXPECT_FALSE(Shown(*hud, "_root.NoteOpen"));
        g.Seconds(6);

        // The notebook: chapter 1 at the painting's note with its sketch, and the tutorial.
        NotebookScreen* notebook = OpenNotebook(g);
        ASSERT_NE(notebook, nullptr);
        EXPECT_FALSE(hud->HasNotebookNewEntry());
        EXPECT_TRUE(hud->IsLocked());
        g.Seconds(0.5f);
        EXPECT_EQ(notebook->GetChapter(), "1");
        EXPECT_FALSE(notebook->IsLettersMode());
        const std::wstring paintingNote = Text(g, "DEMO_ROOM_NOTE_PAINTING");
        EXPECT_EQ(notebook->GetPageText(), paintingNote);
        EXPECT_EQ(notebook->GetPageNames(), std::vector<std::string>{"Painting"});
        const auto sketch =
            Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(notebook->GetNotebookScene(), "_root.Sketch.image");
        ASSERT_TRUE(sketch) << "the painting's sketch";
        EXPECT_TRUE(DrawnTexts(*notebook).Drew(paintingNote.substr(0, 12)));
        EXPECT_EQ(Description(*notebook), "TUT_HINT_1");
        g.ClickAt(512, 384);
        g.Seconds(1);
        EXPECT_EQ(Description(*notebook), "TUT_HINT_2");
        ASSERT_FALSE(notebook->GetMapIcons().empty());
        EXPECT_EQ(notebook->GetMapIcons()[0]->GetName(), "ICON_A");
        EXPECT_TRUE(notebook->GetMapIcons()[0]->GetButton()->mMouseAllowed) << "pointing at icon A";
        // The later texts point into what they name, where it is drawn; a
        // notebook of one page shows no arrows, and no text speaks of them.
        EXPECT_FALSE(notebook->GetLeftArrow()->mActive || notebook->GetRightArrow()->mActive);
        g.ClickAt(512, 384);
        g.Seconds(1);
        EXPECT_EQ(Description(*notebook), "TUT_HINT_4") << "no tip about arrows that do not show";
        const auto bookmark = notebook->GetNotebookScene()->FindClip("_root.BookmarkLetters.picture");
        ASSERT_TRUE(bookmark);
        EXPECT_EQ(MinigameFrames::PointedOutside(MinigameFrames::PictureRect(*bookmark)), "");
        for (int i = 0; i < 2; ++i) {
            g.ClickAt(512, 384);
            g.Seconds(1);
        }
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted(NotebookScreen::kTutorialEntry));
        g.ClickObject("Exit2");
        g.Seconds(2);
        ASSERT_NE(g.Room(), nullptr) << testing::PrintToString(g.ScreenLog());
        EXPECT_FALSE(hud->IsLocked());

        // The first trophy of the profile comes with its tutorial pointing at the trophy button.
        Tesmi::GamesBase::AddNewTrophyInfo(L"First Trophy", 0);
        ASSERT_TRUE(WaitForPopup(g));
        EXPECT_TRUE(hud->IsTrophyTutorialPending());
        EXPECT_EQ(g.DescriptionText(), "COMMON_TROPHY_TUTORIAL");
        EXPECT_TRUE(g.SoundStarted(TMenuWidget::kNewTrophySound));
        EXPECT_FALSE(hud->GetTrophyCatcher()->GetHitWhenHidden());
        EXPECT_TRUE(hud->GetTrophyButton()->GetHitWhenHidden());
        g.ClickAt(512, 384);
        g.Seconds(1);
        EXPECT_TRUE(Tesmi::GamesBase::IsGameCompleted(TMenuWidget::kTrophyTutorialEntry));
        g.ClickHudButton("_root.Reset");
        for (int i = 0; i < 200 && !(g.App().GetTopGameScreen() &&
                                     g.App().GetTopGameScreen()->GetClassName() == std::string("TTrophyRoom"));
             ++i)
            g.Frames(1);
        EXPECT_FALSE(hud->IsTrophyPopupShown());
        EXPECT_TRUE(Tesmi::GamesBase::GetTrophyQueue().empty());
        g.Seconds(1);
        g.PressKey(kEscape);
        g.Seconds(2);
        ASSERT_NE(g.Room(), nullptr) << testing::PrintToString(g.ScreenLog());
        EXPECT_FALSE(hud->IsLocked());

        // A later trophy: no tutorial; shown twice it locks once; clicks wait a second.
        Tesmi::GamesBase::AddNewTrophyInfo(L"Second Trophy", 1);
        ASSERT_TRUE(WaitForPopup(g));
        EXPECT_FALSE(hud->IsTrophyTutorialPending());
        EXPECT_EQ(g.DescriptionText(), "");
        hud->ShowTrophyPopup(L"Second Trophy");
        g.ClickAt(512, 384);
        g.Frames(2);
        EXPECT_TRUE(hud->IsTrophyPopupShown()) << "a click in its first second";
        g.Seconds(1);
        g.ClickAt(512, 384);
        g.Frames(2);
        EXPECT_FALSE(hud->IsTrophyPopupShown());
        EXPECT_FALSE(hud->IsLocked());
        EXPECT_TRUE(Tesmi::GamesBase::GetTrophyQueue().empty());

        // Back to the menu (the room saves) and continued.
        g.ExitToMainMenu();
        g.Seconds(1.5f);
        ASSERT_EQ(g.Room(), nullptr);
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        notebook = OpenNotebook(g);
        ASSERT_NE(notebook, nullptr);
        g.Seconds(1);
        EXPECT_EQ(notebook->GetPageText(), paintingNote);
        EXPECT_EQ(Description(*notebook), "") << "no tutorial the second time";
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// Opened at the last of two pages, only the left arrow shows: the tutorial's
// "turn the pages" text points at it, not at the right arrow's empty place.
TEST(NotebookPlaythrough, ThePagesTutorialPointsAtTheArrowThatShows)
{
    GameHarness game;
    const int code = game.Run([](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.ClickObject("Painting");
        g.Seconds(9);
        Tesmi::NotebookInfo* notes = g.App().GetNotebookInfo();
        ASSERT_NE(notes, nullptr);
        std::string location, name;
        int kind = 0;
        ASSERT_TRUE(notes->GetLastNote(location, name, kind));
        notes->AddNote(kind, location, "SECOND_PAGE", L"A second page.");

        NotebookScreen* notebook = OpenNotebook(g);
        ASSERT_NE(notebook, nullptr);
        g.Seconds(0.5f);
        ASSERT_EQ(notebook->GetPageCount(), 2);
        ASSERT_EQ(notebook->GetPage(), 1) << "the newest page first";
        ASSERT_TRUE(notebook->GetLeftArrow() && notebook->GetLeftArrow()->mActive);
        ASSERT_FALSE(notebook->GetRightArrow()->mActive);
        // The two arrows turn opposite ways, so their pictures differ.
        const auto picture = [notebook](const char* path) {
            const auto image = Tesmi::FindSceneObject<Tesmi::TImageExRenderable>(notebook->GetNotebookScene(), path);
            return image ? image->GetImage() : nullptr;
        };
        EXPECT_NE(picture("_root.ArrowLeft.ArrowClip.image"), picture("_root.ArrowRight.ArrowClip.image"));
        for (int i = 0; i < 2; ++i) {
            g.ClickAt(512, 384);
            g.Seconds(1);
        }
        ASSERT_EQ(Description(*notebook), "TUT_HINT_3");
        const auto arrow = notebook->GetNotebookScene()->FindClip("_root.ArrowLeft.ArrowClip.image");
        ASSERT_TRUE(arrow);
        EXPECT_EQ(MinigameFrames::PointedOutside(MinigameFrames::PictureRect(*arrow)), "");
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
