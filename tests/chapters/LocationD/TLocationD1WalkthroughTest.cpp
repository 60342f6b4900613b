// Chapter D's first hall played through the real program from a profile
// seeded at the chapter: the arrows to the other halls and back, the rubies
// through the fire, the wheels on their axes, the wheels game won, the gate
// and the way out through cutscene 3 to chapter E.
#include "chapters/LocationD/TLocationD.h"
#include "shell/NotebookInfo.h"
#include "shell/GameApp.h"
#include "support/ChapterDriver.h"
#include "support/chapters/ChapterDSteps.h"

#include <gtest/gtest.h>

#include <algorithm>

using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;
using TestSupport::GameHarness;
using Tesmi::TLocationD;
namespace D = TestSupport::ChapterD;

namespace {

long Count(const std::vector<std::string>& log, const std::string& entry) {
    return std::count(log.begin(), log.end(), entry);
}

}  // namespace

TEST(TLocationD, FirstHallPlaysFromTheArrowsToChapterE) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        Tesmi::GamesBase::AddCompletedGame("ObservationTutorial");
        ASSERT_TRUE(driver.ContinueAt(TLocationD::kClassName));
        TLocationD* d = D::Chapter(g);
        ASSERT_NE(d, nullptr);
        g.Seconds(1);

        // D1 to D2 to D1 to D3 to D1 by the arrows.
        ASSERT_TRUE(D::Walk(g, "D1GotoD2"));
        EXPECT_EQ(d->GetCurrentSubGame(), &d->GetD2());
        ASSERT_TRUE(D::Walk(g, "D2GotoD1"));
        EXPECT_EQ(d->GetCurrentSubGame(), &d->GetD1());
        ASSERT_TRUE(D::Walk(g, "D1GotoD3"));
        EXPECT_EQ(d->GetCurrentSubGame(), &d->GetD3());
        ASSERT_TRUE(D::Walk(g, "D3GotoD1"));
        EXPECT_EQ(d->GetCurrentSubGame(), &d->GetD1());

        ASSERT_TRUE(D::RubiesThroughFire(g));
        EXPECT_EQ(d->GetBlackRubiesTaken(), 3);
        D::GiveItems(g, TLocationD::kWheel, 3);
        ASSERT_TRUE(D::WheelsOntoAxes(g));
        ASSERT_TRUE(D::WinWheelsGame(driver, g));

        const long nextLocationSounds = g.SoundCount("SND_COMMON_NEXT_LOCATION");
        ASSERT_TRUE(D::LeaveByTheGate(driver, g));
        const ChapterDigest digest = driver.Digest();
        SCOPED_TRACE(digest.Text());
        EXPECT_EQ(Count(digest.screens, "push Cutscene"), 1);
        EXPECT_EQ(Count(digest.screens, "push TLocationE"), 1);
        EXPECT_EQ(Count(digest.screens, "remove TLocationD"), 1);
        EXPECT_EQ(g.SoundCount("SND_COMMON_NEXT_LOCATION"), nextLocationSounds + 1);
        driver.Close();
    });
}
