/*
 * Checks the wheels puzzle's rules on plain vectors, without a game or screen. A board is a list
 * of positions 0 to 3 plus a list of links naming each wheel's partner, and a click turns both.
 * The cases cover turning, building and validating links, scrambling, stage tables, arm paths,
 * limits, the oracle and the hint's arrow count. Randomness is passed in as a function: seeded
 * runs cover many boards, while the scripted draws make a scramble's result exact. Tests using the
 * script must set both the draws and the read index first.
 */
#include "minigames/rules/WheelsRules.h"

#include "platform/CRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Tesmi;

namespace {

// A seeded draw sequence standing in for the runtime's rand.
std::vector<int> gDraws;
// Index of the next unread draw; after a scramble it also tells how many scripted draws were
// taken.
std::size_t gNextDraw = 0;
int ScriptedRand()
{
    // Past the end it yields 0 without advancing, so the index stops at the script's length.
    return gNextDraw < gDraws.size() ? gDraws[gNextDraw++] : 0;
}

}  // namespace

TEST(WheelsRules, ClicksTurnTheWheelAndItsPartnerWithWrap)
{
    // Wheel 0 drags wheel 2, 1 drags 0, 2 drags 3 and 3 drags 1. The link goes one way: clicking 2
    // does not move 0.
    const std::vector<int> links = {2, 0, 3, 1};
    struct Case {
        std::vector<int> before;
        int wheel;
        bool forward;
        std::vector<int> after;
    } cases[] = {
        {{0, 0, 0, 0}, 0, true, {1, 0, 1, 0}},
        {{3, 1, 3, 2}, 0, true, {0, 1, 0, 2}},  // 3 -> 0
        {{0, 1, 2, 0}, 1, false, {3, 0, 2, 0}},  // 0 -> 3
        {{1, 1, 1, 1}, 3, false, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> positions = c.before;
        Wheels::TurnWheel(positions, links, c.wheel, c.forward);
        EXPECT_EQ(positions, c.after) << "wheel " << c.wheel << (c.forward ? " forward" : " back");
    }
}

TEST(WheelsRules, LinksOverManySeedsHaveNoSelfAndNoPairs)
{
    // Three is the smallest count that works: two wheels without self-links can only form a pair.
    for (int count = 3; count <= 10; ++count) {
        for (unsigned seed = 1; seed <= 200; ++seed) {
            Platform::CrtSrand(seed);
            std::vector<int> links;
            Wheels::BuildLinks(links, count, Platform::CrtRand);
            ASSERT_EQ(links.size(), static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) {
                const int p = links[static_cast<std::size_t>(i)];
                ASSERT_NE(p, i) << "count " << count << " seed " << seed;
                // Wheels that were each other's partner would turn the same two wheels whichever
                // was clicked.
                ASSERT_NE(links[static_cast<std::size_t>(p)], i) << "count " << count << " seed " << seed;
            }
            // A permutation: every wheel is some wheel's partner.
            std::vector<int> sorted = links;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i);
        }
    }
}

TEST(WheelsRules, LinksValidRefusesSelvesPairsAndStrays)
{
    EXPECT_TRUE(Wheels::LinksValid({1, 2, 0}));
    // Wheel 0 is linked to itself here; the next case has two mutual pairs, and the last one names
    // wheel 5 of three.
    EXPECT_FALSE(Wheels::LinksValid({0, 2, 1}));
    EXPECT_FALSE(Wheels::LinksValid({1, 0, 3, 2}));
    EXPECT_FALSE(Wheels::LinksValid({1, 2, 5}));
}

TEST(WheelsRules, AScrambleLandingSolvedGoesOnWithAnotherPass)
{
    // Links 0->1, 1->2, 2->3, 3->0. Four back turns of wheel 0 land solved;
    // the second pass (wheel 1 once, wheel 0 three times) keeps the first's turns.
    const std::vector<int> links = {1, 2, 3, 0};
    // A draw picks its wheel by the remainder of the wheel count: 0, 4, 8 and 12 all give wheel 0.
    gDraws = {0, 4, 8, 12, 1, 0, 0, 0};
    gNextDraw = 0;
    std::vector<int> positions;
    Wheels::Scramble(positions, links, 4, 2, 4, &ScriptedRand);
    EXPECT_EQ(gNextDraw, 8u) << "two passes of four draws";
    // From {2,2,2,2}, wheel 1 back gives {2,1,1,2}; three back turns of wheel 0 then give 2->3 and
    // 1->2 by wrapping.
    EXPECT_EQ(positions, (std::vector<int>{3, 2, 1, 2}));
}

TEST(WheelsRules, ComplexityBelowOneCountsAsOne)
{
    const std::vector<int> links = {1, 2, 3, 0};
    for (int complexity : {0, -3}) {
        // One draw means one back turn, of wheel 2 and its partner 3, from the target 1.
        gDraws = {2};
        gNextDraw = 0;
        std::vector<int> positions;
        Wheels::Scramble(positions, links, 4, 1, complexity, &ScriptedRand);
        EXPECT_EQ(positions, (std::vector<int>{1, 1, 0, 0})) << complexity;
    }
    EXPECT_EQ(Wheels::EffectiveComplexity(0), 1);
    EXPECT_EQ(Wheels::EffectiveComplexity(6), 6);
}

TEST(WheelsRules, StagesRunTargetsOneTwoThreeZeroWithEyesTwoThreeFourOne)
{
    const int targets[] = {1, 2, 3, 0};
    // The sign is the target plus one, so target 0 has sign 1.
    const int signs[] = {2, 3, 4, 1};
    for (int wheels = 4; wheels <= 7; ++wheels) {
        EXPECT_EQ(Wheels::TargetOfStage(wheels), targets[wheels - 4]);
        EXPECT_EQ(Wheels::SignOfTarget(Wheels::TargetOfStage(wheels)), signs[wheels - 4]);
    }
}

TEST(WheelsRules, TheWholeArmNumberNamesTheWheel)
{
    struct Case {
        const char* path;
        int wheel;
    } cases[] = {{"_root.Table.Arm1", 0},  {"_root.Table.Arm7", 6},  {"_root.Table.Arm10", 9},
                 {"_root.Table.Arm12", 11}, {"_root.Table.Arm0", -1}, {"_root.Table.Arm", -1},
                 {"", -1},                  {"_root.Table.Arm99999999", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Wheels::WheelOfArmPath(c.path), c.wheel) << c.path;
}

TEST(WheelsRules, LimitsOfTheSceneValuesAndTheStoredCount)
{
    EXPECT_EQ(Wheels::EffectiveMaxWheels(2), 4);
    EXPECT_EQ(Wheels::EffectiveMaxWheels(7), 7);
    struct Case {
        // One more than the maximum is kept, as it marks all stages done. For {6, 2} the maximum
        // first rises to 4, so 5 is the cap.
        int stored, maxWheels, used;
    } cases[] = {{4, 7, 4}, {6, 7, 6}, {8, 7, 8}, {9, 7, 8}, {1000, 7, 8}, {-5, 7, 4}, {2, 7, 4}, {6, 2, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(Wheels::ClampStoredCount(c.stored, c.maxWheels), c.used) << c.stored << " of " << c.maxWheels;
}

TEST(WheelsRules, TheOracleFindsTheFewestClicksOrNone)
{
    const std::vector<int> links = {1, 2, 3, 0};
    std::vector<int> clicks;
    ASSERT_TRUE(Wheels::OracleClicks({1, 1, 1, 1}, links, 1, clicks));
    EXPECT_TRUE(clicks.empty()) << "a solved board needs no click";
    ASSERT_TRUE(Wheels::OracleClicks({0, 0, 1, 1}, links, 1, clicks));
    EXPECT_EQ(clicks, std::vector<int>{0});
    // Each click adds 2 to the sum of positions: an odd distance has no solution.
    EXPECT_FALSE(Wheels::OracleClicks({0, 1, 1, 1}, links, 1, clicks));
    // The list still held the previous answer {0}, so a failed search must empty it.
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(Wheels::OracleClicks(std::vector<int>(11, 0), std::vector<int>(11, 1), 1, clicks))
        << "beyond the oracle's size";
}

TEST(WheelsRules, TheHintShowsTheFirstFewClicks)
{
    // Indexed by the clicks still needed; from six upwards the count stays at four.
    const int arrows[] = {0, 1, 1, 2, 3, 3, 4, 4, 4};
    for (int clicks = 0; clicks <= 8; ++clicks)
        EXPECT_EQ(Wheels::HintArrowCount(clicks), arrows[clicks]) << clicks;
}
