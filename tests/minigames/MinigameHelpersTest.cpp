/*
 * Checks helpers the minigames share: the shuffle and the bounded draw that take their numbers
 * from the CRT generator, and the path by which an error in a level file becomes a false answer
 * and a line in the log. The random tests seed the generator with one value twice, first to work
 * out the expected result from raw draws, then to run the helper on the same draws. The level
 * tests use a fixture that points the data folder at a temporary one and read the log back from
 * there. The last of them sends damaged files through the real readers.
 */
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "minigames/Labyrinth/cLabLevel.h"
#include "minigames/LevelReadError.h"
#include "minigames/MinigameShuffle.h"
#include "minigames/Sliders/SlidersMinigame.h"
#include "minigames/Trap/TrapLevelFile.h"
#include "minigames/rules/LabyrinthRules.h"

#include "core/FileUtils.h"
#include "platform/CRuntime.h"
#include "support/TestSupport.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

using namespace Tesmi;

TEST(MinigameShuffle, EachPositionFromTheSecondSwapsWithADrawUpToItself)
{
    // Sizes 0 and 1 must take no draw at all, 2 takes one and 9 takes eight.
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
        // The draw that follows the expected ones. If the shuffle took one draw too many or too
        // few, the generator would stand elsewhere afterwards and the last check would differ,
        // even where the order came out right.
        const int next = Platform::CrtRand();
        Platform::CrtSrand(51);
        RandomShuffle(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, expected);
        EXPECT_EQ(Platform::CrtRand(), next) << "one draw per position from the second";
    }
}

TEST(MinigameShuffle, RangesWiderThanOneDrawJoinDraws)
{
    // A draw has 15 bits, 0 to 32767, so a wider range needs two. The first draw makes the high
    // part: with 4 and then 0 the joined number is 4 * 32768 = 131072, which modulo 100000 gives
    // 31072.
    Platform::CrtSrand(3);
    const std::size_t high = static_cast<std::size_t>(Platform::CrtRand());
    const std::size_t low = static_cast<std::size_t>(Platform::CrtRand());
    Platform::CrtSrand(3);
    EXPECT_EQ(CrtRandBelow(100000), (high << 15 | low) % 100000);
    // 32768 is the widest range one draw covers: the draw is already below it, so the modulo
    // leaves it as it is.
    Platform::CrtSrand(3);
    EXPECT_EQ(CrtRandBelow(32768), high) << "a range one draw covers takes one";
}

// Gives each test an empty data folder of its own, where the log is written as log.txt.
class LevelErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data folder is shared by the whole process, so the old one is kept before it is
        // replaced and put back in TearDown, while the temporary folder still exists.
        previous = GetDataFolder();
        SetDataFolder(dir.Path());
    }
    void TearDown() override { SetDataFolder(previous); }
    std::string Log() const { return TestSupport::ReadFile(dir.File("log.txt")); }

    TestSupport::TempDir dir;
    std::string previous;
};

TEST_F(LevelErrors, TheReaderAnswersFalseAndLogsTheFormattedTextAfterTheFileName)
{
    std::string caught;
    const bool read = ReadLevelCatching("levels/trap_3.xml", [&] {
        try {
            RaiseLevelError("expected the element '%s' but found '%s'", "TrapLevelDefinition", "Other");
        } catch (const xLevelError& e) {
            caught = e.what();
            // Thrown on so that the reader sees the error too. Swallowed here, the callback would
            // end normally and the read would count as a success.
            throw;
        }
    });
    EXPECT_FALSE(read);
    const std::string text = "expected the element 'TrapLevelDefinition' but found 'Other'";
    EXPECT_EQ(caught, text);
    EXPECT_NE(Log().find("The level file 'levels/trap_3.xml' cannot be read: " + text), std::string::npos) << Log();
}

TEST_F(LevelErrors, LongTextsAreCutAtTheBufferAndOtherErrorsAreCaughtToo)
{
    // Longer than the message buffer, so the formatted text has to be cut.
    const std::string longName(3000, 'x');
    std::string caught;
    try {
        RaiseLevelError("unexpected element '%s'", longName.c_str());
    } catch (const xLevelError& e) {
        caught = e.what();
    }
    // One character of the buffer goes to the closing zero. The text is cut at its end, so its
    // first 20 characters are still the message's own.
    EXPECT_EQ(caught.size(), std::size_t(kLevelErrorLength - 1));
    EXPECT_EQ(caught.substr(0, 20), "unexpected element '");

    // A failed lexical_cast throws a standard exception and has a text to log. The thrown 7 has
    // none, so its line says "unknown error". A callback that throws nothing answers true.
    EXPECT_FALSE(ReadLevelCatching("a.xml", [] { (void)boost::lexical_cast<int>("seven"); }));
    EXPECT_FALSE(ReadLevelCatching("b.xml", [] { throw 7; }));
    EXPECT_TRUE(ReadLevelCatching("c.xml", [] {}));
    EXPECT_NE(Log().find("The level file 'b.xml' cannot be read: unknown error"), std::string::npos);
}

// Each level reader given a damaged file: the read fails and the log names the
// file, then says in plain words what is wrong with it.
TEST_F(LevelErrors, EveryLevelReaderNamesTheDamagedFileInPlainWords)
{
    // A well-formed 2 by 2 maze, written by the game's own writer. Dropping its last byte leaves
    // 55 of 56, so the length is the only thing wrong with it.
    LabLevelData maze;
    maze.w = maze.h = 2;
    maze.exitX = maze.exitY = 1;
    maze.walls.assign(16, 0);
    maze.keys.assign(16, 0);
    std::vector<std::uint8_t> mazeBytes = WriteLabLevelFile(maze);
    mazeBytes.pop_back();

    // Each row holds a file's content, the reader to run on it and the exact text the log must
    // give after "cannot be read: ".
    const struct {
        const char* reader;
        const char* file;
        std::string content;
        std::function<bool(const std::string&)> read;
        std::string error;
    } cases[] = {
        {"sliders, a slider's tag mangled", "sliders_4.xml",
         "<SlidersLevelDefinition dimention=\"7\" exitPosition=\"5\">\n"
         "  <slider row=\"1\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"2\"/>\n"
         "  <slidHorizontal=\"true\" length=\"3\" isKey=\"false\"/>\n"
         "</SlidersLevelDefinition>\n",
         [](const std::string& path) {
             SlidersMinigame screen(nullptr, "TEMP");
             const bool read = SlidersMinigame::ReadLevelFile(path, screen);
             GamesBase::ReleaseStatics();
             return read;
         },
         "unexpected element 'slidHorizontal=\"true\"'"},
        {"sliders, cut inside a slider's tag", "sliders_5.xml",
         "<SlidersLevelDefinition dimention=\"6\" exitPosition=\"3\">\n"
         "  <slider row=\"1\" col=\"1\" goalRow=\"1\" goalCol=\"1\" length=\"2\"/>\n  <slider row=\"2",
         [](const std::string& path) {
             SlidersMinigame screen(nullptr, "TEMP");
             const bool read = SlidersMinigame::ReadLevelFile(path, screen);
             GamesBase::ReleaseStatics();
             return read;
         },
         "XML syntax error: the file ends inside a tag"},
        {"hidden matching, cut inside a tag", "hidden_matching.xml",
         "<HiddenMatchingElements>\n  <Level nr=\"1\" row=\"2\" col=\"2\"/>\n  <Level nr=\"2\" ro",
         [](const std::string& path) {
             // The levels are held in static state, so they are forgotten before the read, to
             // start from none, and after it, to leave none to later tests.
             HiddenMatchingElements::ForgetLevels();
             const bool read = HiddenMatchingElements::ReadLevelsFrom(path);
             HiddenMatchingElements::ForgetLevels();
             return read;
         },
         "XML syntax error: the file ends inside a tag"},
        {"trap, cut inside a tag", "trap_2.xml",
         "<TrapLevelDefinition dimention=\"5\" stages_left=\"2\">\n  <Obstacle row=\"1\" co",
         [](const std::string& path) {
             TrapBoard board;
             int stagesLeft = 0;
             return ReadTrapLevelFile(path, board, stagesLeft);
         },
         "XML syntax error: the file ends inside a tag"},
        {"trap, a number that is none", "trap_3.xml",
         "<TrapLevelDefinition dimention=\"five\" stages_left=\"2\"/>\n",
         [](const std::string& path) {
             TrapBoard board;
             int stagesLeft = 0;
             return ReadTrapLevelFile(path, board, stagesLeft);
         },
         "the attribute 'dimention' has the wrong value 'five'"},
        {"labyrinth, one byte short", "labyrinth_1.lev", std::string(mazeBytes.begin(), mazeBytes.end()),
         [](const std::string& path) {
             cLabLevel level(nullptr);
             return level.LoadLevelFile(path);
         },
         "the file has 55 bytes instead of 56"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        const std::string path = dir.File(c.file);
        TestSupport::WriteFile(path, c.content);
        // The log grows from row to row. Only what this read added is searched, so an earlier row
        // with the same error text cannot satisfy the check.
        const std::size_t logged = Log().size();
        EXPECT_FALSE(c.read(path));
        const std::string added = Log().substr(logged);
        // The closing line break is part of the search, so nothing may follow the expected error
        // on its line.
        EXPECT_NE(added.find("The level file '" + path + "' cannot be read: " + c.error + "\n"), std::string::npos)
            << added;
        // Plain words also means printable ASCII, 32 to 126, and line ends. A byte from 128 up
        // fails whether char is signed (it is negative) or unsigned (it is above 126).
        for (const char byte : added)
            EXPECT_TRUE(byte == '\n' || byte == '\r' || (byte >= ' ' && byte < 127)) << added;
    }
}
