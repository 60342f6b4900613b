#include <gtest/gtest.h>

#include <random>

#include "core/MersenneTwister.h"
#include "core/Random.h"

using Tesmi::MersenneTwister;

// Every value is the standard MT19937 output with its top bit cleared,
// across several regenerations of the state.
TEST(MersenneTwister, MatchesStandardSequence) {
    MersenneTwister mt(5489);
    EXPECT_EQ(mt.Next(), 3499211612 & 0x7FFFFFFF);
    std::mt19937 reference(5489);
    reference();
    for (int i = 1; i < 2000; ++i) {
        ASSERT_EQ(static_cast<std::uint32_t>(mt.Next()), reference() & 0x7FFFFFFFu) << i;
    }
}

TEST(MersenneTwister, SeedZeroMeansDefault) {
    MersenneTwister zero(0), byDefault, explicitSeed(4357);
    for (int i = 0; i < 10; ++i) {
        const int v = zero.Next();
        EXPECT_EQ(v, byDefault.Next());
        EXPECT_EQ(v, explicitSeed.Next());
    }
}

TEST(Random, GlobalDrawsAndBounds) {
    Tesmi::SRand(5489);
    MersenneTwister mirror(5489);

    EXPECT_EQ(Tesmi::RandInt(0), 0);  // draws nothing
    EXPECT_EQ(Tesmi::Rand(), mirror.Next());
    EXPECT_EQ(Tesmi::RandInt(1), 0);  // draws one value
    mirror.Next();
    EXPECT_EQ(Tesmi::RandInt(10), mirror.Next() % 10);
    // A negative bound is taken as unsigned.
    EXPECT_EQ(Tesmi::RandInt(-1), static_cast<int>(static_cast<std::uint32_t>(mirror.Next()) % 0xFFFFFFFFu));

    EXPECT_EQ(Tesmi::RandFloat(0.0f), 0.0f);  // draws nothing
    EXPECT_EQ(Tesmi::RandFloat(1.0f), static_cast<float>(mirror.Next() / 2147483647.0));
    for (int i = 0; i < 200; ++i) {
        const float f = Tesmi::RandFloat(-2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 0.0f);
        const int n = Tesmi::RandInt(7);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 7);
    }
}

TEST(Random, LinearGeneratorSequence) {
    // Seed 0 is replaced by the next value of the global generator.
    Tesmi::SRand(77);
    Tesmi::SeedRandom(static_cast<std::uint32_t>(Tesmi::Rand()));
    const float expected = Tesmi::RandomFloat(0, 1);
    Tesmi::SRand(77);
    Tesmi::SeedRandom(0);
    EXPECT_EQ(Tesmi::RandomFloat(0, 1), expected);

    // From seed 1: 1 * 214013 + 2531011 = 2745024, >> 16 = 41.
    Tesmi::SeedRandom(1);
    EXPECT_FLOAT_EQ(Tesmi::RandomFloat(0, 1), static_cast<float>(41 * 65537.0 / 4294967296.0));
    // With low > high the value falls in (high, low].
    for (int i = 0; i < 100; ++i) {
        const float f = Tesmi::RandomFloat(5, 3);
        ASSERT_GT(f, 3.0f);
        ASSERT_LE(f, 5.0f);
    }
}
