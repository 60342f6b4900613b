// Chapter A played through the real program from New game to the hand-over
// to chapter B: the cutscene, the tutorial, the hidden-object scene, the
// first trophy, the chest, the casket's rotation game, the shed and the path;
// once with the hint button at the marked steps, once closed and continued
// between every two stages.
#include "CampFixture.h"

#include "support/ChapterDriver.h"
#include "support/chapters/WalkChapterA.h"

#include <algorithm>

using namespace CampTest;
using TestSupport::ChapterDigest;
using TestSupport::ChapterDriver;
using TestSupport::WalkStage;

namespace {

// The last `count` pushes and removals of locations (chapter B's loading
// screen comes and goes after them).
std::vector<std::string> LastScreens(const ChapterDigest& digest, std::size_t count) {
    std::vector<std::string> locations;
    for (const std::string& entry : digest.screens)
        if (entry.find(" TLocation") != std::string::npos) locations.push_back(entry);
    const std::size_t from = locations.size() > count ? locations.size() - count : 0;
    return {locations.begin() + static_cast<std::ptrdiff_t>(from), locations.end()};
}

// A new game played through all stages in one run; its end digest.
ChapterDigest PlayWhole(const TestSupport::ChapterAWalkOptions& options) {
    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterASavedFields);
    const std::vector<WalkStage> stages = TestSupport::ChapterAWalk(options);
    ChapterDigest end;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.NewGame(""));
        ASSERT_TRUE(driver.PlayStages(stages, 0, stages.size()));
        g.Seconds(1);
        end = driver.Digest();
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_NEXT_LOCATION"));
        TestSupport::ExpectNoMissedLookups(driver);
        driver.Close();
    });
    return end;
}

}  // namespace

// New game to the hand-over; the hint button before the chest, the shed and
// the path shows its effect on that object.
TEST(TLocationA, NewGamePlaysToTheHandOverWithHintsOnTheNextObjects) {
    const ChapterDigest end = PlayWhole({true});
    if (HasFailure()) return;
    EXPECT_EQ(end.top, "TLocationB");
    EXPECT_EQ(LastScreens(end, 2), (std::vector<std::string>{"push TLocationB", "remove TLocationA"}));
    EXPECT_EQ(end.location, "TLocationB");
    EXPECT_NE(std::find(end.completed.begin(), end.completed.end(), "TLocationA"), end.completed.end());
}

// Closed and continued between every two stages (after the hidden-object
// scene among them), the walkthrough ends as the one played in one run.
TEST(TLocationA, AWalkthroughContinuedAfterEveryStageEndsAsOnePlayedInOneRun) {
    const ChapterDigest whole = PlayWhole({});
    if (HasFailure()) return;

    GameHarness game;
    ChapterDriver driver(game);
    driver.SetSavedFieldsReader(TestSupport::ChapterASavedFields);
    const std::vector<WalkStage> stages = TestSupport::ChapterAWalk();
    ChapterDigest end;
    for (std::size_t stage = 0; stage < stages.size() && !HasFailure(); ++stage) {
        driver.Run([&](GameHarness& g) {
            if (stage == 0) {
                ASSERT_TRUE(driver.NewGame(""));
            } else {
                SCOPED_TRACE("continued before stage " + stages[stage].name);
                ASSERT_TRUE(driver.Continue("TLocationA"));
            }
            ASSERT_TRUE(driver.PlayStages(stages, stage, stage + 1));
            TestSupport::ExpectNoMissedLookups(driver);
            if (stage + 1 == stages.size()) {
                g.Seconds(1);
                end = driver.Digest();
                EXPECT_TRUE(g.SoundStarted("SND_COMMON_NEXT_LOCATION"));
                EXPECT_EQ(LastScreens(end, 2), (std::vector<std::string>{"push TLocationB", "remove TLocationA"}));
            }
            driver.Close();
        });
    }
    if (HasFailure()) return;
    EXPECT_TRUE(end.SameEndState(whole)) << "continued:\n" << end.Text() << "in one run:\n" << whole.Text();
}
