/*
 * Checks where a game screen's points, completed games and statistics go, depending on whether a
 * profile is selected. Points reach the HUD in both cases, while the other reports are dropped
 * without a profile. Selecting a profile in the middle of a test switches the target of the static
 * calls.
 */
#include <gtest/gtest.h>

#include "game/GameScreenFixture.h"

namespace {

using GameTest::Log;
using Tesmi::GamesBase;

class GamesBasePoints : public GameTest::GameScreenTest {};

TEST_F(GamesBasePoints, PointsReachTheHudWithOrWithoutAProfile)
{
    InstallHud();
    const auto screen = MakeScreen();
    screen->AddPoints(5);
    EXPECT_EQ(screen->Hud()->shownPoints, 5);
    const auto profile = SelectProfile();
    profile->miPoints = 10;
    screen->AddPoints(7);
    // The HUD adds to what it already shows, 5 + 7 = 12, while the profile adds to its own total,
    // 10 + 7 = 17.
    EXPECT_EQ(screen->Hud()->shownPoints, 12);
    EXPECT_EQ(profile->miPoints, 17);
}

TEST_F(GamesBasePoints, CompletedGamesBelongToTheCurrentProfile)
{
    GamesBase::AddCompletedGame("Tutorial");
    EXPECT_FALSE(GamesBase::IsGameCompleted("Tutorial"));
    EXPECT_TRUE(GamesBase::GetCompletedGames().empty());
    EXPECT_FALSE(GamesBase::GetStatsCollector());

    SelectProfile();
    EXPECT_FALSE(GamesBase::IsGameCompleted("Tutorial"));
    GamesBase::AddCompletedGame("Tutorial");
    GamesBase::AddCompletedGame("Tutorial");
    EXPECT_TRUE(GamesBase::IsGameCompleted("Tutorial"));
    // A game completed twice is listed twice; the list does not remove duplicates.
    EXPECT_EQ(GamesBase::GetCompletedGames(), (std::vector<std::string>{"Tutorial", "Tutorial"}));

    SelectProfile();
    EXPECT_FALSE(GamesBase::IsGameCompleted("Tutorial")) << "another profile";
}

TEST_F(GamesBasePoints, StatisticsReportsReachTheCollector)
{
    const auto screen = MakeScreen();
    const auto reportAll = [&] {
        GamesBase::StatsMove(true);
        GamesBase::StatsMove(false);
        GamesBase::StatsLevelStart();
        GamesBase::StatsLevelEnd(true);
        GamesBase::StatsCompletion(false);
        GamesBase::StatsTimedResult(true, 12.5f);
        screen->StatsTimeUp();
        screen->StatsGameFinished(true);
    };
    reportAll();
    EXPECT_TRUE(log->empty()) << "no profile";

    const auto profile = SelectProfile();
    profile->GetStatsCollector()->BeginLevel(screen.get(), "LogScreen", screen->GetInstanceId());
    // Drops what beginning the level may have logged, so that the comparison sees the reports
    // alone.
    log->clear();
    reportAll();
    // Eight reports give seven lines; the time of the timed result is read from the current record
    // below.
    EXPECT_EQ(*log, (Log{"stats correct move", "stats wrong move", "stats stage start", "stats stage won",
                         "stats game lost", "stats scene won", "stats finished"}));
    EXPECT_EQ(profile->GetStatsCollector()->GetCurrent()->mHoSceneTime, 12.5f);
}

}  // namespace
