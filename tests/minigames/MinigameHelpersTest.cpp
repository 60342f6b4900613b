#include "minigames/LevelReadError.h"
#include "minigames/MinigameShuffle.h"

#include "core/FileUtils.h"
#include "platform/CRuntime.h"
#include "support/TestSupport.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

using namespace Tesmi;

TEST(MinigameShuffle, EachPositionFromTheSecondSwapsWithADrawUpToItself)
{
    for (std::size_t size : {0u, 1u, 2u, 9u}) {
        SCOPED_TRACE(size);
        std::vector<int> shuffled(size);
        std::iota(shuffled.begin(), shuffled.end(), 0);
        std::vector<int> expected = shuffled;
        Platform::CrtSrand(51);
        std::vector<int> draws;
        for (std::size_t p = 1; p < size; ++p) {
            draws.push_back(Platform::CrtRand());
            std::swap(expected[p], expected[static_cast<std::size_t>(draws.back()) % (p + 1)]);
        }
        const int next = Platform::CrtRand();
        Platform::CrtSrand(51);
        RandomShuffle(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, expected);
        EXPECT_EQ(Platform::CrtRand(), next) << "one draw per position from the second";
    }
}

TEST(MinigameShuffle, RangesWiderThanOneDrawJoinDraws)
{
    Platform::CrtSrand(3);
    const std::size_t high = static_cast<std::size_t>(Platform::CrtRand());
    const std::size_t low = static_cast<std::size_t>(Platform::CrtRand());
    Platform::CrtSrand(3);
    EXPECT_EQ(CrtRandBelow(100000), (high << 15 | low) % 100000);
    Platform::CrtSrand(3);
    EXPECT_EQ(CrtRandBelow(32768), high) << "a range one draw covers takes one";
}

class LevelErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = GetDataFolder();
        SetDataFolder(dir.Path());
    }
    void TearDown() override { SetDataFolder(previous); }
    std::string Log() const { return TestSupport::ReadFile(dir.File("log.txt")); }

    TestSupport::TempDir dir;
    std::string previous;
};

TEST_F(LevelErrors, TheReaderAnswersFalseAndLogsTheFormattedText)
{
    std::string caught;
    const bool read = ReadLevelCatching([&] {
        try {
            RaiseLevelError("Oczekiwa\xB3" "em sekcji '%s' a dosta\xB3" "em '%s'", "TrapLevelDefinition", "Other");
        } catch (const xLevelError& e) {
            caught = e.what();
            throw;
        }
    });
    EXPECT_FALSE(read);
    const std::string text = "Oczekiwa\xB3" "em sekcji 'TrapLevelDefinition' a dosta\xB3" "em 'Other'";
    EXPECT_EQ(caught, text) << "the code page's bytes stay as written";
    EXPECT_NE(Log().find(text), std::string::npos);
}

TEST_F(LevelErrors, LongTextsAreCutAtTheBufferAndOtherErrorsAreCaughtToo)
{
    const std::string longName(3000, 'x');
    std::string caught;
    try {
        RaiseLevelError("Nieoczekiwana sekcja '%s'", longName.c_str());
    } catch (const xLevelError& e) {
        caught = e.what();
    }
    EXPECT_EQ(caught.size(), std::size_t(kLevelErrorLength - 1));
    EXPECT_EQ(caught.substr(0, 22), "Nieoczekiwana sekcja '");

    EXPECT_FALSE(ReadLevelCatching([] { (void)boost::lexical_cast<int>("seven"); }));
    EXPECT_FALSE(ReadLevelCatching([] { throw 7; }));
    EXPECT_TRUE(ReadLevelCatching([] {}));
    EXPECT_NE(Log().find("unknown error"), std::string::npos);
}
