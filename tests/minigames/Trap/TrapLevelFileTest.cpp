/*
 * Writes small stage files into a temporary folder, reads them with ReadTrapLevelFile and checks
 * the board, the count of stages left and the logged errors. Read wraps a body in a root element,
 * so a test can vary either of them. The data folder points at the temporary one during a test,
 * because the reader's messages go to log.txt there. Reading adds to the board it is given, so
 * leftovers from an earlier read matter.
 */
#include "minigames/Trap/TrapLevelFile.h"

#include "core/FileUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tesmi;

namespace {

class TrapLevelFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder is shared by the whole process, so the old one is kept here and put back
        // in TearDown for the tests that follow.
        previous = GetDataFolder();
        SetDataFolder(dir.Path());
    }
    void TearDown() override { SetDataFolder(previous); }

    bool Read(const std::string& body, const std::string& root = "TrapLevelDefinition dimention=\"5\" stages_left=\"3\"") {
        const std::string path = dir.File("stage.xml");
        // The root text carries its attributes, but a closing tag takes the name alone, so it is
        // cut at the first space. Without a space find gives npos and substr keeps the whole text.
        const std::string name = root.substr(0, root.find(' '));
        TestSupport::WriteFile(path, "<" + root + ">\n" + body + "</" + name + ">\n");
        return ReadTrapLevelFile(path, board, stagesLeft);
    }
    std::string Log() const { return TestSupport::ReadFile(dir.File("log.txt")); }

    TestSupport::TempDir dir;
    std::string previous;
    TrapBoard board;
    // A value that none of the files here contains, so a read that leaves it unset cannot pass for
    // one that worked.
    int stagesLeft = -7;
};

}  // namespace

TEST_F(TrapLevelFileTest, PiecesEmittersAndRulesAreRead) {
    ASSERT_TRUE(Read(R"(
  <Character row="3" col="1"/>
  <FigureFire row="2" col="4" dir="g"/>
  <FigureSmall row="1" col="2" not_movable="false" destroyed="" block_fire="4,2" banned_places="1,1;2"/>
  <FigureSmall row="5" col="5" block_fire="anywhere"/>
  <Crystals row="1" col="3" distance="2" vertical="True"/>
  <Crystals row="5" col="3" distance="1" vertical="true"/>
  <Obstacle row="4" col="9" dir="d"/>
  <FigureWithRock row="4" col="4" dir="x"/>
)"));
    EXPECT_EQ(stagesLeft, 3);
    ASSERT_EQ(board.Size(), 5);
    // The file counts from 1 and names the row first: row 3, col 1 becomes x = 0, y = 2.
    EXPECT_EQ(board.Cell(0, 2).kind, kTrapCharacter);
    EXPECT_EQ(board.Cell(0, 2).row, 2);
    EXPECT_EQ(board.Cell(3, 1).kind, kTrapFigureFire);

    const TrapCell& small = board.Cell(1, 0);
    EXPECT_TRUE(small.notMovable) << "presence counts, not the value";
    EXPECT_TRUE(small.destroyed);
    EXPECT_FALSE(small.blockEveryFire);
    ASSERT_EQ(small.blockFire.size(), 1u);
    EXPECT_EQ(small.blockFire[0], (TrapPosition{3, 1}));
    ASSERT_EQ(small.banned.size(), 1u) << "the part without a comma is skipped";
    EXPECT_EQ(small.banned[0], (TrapPosition{0, 0}));
    // The text "anywhere" stands for every fire figure, whereas "4,2" above is kept as a list with
    // the single cell (3, 1).
    EXPECT_TRUE(board.Cell(4, 4).blockEveryFire);

    EXPECT_FALSE(board.Cell(2, 0).vertical) << "only the exact text true";
    EXPECT_EQ(board.Cell(2, 0).distance, 2);
    EXPECT_TRUE(board.Cell(2, 4).vertical);
    EXPECT_EQ(board.Cell(3, 3).kind, kTrapFigureWithRock);

    // The fire figure's emitter, the dropped obstacle's emitter, and none for "x".
    ASSERT_EQ(board.Emitters().size(), 2u);
    const TrapFireEmitter& fire = board.Emitters()[0];
    EXPECT_EQ(fire.x, 3);
    EXPECT_EQ(fire.y, 1);
    EXPECT_EQ(fire.direction, kTrapUp);
    // Before any line is traced, the range and the remembered distance both start at the board
    // size, 5.
    EXPECT_EQ(fire.range, 5);
    EXPECT_EQ(fire.seenDistance, 5);
    EXPECT_EQ(board.Emitters()[1].x, 8) << "an emitter is added also for a piece off the board";
    EXPECT_EQ(board.Emitters()[1].direction, kTrapDown);
    // Column 9 must not be pulled in to the last column: the obstacle is dropped, although its
    // emitter stays at x = 8.
    for (int y = 0; y < 5; ++y) EXPECT_EQ(board.Cell(4, y).kind == kTrapObstacle, false);
}

TEST_F(TrapLevelFileTest, HintsAndTheirAlternatives) {
    ASSERT_TRUE(Read(R"(
  <Hint sx="1" sy="1" dx="1" dy="2"/>
  <Hint number="4" sx="2" sy="3" dx="2.5" dy="1" over="true">
    <Hint sx="2" sy="3" dx="3" dy="3" over="TRUE"/>
    <Hint sx="2" sy="3" dx="1" dy="3" over="true"/>
  </Hint>
  <Hint sx="5" sy="5" dx="4" dy="5"/>
)"));
    const auto& solution = board.Solution();
    ASSERT_EQ(solution.size(), 3u);
    // Hint places are moved to a count from 0 as well, but as floats, so that dx 2.5 below becomes
    // 1.5 and keeps its half.
    EXPECT_EQ(solution[0].dy, 1.0f);
    EXPECT_TRUE(solution[0].alternatives.empty());
    EXPECT_EQ(solution[1].number, 4);
    EXPECT_EQ(solution[1].dx, 1.5f);
    EXPECT_TRUE(solution[1].over);
    ASSERT_EQ(solution[1].alternatives.size(), 2u);
    // As with vertical, only the exact text "true" sets the flag; "TRUE" does not.
    EXPECT_FALSE(solution[1].alternatives[0].over);
    EXPECT_TRUE(solution[1].alternatives[1].over);
    EXPECT_TRUE(solution[2].alternatives.empty()) << "siblings after a nested hint stay solution moves";

    // A nested hint before any solution move has nothing to belong to.
    TrapBoard fresh;
    // Starts from an empty board, so the three solution moves read above cannot mix with the
    // single one expected below.
    board = fresh;
    ASSERT_TRUE(Read(R"(<Obstacle row="1" col="1"><Hint sx="1" sy="1" dx="1" dy="2"/></Obstacle>
  <Hint sx="1" sy="1" dx="2" dy="1"/>)"));
    ASSERT_EQ(board.Solution().size(), 1u);
    EXPECT_TRUE(board.Solution()[0].alternatives.empty());
}

TEST_F(TrapLevelFileTest, ErrorsEndTheReadingAndKeepWhatWasRead) {
    struct Case {
        const char* name;
        std::string root;
        std::string body;
        std::string message;
    };
    const std::string root = "TrapLevelDefinition dimention=\"5\" stages_left=\"2\"";
    // Each case has a message of its own, so the search in the log cannot be satisfied by the line
    // of an earlier case. The text "nan" must be refused although the usual float parsers accept
    // it. A banned place with a comma has to hold two numbers, while a part without a comma is
    // merely skipped.
    const Case cases[] = {
        {"other root", "Level dimention=\"5\" stages_left=\"2\"", "",
         "expected the element 'TrapLevelDefinition' but found 'Level'"},
        {"no dimention", "TrapLevelDefinition stages_left=\"2\"", "", "the attribute \'dimention\' is missing"},
        {"no stages_left", "TrapLevelDefinition dimention=\"5\"", "", "the attribute \'stages_left\' is missing"},
        {"negative board", "TrapLevelDefinition dimention=\"-3\" stages_left=\"2\"", "", "the board size -3 is out of range"},
        {"giant board", "TrapLevelDefinition dimention=\"100000\" stages_left=\"2\"", "",
         "the board size 100000 is out of range"},
        {"no row", root, "<Obstacle col=\"1\"/>", "the attribute \'row\' is missing"},
        {"no col", root, "<Obstacle row=\"1\"/>", "the attribute \'col\' is missing"},
        {"no sx", root, "<Hint sy=\"1\" dx=\"1\" dy=\"1\"/>", "the attribute \'sx\' is missing"},
        {"no sy", root, "<Hint sx=\"1\" dx=\"1\" dy=\"1\"/>", "the attribute \'sy\' is missing"},
        {"no dx", root, "<Hint sx=\"1\" sy=\"1\" dy=\"1\"/>", "the attribute \'dx\' is missing"},
        {"no dy", root, "<Hint sx=\"1\" sy=\"1\" dx=\"1\"/>", "the attribute \'dy\' is missing"},
        {"unknown element", root, "<Statue row=\"1\" col=\"1\"/>", "unexpected element \'Statue\'"},
        {"banned place not a number", root, "<FigureSmall row=\"1\" col=\"1\" banned_places=\"1,x\"/>",
         "the attribute \'banned_places\' has the wrong value \'1,x\'"},
        {"row not a number", root, "<Obstacle row=\"one\" col=\"1\"/>", "the attribute \'row\' has the wrong value \'one\'"},
        {"hint not a number", root, "<Hint sx=\"nan\" sy=\"1\" dx=\"1\" dy=\"1\"/>", "the attribute \'sx\' has the wrong value \'nan\'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the previous read left: a 3 x 3 board, one emitter, one hint, 9 stages.
        board = TrapBoard();
        board.SetBoardSize(3);
        board.AddEmitter(0, 0, kTrapDown);
        board.Solution().emplace_back();
        stagesLeft = 9;
        // The character comes ahead of the faulty element, so it is read first and must survive
        // the error at cell (1, 1). Its dir gives one more emitter.
        EXPECT_FALSE(Read("<Character row=\"2\" col=\"2\" dir=\"p\"/>\n" + c.body, c.root));
        EXPECT_NE(Log().find("The level file '" + dir.File("stage.xml") + "' cannot be read: " + c.message),
                  std::string::npos)
            << Log();
        // A faulty root changes nothing, even when its dimention is good and only stages_left is
        // missing: both are checked before the board is touched. Once the root is accepted, the
        // size becomes 5, and the old emitter stays beside the character's new one, which makes 2.
        const bool rootRead = c.root == root;
        EXPECT_EQ(board.Size(), rootRead ? 5 : 3);
        EXPECT_EQ(stagesLeft, rootRead ? 2 : 9);
        EXPECT_EQ(board.Emitters().size(), rootRead ? 2u : 1u);
        if (rootRead) {
            EXPECT_EQ(board.Cell(1, 1).kind, kTrapCharacter) << "what was read before the error stays";
        }
    }
    EXPECT_FALSE(ReadTrapLevelFile(dir.File("missing.xml"), board, stagesLeft));
    EXPECT_NE(Log().find("The level file '" + dir.File("missing.xml") + "' cannot be read: the file cannot be opened"),
              std::string::npos);
    TestSupport::WriteFile(dir.File("empty.xml"), "  \n");
    // A file with nothing but blanks has no root element and must fail like a missing one.
    EXPECT_FALSE(ReadTrapLevelFile(dir.File("empty.xml"), board, stagesLeft));
}
