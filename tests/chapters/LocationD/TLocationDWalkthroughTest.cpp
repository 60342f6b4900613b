// Chapter D played through the real program from a profile seeded there to
// the push of chapter E: the fire, the masks, the doors, both cubbies and
// their minigames, the button search, three wheels, the wheels game, the
// gate and the exit; again with a close and Continue during the search.
#include "D23Fixture.h"

#include "shell/TMenuWidget.h"
#include "support/ChapterDriver.h"
#include "support/chapters/WalkChapterD.h"

#include <algorithm>

using namespace LocationD23Test;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;

namespace {

// The stage the search is split at.
constexpr std::size_t kSearchEnds = 5;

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
        driver.Run([&](GameHarness&) {
            ASSERT_TRUE(driver.ContinueAt(TLocationD::kClassName));
            ASSERT_TRUE(driver.PlayStages(stages, 0, stages.size()));
            whole = driver.Digest();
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
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness&) {
        ASSERT_TRUE(driver.Continue(TLocationD::kClassName));
        EXPECT_EQ(driver.Digest().saved, atClose.saved);
        ASSERT_TRUE(driver.PlayStages(stages, kSearchEnds, stages.size()));
        const ChapterDigest continued = driver.Digest();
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
