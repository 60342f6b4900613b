// A location's play time goes on over a close and a Continue: the speed
// trophy ("Runner", two locations in a row within two minutes in all) is not
// earned by a camp played for over two minutes before the close and briefly
// after the Continue.
#include "profile/CatalogueTrophies.h"
#include "profile/PlayerProfile.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"
#include "support/chapters/WalkChapterA.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TestSupport::ChapterDriver;
using TestSupport::GameHarness;

std::shared_ptr<Tesmi::SpeedTrophy> RunnerTrophy(const GameHarness& g) {
    if (const std::shared_ptr<Tesmi::PlayerProfile> profile = g.Profile())
        for (const auto& trophy : profile->mTrophies)
            if (auto speed = std::dynamic_pointer_cast<Tesmi::SpeedTrophy>(trophy);
                speed && speed->GetNameKey() == "TROPHIES_RUNNER")
                return speed;
    return nullptr;
}

TEST(LevelTimeOverAContinue, ACampPlayedLongBeforeACloseEarnsNoSpeedTrophyAfterIt) {
    const std::vector<TestSupport::WalkStage> stages = TestSupport::ChapterAWalk();
    GameHarness game;
    ChapterDriver driver(game);
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.NewGame(""));
        // A profile with one fast location behind it: the next one within
        // the time left would earn the trophy.
        const std::shared_ptr<Tesmi::SpeedTrophy> runner = RunnerTrophy(g);
        ASSERT_NE(runner, nullptr);
        runner->AddTime(5.0f, true);
        ASSERT_TRUE(driver.PlayStages(stages, 0, stages.size() - 1));
        ASSERT_TRUE(driver.Walkthrough({TestSupport::Wait(120)}));
        driver.Close();
    });
    if (HasFailure()) return;
    driver.Run([&](GameHarness& g) {
        ASSERT_TRUE(driver.Continue("TLocationA"));
        ASSERT_TRUE(driver.PlayStages(stages, stages.size() - 1, stages.size()));
        const std::shared_ptr<Tesmi::SpeedTrophy> runner = RunnerTrophy(g);
        ASSERT_NE(runner, nullptr);
        EXPECT_FALSE(runner->IsFinished()) << "earned by a camp played for over two minutes";
        EXPECT_EQ(runner->GetTotal(), 0) << "a location over the time starts the count anew";
        EXPECT_EQ(runner->GetTimeTotal(), 0.0f);
        driver.Close();
    });
}

}  // namespace
