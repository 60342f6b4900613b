// Chapter D played through the real program from a profile seeded there to
// the push of chapter E: the fire, the masks, the doors, both cubbies and
// their minigames, the button search, three wheels, the wheels game, the
// gate and the exit; again with a close and Continue during the search.
// The hint button at marked steps points at the next step's object, and
// the chapter misses no look-up it needs.
#include "D23Fixture.h"

#include "scenegraph/TParticleControler.h"
#include "shell/TMenuWidget.h"
#include "support/ChapterDriver.h"
#include "support/chapters/HintChecks.h"
#include "support/chapters/WalkChapterD.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

using namespace LocationD23Test;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;
using TestSupport::EndsWith;
using TestSupport::StartsWith;
using TestSupport::ExpectHintAt;

namespace {

// The stage the search is split at.
constexpr std::size_t kSearchEnds = 5;

void ExpectNoMisses(const ChapterDriver& driver) { TestSupport::ExpectNoMissedLookups(driver); }

// Lets the hint button recharge.
void WaitForHint(GameHarness& g) {
    ASSERT_TRUE(g.Hud());
    for (int i = 0; i < 700 && !g.Hud()->IsHintReady(); ++i) g.Wait(0.1f);
    ASSERT_TRUE(g.Hud()->IsHintReady());
}

void ExpectEndsInChapterE(const ChapterDigest& digest) {
    EXPECT_NE(std::find(digest.screens.begin(), digest.screens.end(), "push TLocationE"), digest.screens.end())
        << digest.Text();
    EXPECT_EQ(digest.top, "TLocationE");
    EXPECT_EQ(digest.location, "TLocationE");
}

}  // namespace

// Uninterrupted, then with a close and a Continue in the middle of the
// button search: both end alike.
TEST(TLocationDWalkthrough, SeededProfilePlaysToChapterEAlsoWithAContinueDuringTheSearch) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterDWalk();
    ASSERT_EQ(stages[kSearchEnds].name, "D search ends");
    ChapterDigest whole;
    {
        GameHarness game;
        ChapterDriver driver(game);
        driver.SetSavedFieldsReader(TestSupport::ChapterDSavedFields);
        driver.Run([&](GameHarness& g) {
            ASSERT_TRUE(driver.ContinueAt(TLocationD::kClassName));
            ASSERT_TRUE(driver.PlayStages(stages, 0, 1));
            ASSERT_TRUE(driver.Walkthrough({TestSupport::Walk("D1GotoD2", 1.5f)}));
            ExpectHintAt(g, "Face4");
            ASSERT_TRUE(driver.PlayStages(stages, 1, 2));
            ExpectHintAt(g, "Cuby1");
            ASSERT_TRUE(driver.PlayStages(stages, 2, 3));
            ExpectHintAt(g, "Cuby2");
            ASSERT_TRUE(driver.PlayStages(stages, 3, 4));
            // Recharged before the search, which its trophy times.
            WaitForHint(g);
            ASSERT_TRUE(driver.PlayStages(stages, 4, kSearchEnds));
            ExpectHintAt(g, "Button2");
            ASSERT_TRUE(driver.PlayStages(stages, kSearchEnds, 6));
            ASSERT_TRUE(driver.Walkthrough({TestSupport::Walk("D3GotoD1", 1.5f)}));
            ExpectHintAt(g, "Axis2");
            ASSERT_TRUE(driver.PlayStages(stages, 6, 8));
            ExpectHintAt(g, "Exit");
            ASSERT_TRUE(driver.PlayStages(stages, 8, stages.size()));
            whole = driver.Digest();
            // The chapter's screen goes after chapter E is on top.
            g.Seconds(1);
            ExpectNoMisses(driver);
            driver.Close();
        });
    }
    if (HasFailure()) return;
    ExpectEndsInChapterE(whole);

    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterDSavedFields);
    ChapterDigest atClose;
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.ContinueAt(TLocationD::kClassName));
        ASSERT_TRUE(driver.PlayStages(stages, 0, kSearchEnds));
        atClose = driver.Digest();
        ExpectNoMisses(driver);
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue(TLocationD::kClassName));
        EXPECT_EQ(driver.Digest().saved, atClose.saved);
        // The hints read back from the saved game point as before the close.
        ExpectHintAt(g, "Button2");
        ASSERT_TRUE(driver.PlayStages(stages, kSearchEnds, stages.size()));
        const ChapterDigest continued = driver.Digest();
        g.Seconds(1);
        ExpectNoMisses(driver);
        ExpectEndsInChapterE(continued);
        EXPECT_TRUE(continued.SameEndState(whole)) << "continued:\n" << continued.Text() << "whole:\n" << whole.Text();
        driver.Close();
    });
}

// The play command's seed switch: the first Play continues at chapter D, set up and taking clicks.
TEST(TLocationDWalkthrough, ThePlayCommandsSeedReachesAPlayableChapterD) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run(
        [&](GameHarness& g) {
            ASSERT_TRUE(driver.Continue(TLocationD::kClassName));
            const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterDWalk();
            ASSERT_TRUE(driver.PlayStages(stages, 0, 1));
            TLocationD* d = Chapter(g);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->GetBlackRubiesTaken(), 3);
            driver.Close();
        },
        "-at=TLocationD");
}
