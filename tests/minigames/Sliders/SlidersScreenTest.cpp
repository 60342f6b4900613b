// The sliding-block screen without the program around it: its level files,
// its board's arrows and slides on the screen's clock, the hint's display
// and the screen's stage handling.
#include "minigames/Sliders/SlidersMinigame.h"

#include "core/CpuTally.h"
#include "core/FileUtils.h"
#include "graphics/widgets/ButtonWidget.h"
#include "profile/PlayerProfile.h"
#include "scenegraph/Clip.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Tesmi;

namespace {

using Board = SlidersMinigame::SlidersGame;

// Records the sounds the screen starts.
class SoundScreen : public SlidersMinigame {
public:
    using SlidersMinigame::SlidersMinigame;
    // Adds " looping " and the first four characters of the stop time to a looping sound, so 0.5
    // is recorded as "0.50". Answers true, so the screen takes the sound as started.
    bool PlaySoundByName(const char* name, int, double, bool looping, float stopAfter, bool) override
    {
        sounds.push_back(std::string(name) + (looping ? " looping " + std::to_string(stopAfter).substr(0, 4) : ""));
        return true;
    }
    std::vector<std::string> sounds;
};

// Gives each test an empty data folder, a new screen and fixed board statics. The numbers used
// below rest on these: at 64 pixels a cell and a speed of 8, four cells are 256 pixels and take
// half a second.
class SlidersScreen : public ::testing::Test {
protected:
    SlidersScreen()
    {
        // The old folder has to be read before the next line replaces it, since the destructor
        // puts it back.
        previous = GetDataFolder();
        SetDataFolder(dir.Path());
        SlidersMinigame::sBoardCellSize = 64;
        SlidersMinigame::sBoardSize = 448;
        SlidersMinigame::sSlidingSpeed = 8;
    }
    ~SlidersScreen() override
    {
        // Members are destroyed only after this body has run, so the screen is dropped by hand
        // while the temporary folder and the statics still exist.
        screen.reset();
        SetDataFolder(previous);
        GamesBase::ReleaseStatics();
    }

    // Writes the text over the same level.xml each time and reads it into the current screen. A
    // second call within a test therefore works on the screen that the first one filled.
    bool Read(const std::string& xml)
    {
        const std::string path = dir.File("level.xml");
        TestSupport::WriteFile(path, xml);
        return SlidersMinigame::ReadLevelFile(path, *screen);
    }
    std::string Log() const { return TestSupport::ReadFile(dir.File("log.txt")); }
    // Time on the screen's clock, in steps of a frame.
    void Pass(float seconds)
    {
        // The small margin keeps rounding in the summed float from adding a frame: for 0.02
        // seconds the loop runs at 0 and 0.01 and stops near 0.02, which makes two updates.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f)
            screen->GetCommandManager().Update(0.01f);
    }
    // Needs a board, so a test checks GetBoard first wherever the read may have built none.
    Board& board() { return *screen->GetBoard(); }

    TestSupport::TempDir dir;
    std::string previous;
    std::shared_ptr<SoundScreen> screen = std::make_shared<SoundScreen>(nullptr, "TEMP");
};

// The root is left open for sliders to be appended, with kEnd to close it. The attribute is spelt
// "dimention" in the level format itself, and the error texts below repeat that spelling.
const char* const kRoot = "<SlidersLevelDefinition dimention=\"6\" exitPosition=\"4\">";
const char* const kEnd = "</SlidersLevelDefinition>";

std::string Slider(const std::string& attributes)
{
    return "<slider " + attributes + "/>";
}

TEST_F(SlidersScreen, ARootWithoutSlidersBuildsAnEmptyBoard)
{
    ASSERT_TRUE(Read("<?xml version=\"1.0\"?>\n<SlidersLevelDefinition dimention=\"6\" exitPosition=\"3\"/>"));
    ASSERT_TRUE(screen->GetBoard());
    EXPECT_EQ(board().GetDimension(), 6);
    // The grid has a border cell on each side of the board, 6 + 2 = 8. The exit is cut into the
    // bottom border: row 7, at the column given by exitPosition.
    EXPECT_EQ(board().GetGrid().size(), 8u);
    EXPECT_EQ(board().GetGrid()[7][3], Sliders::kExitCell);
    EXPECT_TRUE(board().GetBlocks().empty());
}

TEST_F(SlidersScreen, OnlyTheTextTrueMakesAFlagAndWhatASliderHoldsIsDropped)
{
    // The first two sliders say 'True' and '1', which both read as false. The slider nested in the
    // third has no attributes at all, so reading it would fail the level instead of giving four
    // blocks.
    ASSERT_TRUE(Read(std::string(kRoot) +
                     Slider("row='1' col='1' goalRow='1' goalCol='1' isHorizontal='True' length='2'") +
                     Slider("row='1' col='3' goalRow='1' goalCol='3' isHorizontal='1' length='2'") +
                     "<slider row='2' col='4' goalRow='2' goalCol='4' isHorizontal='true' length='3' isKey='yes'>"
                     "<anything deep='1'><slider/></anything></slider>" +
                     Slider("row='3' col='4' goalRow='5' goalCol='4' length='2' isKey='true'") + kEnd));
    const auto& blocks = board().GetBlocks();
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_FALSE(blocks[0].horizontal);
    EXPECT_FALSE(blocks[1].horizontal);
    EXPECT_TRUE(blocks[2].horizontal);
    EXPECT_FALSE(blocks[2].key);
    EXPECT_TRUE(blocks[3].key);
    EXPECT_EQ(board().FindKeyBlock(), 3);
    // The goal grid stores the index of the block that belongs in a cell, here the key as the
    // fourth slider in the file.
    EXPECT_EQ(board().GetGoalGrid()[5][4], 3);
    for (const auto& block : blocks) {
        EXPECT_TRUE(block.clip->GetDrawCenter());
        EXPECT_EQ(static_cast<std::uint32_t>(block.clip->GetCenterColor()), 0xFF000000u);
    }
}

// One damaged level: the text must follow the path in the log line, and blocksKept tells how much
// of the level has to survive the failed read.
struct ErrorCase {
    const char* name;
    std::string xml;
    const char* text;
    std::size_t blocksKept;  // -1: no board
};

TEST_F(SlidersScreen, EveryErrorFailsTheReadWithItsTextAndKeepsWhatWasBuilt)
{
    const std::string ok = Slider("row='1' col='1' goalRow='1' goalCol='1' length='2'");
    std::string many = kRoot;
    // All 21 sliders lie on the same cells and just one block is kept, yet the read still fails on
    // their number. The limit is on the elements read and not on the blocks placed.
    for (int i = 0; i < 21; ++i)
        many += Slider("row='1' col='1' goalRow='1' goalCol='1' length='2'");
    // Errors in the root leave no board, while errors in a slider leave the board with the blocks
    // before it. Many entries never close the root, which works because the reader stops at the
    // first error and reports that one.
    const ErrorCase cases[] = {
        {"no dimention", "<SlidersLevelDefinition exitPosition='1'/>", "the attribute \'dimention\' is missing", std::size_t(-1)},
        {"no exit", "<SlidersLevelDefinition dimention='5'/>", "the attribute \'exitPosition\' is missing", std::size_t(-1)},
        {"no row", kRoot + ok + Slider("col='1' goalRow='1' goalCol='1' length='2'"), "the attribute \'row\' is missing", 1},
        {"no col", kRoot + ok + Slider("row='3' goalRow='1' goalCol='1' length='2'"), "the attribute \'col\' is missing", 1},
        {"no goalRow", kRoot + Slider("row='3' col='1' goalCol='1' length='2'"), "the attribute \'goalRow\' is missing", 0},
        {"no goalCol", kRoot + ok + Slider("row='3' col='1' goalRow='1' length='2'"), "the attribute \'goalCol\' is missing", 1},
        {"no length", kRoot + ok + Slider("row='3' col='1' goalRow='1' goalCol='1'"), "the attribute \'length\' is missing", 1},
        {"other root", "<Other dimention='5' exitPosition='1'/>", "unexpected element \'Other\'", std::size_t(-1)},
        {"other section", kRoot + ok + "<block/>" + kEnd, "unexpected element \'block\'", 1},
        {"dimension 8", "<SlidersLevelDefinition dimention='8' exitPosition='1'/>", "the attribute \'dimention\' is out of range",
         std::size_t(-1)},
        {"dimension 0", "<SlidersLevelDefinition dimention='0' exitPosition='1'/>", "the attribute \'dimention\' is out of range",
         std::size_t(-1)},
        {"exit beyond", "<SlidersLevelDefinition dimention='5' exitPosition='6'/>", "the attribute \'exitPosition\' is out of range",
         std::size_t(-1)},
        {"21 sliders", many, "too many elements 'slider'", 1},
        {"bad number", kRoot + Slider("row='x' col='1' goalRow='1' goalCol='1' length='2'"), "bad lexical cast", 0},
    };
    for (const ErrorCase& c : cases) {
        // Each case needs a screen of its own, or the board of the case before would still be
        // there when none is expected.
        screen = std::make_shared<SoundScreen>(nullptr, "TEMP");
        EXPECT_FALSE(Read(c.xml)) << c.name;
        EXPECT_NE(Log().find("The level file '" + dir.File("level.xml") + "' cannot be read: " + c.text), std::string::npos)
            << c.name;
        if (c.blocksKept == std::size_t(-1)) {
            EXPECT_FALSE(screen->GetBoard()) << c.name;
        } else {
            ASSERT_TRUE(screen->GetBoard()) << c.name;
            EXPECT_EQ(board().GetBlocks().size(), c.blocksKept) << c.name;
        }
    }
    // A file that cannot be opened is reported under the same opening words, with its own reason.
    EXPECT_FALSE(SlidersMinigame::ReadLevelFile(dir.File("missing.xml"), *screen));
    EXPECT_NE(Log().find("The level file '" + dir.File("missing.xml") + "' cannot be read: the file cannot be opened"),
              std::string::npos);
}

TEST_F(SlidersScreen, TheKeySlidesFourCellsIntoTheCubbyThenTheStageIsSolved)
{
    ASSERT_TRUE(Read(std::string(kRoot) + Slider("row='3' col='4' goalRow='5' goalCol='4' length='2' isKey='true'") +
                     Slider("row='1' col='1' goalRow='1' goalCol='1' isHorizontal='true' length='2'") + kEnd));
    int solved = 0;
    // Counts the calls instead of setting a flag, so a callback that ran twice would show as well.
    board().SetSolvedCallback([&] { ++solved; });
    const float speed = SlidersMinigame::sSlidingSpeed;
    const float y0 = board().GetBlocks()[0].clip->GetTranslation().y;
    // Arrow ids are a base plus the block's index: 200 moves a block left or up, 400 moves it
    // right or down. So 400 sends the key, block 0, downwards.
    screen->ButtonDownClicks(400, 1);
    EXPECT_TRUE(board().IsBusy());
    EXPECT_TRUE(board().GetBlocks()[1].minusArrow->mDisabled) << "every arrow is off";
    // The grid takes the new place at the click, before the slide has run. The 0 is the key's
    // index. It ends in rows 5 and 6, two cells down, while its clip goes two cells further, out
    // through the exit.
    EXPECT_EQ(board().GetGrid()[5][4], 0);
    EXPECT_EQ(board().GetGrid()[6][4], 0);
    EXPECT_EQ(screen->sounds, (std::vector<std::string>{"SOUND_SLIDERS_KEYBLOCK_TO_CUBBY looping 0.50"}));
    // Stops at 0.45 seconds, just short of the half second the slide takes. The next 0.1 seconds
    // carry the clock past its end.
    Pass(4 / speed - 0.05f);
    EXPECT_EQ(solved, 0);
    Pass(0.1f);
    EXPECT_EQ(solved, 1) << "after 4 / speed seconds";
    EXPECT_FALSE(board().IsBusy());
    // The path is 4 * 64 = 256 pixels, with 4 pixels allowed for the last frame.
    EXPECT_NEAR(board().GetBlocks()[0].clip->GetTranslation().y - y0, 4 * SlidersMinigame::sBoardCellSize, 4.0f);
}

TEST_F(SlidersScreen, BlockedArrowsAreSilentArrowsDuringASlideRunAfterItAndIdsOfNoBlockDoNothing)
{
    ASSERT_TRUE(Read(std::string(kRoot) +
                     Slider("row='1' col='1' goalRow='1' goalCol='1' isHorizontal='true' length='2'") +
                     Slider("row='2' col='1' goalRow='2' goalCol='1' length='2'") + kEnd));
    screen->ButtonDownClicks(200, 1);  // block 0 to the left: the wall
    EXPECT_TRUE(screen->sounds.empty());
    // Two frames go by, so that a slide queued by the blocked arrow would have begun.
    Pass(0.02f);
    EXPECT_FALSE(board().IsBusy());
    // With two blocks the valid ids are 200, 201, 400 and 401. These lie just below or above those
    // ranges, or far outside them.
    for (const int id : {199, 202, 402, 600, -1, 1000})
        screen->ButtonDownClicks(id, 1);
    EXPECT_TRUE(screen->sounds.empty());

    screen->ButtonDownClicks(400, 1);  // block 0 to the right: 4 cells
    ASSERT_TRUE(board().IsBusy());
    screen->ButtonDownClicks(401, 1);  // block 1 down, asked during the slide
    EXPECT_EQ(board().GetBlocks()[1].row, 2) << "not yet";
    // Makes 0.75 seconds: the first slide takes 0.5, and the rest is enough for the waiting one to
    // start. The row of block 1 is set at that start, so its three cells need not be finished.
    Pass(4 / SlidersMinigame::sSlidingSpeed + 0.25f);
    EXPECT_EQ(board().GetBlocks()[0].column, 5);
    EXPECT_EQ(board().GetBlocks()[1].row, 5) << "run once the slide ended";
    EXPECT_EQ(screen->sounds, (std::vector<std::string>{"SOUND_SLIDERS_MOVING_BLOCK", "SOUND_SLIDERS_MOVING_BLOCK"}));
}

TEST_F(SlidersScreen, AHintShowsArrowsForTheFirstMovesOrFailsWithTheClickHint)
{
    // Key above the exit: an empty way, nothing shown, true.
    ASSERT_TRUE(Read(std::string(kRoot) + Slider("row='5' col='4' goalRow='5' goalCol='4' length='2' isKey='true'") +
                     kEnd));
    // An empty way still counts as a hint found, unlike the failures further down, which return
    // false.
    EXPECT_TRUE(screen->ShowHint());
    EXPECT_TRUE(board().GetShownHint().empty());
    // One move left: one arrow for the key, 3 cells.
    ASSERT_TRUE(Read(std::string(kRoot) + Slider("row='4' col='4' goalRow='5' goalCol='4' length='2' isKey='true'") +
                     kEnd));
    EXPECT_TRUE(screen->ShowHint());
    ASSERT_EQ(board().GetShownHint().size(), 1u);
    EXPECT_EQ(board().GetShownHint()[0].block, 0);
    // One cell brings the key from row 4 to row 5, and two more take it out through the exit, so
    // the arrow shows 1 + 2 = 3.
    EXPECT_EQ(board().GetShownHint()[0].cells, 3);
    // Nothing can slide: false, the hint sound.
    screen->sounds.clear();
    // Two upright blocks of length 2 fill the 2 by 2 board. The key stands in column 1 and the
    // exit is at column 2, so there is neither a solution nor a move.
    ASSERT_TRUE(Read("<SlidersLevelDefinition dimention='2' exitPosition='2'>" +
                     Slider("row='1' col='1' goalRow='1' goalCol='1' length='2' isKey='true'") +
                     Slider("row='1' col='2' goalRow='1' goalCol='2' length='2'") + kEnd));
    EXPECT_FALSE(screen->ShowHint());
    EXPECT_EQ(screen->sounds, (std::vector<std::string>{"SND_COMMON_HINT"}));
    // No board at all.
    screen = std::make_shared<SoundScreen>(nullptr, "TEMP");
    EXPECT_FALSE(screen->ShowHint());
}

// A damaged level whose read stops at its eleventh slider, keeping ten blocks
// and a key outside the exit's column: no position of it is the goal, so its
// hint gives up at once, with the click hint. It searched every position it
// could reach (13,456 expansions, 1.7 CPU seconds under the sanitizers).
TEST_F(SlidersScreen, ADamagedLevelsHintGivesUpAtOnceWhenTheKeyCannotReachTheExit)
{
    const std::string level = TestSupport::ReadFile(std::string(std::getenv("TESMI_TEST_DATA")) +
                                                    "/minigames/sliders-level-damaged-slow-hint.xml");
    // An empty text could also make the read below fail, and would then pass for the damaged
    // level.
    ASSERT_FALSE(level.empty());
    EXPECT_FALSE(Read(level));
    ASSERT_EQ(board().GetBlocks().size(), 10u);
    const Sliders::Board& rules = board().GetRules();
    // The whole case rests on this: were the key in the exit's column, a long search could be
    // justified.
    ASSERT_NE(rules.blocks[static_cast<std::size_t>(rules.layout.key)].column, rules.layout.exitColumn);

    CpuTally cpu;
    Sliders::HintResult hint;
    {
        const CpuTally::Scope timing(cpu);
        // Calls the search directly because ShowHint returns only a bool, while the test needs the
        // step count. Zero steps means it gave up before expanding a single position.
        hint = Sliders::SearchHint(rules.layout, rules.grid, rules.goalGrid);
    }
    EXPECT_EQ(hint.state, AStarSearch::kFailed);
    EXPECT_EQ(hint.steps, 0);
    EXPECT_LT(cpu.Seconds(), 0.1);

    screen->sounds.clear();
    EXPECT_FALSE(screen->ShowHint());
    EXPECT_EQ(screen->sounds, (std::vector<std::string>{"SND_COMMON_HINT"}));
}

TEST_F(SlidersScreen, TheStageComesFromTheProfileAndTheLevelPathFromTheSet)
{
    // The profile has to be current before a screen is built, since the constructor already takes
    // its stage from it.
    auto profile = std::make_shared<PlayerProfile>();
    GamesBase::SetCurrentProfile(profile);
    profile->SetInt("SlidersMinigameFirst_LAST_STAGE", 2);
    SlidersMinigame first(nullptr, "First");
    EXPECT_EQ(first.GetStage(), 2);
    EXPECT_EQ(first.GetStageKey(), "SlidersMinigameFirst_LAST_STAGE");
    // Loading with 0 keeps the stage taken from the profile, so the path ends in 2.
    first.LoadStage(0);
    EXPECT_EQ(first.GetLevelPath(),
              "properties\\MinigameInstances\\SlidersMinigameLevels\\SlidersMinigameLevel_First_2.xml");
    // A damaged profile value starts the set at stage 1.
    profile->SetInt("SlidersMinigameZero_LAST_STAGE", 9);
    EXPECT_EQ(SlidersMinigame(nullptr, "Zero").GetStage(), 1);
    // This set has no entry in the profile and starts at stage 1 too.
    EXPECT_EQ(SlidersMinigame(nullptr, "Second").GetStage(), 1);
}

}  // namespace
