/*
 * Checks what follows when the player finds something in a scene: the points, sounds, effects,
 * statistics, highlight and notebook notes. The fixture swaps the inherited screen for one that
 * logs its sounds, and the HUD writes to the same log, so a test can compare the whole sequence in
 * order. The remaining results are read from the profile, the scene, the notebook and the screen
 * itself.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/TextScreenFixture.h"
#include "profile/GameStatsCollector.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/NotebookInfo.h"
#include "support/SceneSupport.h"

namespace {

using GameTest::Log;
using Tesmi::GamesBase;
using Tesmi::NotebookInfo;

// Notes every sound it is asked for instead of playing it.
class SoundScreen : public GameTest::TextScreen {
public:
    using TextScreen::TextScreen;
    // The volume is cut to three characters, so 0.8 is noted as "0.8" and not "0.800000". The
    // sound log must be set before the first sound, since it is used without a null check.
    bool PlaySoundByName(const char* name, int, double volume, bool looping, float, bool) override
    {
        mSounds->push_back(std::string("sound ") + name + " " + std::to_string(volume).substr(0, 3) +
                           (looping ? " looping" : ""));
        return true;
    }
    void SetSoundLog(std::shared_ptr<Log> sounds) { mSounds = std::move(sounds); }

private:
    std::shared_ptr<Log> mSounds;
};

// A screen with a scene, a profile whose level is running, a HUD and the
// sounds noting into one log, and a notebook of one chapter "1" with the
// locations "A" and "B".
class Discoveries : public GameTest::TextScreenTest {
protected:
    Discoveries()
    {
        // The manager is handed raw pointers, so the inherited screen is taken out before the
        // assignment below drops the fixture's hold on it.
        manager().RemoveWidget(screen.get());
        // The HUD spawner, the profile and the notebook are all in place before the new screen is
        // set up.
        InstallHud();
        profile = SelectProfile();
        const char* chapters[] = {"1"};
        const char* codes[] = {"A", "B"};
        notebook.SetChapterNames(chapters, 1);
        notebook.AddChapterLocations("1", codes, 2);
        app.notebook = &notebook;
        auto made = std::make_shared<SoundScreen>(&app, log);
        made->SetSoundLog(log);
        made->SetScene(scene.get());
        screen = made;
        screen->Resize(0, 0, 1024, 768);
        manager().AddWidget(screen.get());
        screen->CompleteSetUp(false);
        // Drops the lines noted during set-up, so each test's log begins with its own first
        // action.
        log->clear();
        app.SetText("NOTE", L"a note");
        Text("DESC", 30);  // shown for 3 s
    }
    const Tesmi::sLevelInfo& Level() const { return *profile->GetStatsCollector()->GetCurrent(); }

    boost::shared_ptr<Tesmi::Scene> scene = TestSupport::MakeEmptyScene();
    std::shared_ptr<Tesmi::PlayerProfile> profile;
    NotebookInfo notebook;
};

// The first reveal pins the order: notebook, two sounds, then the effect. The 3 returned fits the
// 3 s of DESC, as an empty description returns 0.
TEST_F(Discoveries, AnObservableGivesPointsSoundsTextEffectStatisticAndOneNote)
{
    GamesBase::sObservableSound2 = "SND_COMMON_HINT";
    EXPECT_EQ(screen->RevealObservable(300, 200, "A", "Relief", "NOTE", "DESC", 0.5f), 3);
    EXPECT_EQ(*log, (Log{"notebook updated", "sound SND_COMMON_HMMM_02 1.0", "sound SND_COMMON_HINT 1.0",
                         "observation effect 300,200"}));
    EXPECT_EQ(profile->miPoints, 1);
    EXPECT_EQ(Level().mObservationsFound, 1);
    const boost::shared_ptr<Tesmi::Clip> clip = scene->FindClip("_root.__ObsParticleClipRelief");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetTransform()->GetTranslation(), Tesmi::TesmiVector2(300, 200));
    ASSERT_EQ(notebook.GetNotes().size(), 1u);
    EXPECT_EQ(notebook.GetNotes()[0].mKind, NotebookInfo::kObservation);
    EXPECT_EQ(notebook.GetNotes()[0].mContent, L"a note");

    // Again: points and statistics again, one clip, the first note kept.
    app.SetText("NOTE2", L"other");
    // The same name "Relief" comes again with another place, location and text. Points go from 1
    // to 2, but the clip stays at 300,200 and the single note keeps location 0, the index of "A".
    screen->RevealObservable(600, 100, "B", "Relief", "NOTE2", "", 0.5f);
    EXPECT_EQ(profile->miPoints, 2);
    EXPECT_EQ(Level().mObservationsFound, 2);
    EXPECT_EQ(scene->GetRoot()->GetChildCount(), 1);
    EXPECT_EQ(clip->GetTransform()->GetTranslation(), Tesmi::TesmiVector2(300, 200));
    ASSERT_EQ(notebook.GetNotes().size(), 1u);
    EXPECT_EQ(notebook.GetNotes()[0].mLocation, 0);
}

// Without a description both sounds are missing from the log, yet the notebook update and the
// effect still happen and the note is still made.
TEST_F(Discoveries, AnEmptyDescriptionPlaysNothingAndShowsNothing)
{
    EXPECT_EQ(screen->RevealObservable(10, 10, "A", "Pot", "NOTE", "", 0.5f), 0);
    EXPECT_EQ(*log, (Log{"notebook updated", "observation effect 10,10"}));
    EXPECT_FALSE(screen->IsDescriptionShown());
    EXPECT_EQ(notebook.GetNotes().size(), 1u);
}

// The fractions of 400.7 and 500.2 are dropped for both the effect and the highlighted spot, and
// location "B" is stored as index 1. While the text shows, the first catcher takes hits although
// hidden.
TEST_F(Discoveries, ATraceIsHighlightedWhileItsTextShowsAndCatchesClicks)
{
    EXPECT_EQ(screen->RevealChildTrace(400.7f, 500.2f, "B", "TRACE_SHOE", "NOTE", "DESC", 0.5f, false), 3);
    EXPECT_EQ(*log, (Log{"notebook updated", "sound SND_COMMON_HMMM_01 0.8", "observation effect 400,500"}));
    EXPECT_EQ(profile->miPoints, 1);
    EXPECT_EQ(Level().mTracesFound, 1);
    ASSERT_EQ(screen->Highlight().GetSpots().size(), 1u);
    const auto spot = screen->Highlight().GetSpots()[0];
    EXPECT_EQ(std::make_tuple(spot.x, spot.y, spot.radius), std::make_tuple(400, 500, 256));
    EXPECT_TRUE(screen->Highlight().IsActive());
    EXPECT_TRUE(screen->Catchers()[0]->GetHitWhenHidden()) << "the scene takes no click meanwhile";
    EXPECT_EQ(notebook.GetNotes().at(0).mKind, NotebookInfo::kTrace);
    EXPECT_EQ(notebook.GetNotes().at(0).mLocation, 1);

    // 3.6 s is longer than the 3 s of DESC even with the 0.5 passed above added, so the text has
    // gone and the catcher must have let go again.
    Run(3.6f);
    EXPECT_FALSE(screen->IsDescriptionShown());
    EXPECT_FALSE(screen->Catchers()[0]->GetHitWhenHidden());
}

// The last argument, true, holds back the point and the statistic only; the text, the highlight
// and the note stay.
TEST_F(Discoveries, ATraceWithoutPointsCountsNothingButIsShownAndNoted)
{
    screen->RevealChildTrace(100, 400, "A", "TRACE_HAIR", "NOTE", "DESC", 0.5f, true);
    EXPECT_EQ(profile->miPoints, 0);
    EXPECT_EQ(Level().mTracesFound, 0);
    EXPECT_TRUE(screen->IsDescriptionShown());
    EXPECT_EQ(screen->Highlight().GetSpots().size(), 1u);
    EXPECT_EQ(notebook.GetNotes().size(), 1u);
}

// The anchor moves to 350 for x 512 at y 100 and 249. It stays at 50 when y is 400, or when x is
// 100 or 200, so both coordinates matter.
TEST_F(Discoveries, OnlyATraceInTheTopMiddleBandMovesItsTextDown)
{
    struct Case {
        float x, y, anchorY;
    };
    for (const Case& c : {Case{512, 100, 350}, Case{100, 100, 50}, Case{512, 400, 50}, Case{200, 100, 50},
                          Case{512, 249, 350}}) {
        screen->RevealChildTrace(c.x, c.y, "A", "T", "NOTE", "DESC", 0.5f, false);
        EXPECT_EQ(GamesBase::GetHintBubbleAnchor().y, c.anchorY) << c.x << "," << c.y;
        // Clears the description between cases, so that each anchor comes from its own trace.
        screen->HideDescription();
        screen->ShowDescriptionText("", 0);
    }
    // The last case left the anchor at 350, so 50 here shows that the move does not carry over to
    // the next text.
    Text("OTHER", 30);
    screen->ShowDescriptionText("OTHER", 0.5f);
    EXPECT_EQ(GamesBase::GetHintBubbleAnchor().y, 50) << "only the one description";
}

// Texts are numbered from 1 and each one is followed by a line break. Number 3 is absent, so the
// joining stops after "Two" and number 4 is not reached. A prefix without a first text adds no
// note, which keeps the count at 1.
TEST_F(Discoveries, CutsceneTextsJoinIntoOneLetterUpToTheFirstGap)
{
    app.SetText("CUTSCENE4_TEXT1", L"One");
    app.SetText("CUTSCENE4_TEXT2", L"Two");
    app.SetText("CUTSCENE4_TEXT4", L"Four");
    screen->AddNotebookText("CUTSCENE4_TEXT", "B");
    screen->AddNotebookText("NOTHING_", "B");
    ASSERT_EQ(notebook.GetNotes().size(), 1u);
    EXPECT_EQ(notebook.GetNotes()[0].mName, "CUTSCENE4_TEXT");
    EXPECT_EQ(notebook.GetNotes()[0].mKind, NotebookInfo::kLetter);
    EXPECT_EQ(notebook.GetNotes()[0].mContent, L"One\nTwo\n");
}

}  // namespace
