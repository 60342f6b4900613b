// Chapter D's first hall played through the real program from a profile
// seeded at the chapter: the arrows to the other halls and back, the rubies
// through the fire, the wheels on their axes, the wheels game won, the gate
// and the way out through cutscene 3 to chapter E.
#include "chapters/LocationD/TLocationD.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "shell/NotebookInfo.h"
#include "support/ChapterDriver.h"
#include "support/chapters/ChapterDSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;
using TestSupport::GameHarness;
using Tesmi::TLocationD;
namespace D = TestSupport::ChapterD;

namespace {

long Occurrences(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

}  // namespace

TEST(TLocationD, FirstHallPlaysFromTheArrowsToChapterE) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        // Tutorials the chapters before show: the wheels' trophy then closes by a click.
        Tesmi::GamesBase::AddCompletedGame("ObservationTutorial");
        Tesmi::GamesBase::AddCompletedGame(Tesmi::TMenuWidget::kTrophyTutorialEntry);
        ASSERT_TRUE(driver.ContinueAt(TLocationD::kClassName));
        TLocationD* d = D::Chapter(g);
        ASSERT_NE(d, nullptr);
        g.Seconds(1);

        // D1 to D2 to D1 to D3 to D1 by the arrows.
        for (const auto& [arrow, to] : std::vector<std::pair<const char*, Tesmi::TakeUseGamesBase::sSubGame*>>{
                 {"D1GotoD2", &d->GetD2()},
                 {"D2GotoD1", &d->GetD1()},
                 {"D1GotoD3", &d->GetD3()},
                 {"D3GotoD1", &d->GetD1()}}) {
            SCOPED_TRACE(arrow);
            ASSERT_TRUE(D::Walk(g, arrow));
            EXPECT_EQ(d->GetCurrentSubGame(), to);
        }

        ASSERT_TRUE(D::RubiesThroughFire(g));
        EXPECT_EQ(d->GetBlackRubiesTaken(), 3);
        // The wheels' ways through D2 and D3 are the whole chapter's business.
        D::GiveItems(g, TLocationD::kWheel, 3);
        ASSERT_TRUE(D::WheelsOntoAxes(g));
        ASSERT_TRUE(D::WinWheelsGame(driver, g));
        EXPECT_TRUE(d->IsGateOpen());

        // The exit reveals the trace; once its bubble is gone the hand-over
        // starts, and a second click where the exit was (the cutscene lies
        // over it by then) changes nothing.
        const long nextLocation = D::SoundCount(g, "SND_COMMON_NEXT_LOCATION");
        g.ClickObject("Exit");
        g.Frames(2);
        EXPECT_TRUE(d->IsScratchTraceFound());
        EXPECT_FALSE(d->IsLeaving());
        for (int i = 0; i < 300 && !d->IsLeaving(); ++i) g.Wait(0.1f);
        ASSERT_TRUE(d->IsLeaving());
        float exitX = 0, exitY = 0;
        ASSERT_TRUE(g.ObjectCentre("Exit", exitX, exitY));
        g.ClickAt(exitX, exitY);
        ASSERT_TRUE(driver.Walkthrough({TestSupport::WaitOutCutscene(), TestSupport::WaitForScreen("TLocationE")}));
        g.Wait(2);

        const ChapterDigest digest = driver.Digest();
        SCOPED_TRACE(digest.Text());
        EXPECT_EQ(Occurrences(digest.screens, "push Cutscene"), 1);
        EXPECT_EQ(Occurrences(digest.screens, "push TLocationE"), 1);
        EXPECT_EQ(Occurrences(digest.screens, "remove TLocationD"), 1);
        EXPECT_EQ(digest.top, "TLocationE");
        EXPECT_EQ(D::SoundCount(g, "SND_COMMON_NEXT_LOCATION"), nextLocation + 1);
        const auto& notes = g.App().GetNotebookInfo()->GetNotes();
        const auto cutscene = std::find_if(notes.begin(), notes.end(), [](const Tesmi::sNotebookNote& note) {
            return note.mName == "CUTSCENE3_TEXT";
        });
        ASSERT_NE(cutscene, notes.end());
        const std::wstring lines = L"Beyond the gate the passage goes down.\nFresh footprints lead into the dark.";
        EXPECT_EQ(cutscene->mContent.rfind(lines, 0), 0u) << "the texts line by line";
        TestSupport::ExpectNoMissedLookups(driver);
        driver.Close();
    });
}
