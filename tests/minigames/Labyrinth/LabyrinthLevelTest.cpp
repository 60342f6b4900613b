// The labyrinth's level on the scripted clock: clicks that lay and turn
// arrows, the character's run checked against the engine-free run at any
// frame rate, the bad move and the walk back, the exit with keys missing,
// the hint trail and the reader's refusals.
#include "minigames/Labyrinth/LabyrinthTestLevels.h"
#include "minigames/Labyrinth/cLabLevel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace Tesmi;
using LabyrinthTest::LevelFromRows;

namespace {

constexpr float kFrame = 1.0f / 60;

// A level at the centre (512, 384) with its cell size, counting its callbacks.
struct LevelFixture {
    explicit LevelFixture(const LabLevelData& data) : level(nullptr)
    {
        level.SetTileImage(nullptr);
        level.SetLevel(data);
        level.SetCenter(512, 384);
        level.SetWinCallback([this] { ++wins; });
        level.SetNotEnoughKeysCallback([this] { ++missing; });
        level.SetWalkBackDoneCallback([this] {
            ++walkBacks;
            level.SetNotEnoughKeysCallback([this] { ++missing; });
        });
    }
    void ClickHalfCell(int x, int y)
    {
        level.SetCursor(int(level.GetOriginX()) + 40 * x + 20, int(level.GetOriginY()) + 40 * y + 20);
        level.Click(0);
    }
    // Frames until the character stands still (bad move, win, walk back done).
    void RunFor(float seconds)
    {
        for (float t = 0; t < seconds; t += kFrame)
            level.UpdateLevel(kFrame);
    }
    cLabCharacter& Character() { return *level.GetCharacter(); }

    cLabLevel level;
    int wins = 0, missing = 0, walkBacks = 0;
};

// Columns 0-3 and the last two, rows 0, 1 and the last two are margins.
const std::vector<std::string> kRoom = {
    "############", "############", "#S...#......", "##..........",
    "##..#.......", "############", "############", "############",
};

TEST(LabyrinthLevel, ClicksLayAndTurnArrowsOnlyInsideTheMargins)
{
    LevelFixture f(LevelFromRows(kRoom));
    struct Case {
        const char* what;
        int x, y, clicks, direction;  // direction -1: no arrow
    };
    const Case cases[] = {
        {"open only to the left: left, and left again", 4, 2, 2, kLabLeft},
        {"a crossing: down first", 6, 3, 1, kLabDown},
        {"a crossing turns clockwise: left", 6, 3, 1, kLabLeft},
        {"then up", 6, 3, 1, kLabUp},
        {"blocked ways are skipped: down, then right", 5, 4, 2, kLabRight},
        {"a wall takes no arrow", 5, 2, 1, -1},
        {"the left margin", 3, 3, 1, -1},
        {"the right margin", 10, 3, 1, -1},
        {"the bottom margin", 6, 6, 1, -1},
        {"the top margin", 6, 1, 1, -1},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.clicks; ++i)
            f.ClickHalfCell(c.x, c.y);
        const std::shared_ptr<cLabArrow> arrow = f.level.GetArrow(c.x, c.y);
        EXPECT_EQ(arrow ? arrow->direction : -1, c.direction) << c.what;
    }
    // No cell size before the tile set: no cursor, no arrow.
    cLabLevel bare(nullptr);
    bare.SetLevel(LevelFromRows(kRoom));
    bare.SetCursor(200, 200);
    EXPECT_EQ(bare.GetCursorX(), -1);
    bare.Click(0);
    EXPECT_EQ(bare.ArrowCount(), 0);
    // The total size follows a level read after the tile set.
    EXPECT_EQ(f.level.GetTotalWidth(), 6 * 80);
    EXPECT_EQ(f.level.GetTotalHeight(), 4 * 80);
}

// The engine's continuous run ends as the engine-free run does, for the
// solver's arrows and for each of them left out.
TEST(LabyrinthLevel, TheRunEndsAsTheRulesSay)
{
    const LabLevelData data = GenerateLabLevel(1, 12, 9, 3);
    std::vector<LabArrow> solution;
    ASSERT_EQ(SolveLabLevel(data, solution), LabSolveEnd::Won);
    for (std::size_t left = 0; left <= solution.size(); ++left) {
        std::vector<LabArrow> arrows = solution;
        if (left < solution.size())
            arrows.erase(arrows.begin() + std::ptrdiff_t(left));
        const LabRunResult expected = RunLabLevel(data, arrows);
        LevelFixture f(data);
        for (const LabArrow& a : arrows) {
            for (int i = LabClicksFor(data, a.x, a.y, a.direction); i > 0; --i)
                f.ClickHalfCell(a.x, a.y);
            ASSERT_TRUE(f.level.GetArrow(a.x, a.y));
        }
        f.level.StartRun();
        EXPECT_FALSE(f.level.IsInputEnabled());
        for (int frame = 0; frame < 60 * 120 && !f.wins && !f.missing && f.level.GetResetTimer() < 0; ++frame)
            f.level.UpdateLevel(kFrame);
        const char* what = left < solution.size() ? "one arrow left out" : "every arrow";
        switch (expected.end) {
            case LabRunEnd::Won:
                EXPECT_EQ(f.wins, 1) << what << " " << left;
                EXPECT_TRUE(f.Character().stopped);
                EXPECT_EQ(f.level.GetKeysLeft(), 0);
                break;
            case LabRunEnd::BadMove:
                EXPECT_GE(f.level.GetResetTimer(), 0) << what << " " << left;
                break;
            default:
                EXPECT_EQ(f.missing, 1) << what << " " << left;
                break;
        }
        EXPECT_EQ(f.Character().cellX, expected.x) << left;
        EXPECT_EQ(f.Character().cellY, expected.y) << left;
        // The won character stays where it is.
        if (f.wins) {
            f.RunFor(2);
            EXPECT_EQ(f.wins, 1);
            EXPECT_EQ(f.Character().cellX, data.exitX);
        }
    }
}

// One try of a level at one frame length: the half-cells the character
// stands on in turn, through the run and the walk back, and how the run
// ended and where.
struct LabTryRecord {
    std::vector<std::pair<int, int>> cells;
    LabRunEnd end = LabRunEnd::NoStart;
    int endX = -1, endY = -1;
    bool operator==(const LabTryRecord& o) const
    {
        return cells == o.cells && end == o.end && endX == o.endX && endY == o.endY;
    }
};

// Lays each try's arrows, starts the run and steps frames of `frame`
// seconds until it is won or the walk back has ended on the start.
std::vector<LabTryRecord> WalkTries(const LabLevelData& data, const std::vector<std::vector<LabArrow>>& tries,
                                    float frame)
{
    LevelFixture f(data);
    std::vector<LabTryRecord> records;
    for (const std::vector<LabArrow>& arrows : tries) {
        for (const LabArrow& a : arrows)
            for (int i = LabClicksFor(data, a.x, a.y, a.direction); i > 0; --i)
                f.ClickHalfCell(a.x, a.y);
        LabTryRecord record;
        record.cells.emplace_back(f.Character().cellX, f.Character().cellY);
        const int walkBacks = f.walkBacks, missing = f.missing;
        f.level.StartRun();
        for (int i = 0; i < 20000 && !f.wins && f.walkBacks == walkBacks; ++i) {
            f.level.UpdateLevel(frame);
            const std::pair<int, int> at(f.Character().cellX, f.Character().cellY);
            if (at != record.cells.back())
                record.cells.push_back(at);
            if (record.end == LabRunEnd::NoStart && (f.wins || f.missing > missing || f.level.GetResetTimer() >= 0)) {
                record.end = f.wins ? LabRunEnd::Won : f.missing > missing ? LabRunEnd::MissingKeys : LabRunEnd::BadMove;
                record.endX = at.first;
                record.endY = at.second;
            }
        }
        if (!f.wins) {
            EXPECT_EQ(f.walkBacks, walkBacks + 1) << "the walk back ends";
            EXPECT_FLOAT_EQ(f.Character().posX, 40.0f * data.startX + 8) << "standing on the start";
            EXPECT_FLOAT_EQ(f.Character().posY, 40.0f * data.startY + 8);
        }
        records.push_back(record);
        if (f.wins)
            break;
    }
    return records;
}

// The shipped levels, each try short of one of the solver's arrows and then
// with all of them, at 5, 12, 30 and 60 frames a second (a frame lasts at
// most 0.1 s, as the game's clock caps it): the character steps from
// half-cell to neighbouring free half-cell, ends each run where and as the
// engine-free run does, and walks the same half-cells at every rate.
TEST(LabyrinthLevel, TheWalkIsTheSameAtAnyFrameRate)
{
    for (const char* file : {"1.bin", "2.bin"}) {
        const std::string text =
            TestSupport::ReadFile(TestSupport::DemoDataPath(std::string("properties/MinigameInstances/Labirynth/") + file));
        LabLevelData data;
        std::string error;
        ASSERT_TRUE(ParseLabLevelFile(std::vector<std::uint8_t>(text.begin(), text.end()), data, error)) << file << error;
        std::vector<LabArrow> solution;
        ASSERT_EQ(SolveLabLevel(data, solution), LabSolveEnd::Won) << file;
        std::vector<std::vector<LabArrow>> tries;
        for (std::size_t left = 0; left < solution.size(); ++left) {
            tries.push_back(solution);
            tries.back().erase(tries.back().begin() + std::ptrdiff_t(left));
        }
        tries.push_back(solution);

        std::vector<LabTryRecord> first;
        for (const int rate : {60, 30, 12, 5}) {
            const float frame = std::min(1.0f / float(rate), 0.1f);
            const std::vector<LabTryRecord> records = WalkTries(data, tries, frame);
            ASSERT_EQ(records.size(), tries.size()) << file << " at " << rate << " a second";
            for (std::size_t t = 0; t < tries.size(); ++t) {
                const LabRunResult expected = RunLabLevel(data, tries[t]);
                const LabTryRecord& r = records[t];
                EXPECT_EQ(int(r.end), int(expected.end)) << file << " try " << t << " at " << rate;
                EXPECT_EQ(r.endX, expected.x) << file << " try " << t << " at " << rate;
                EXPECT_EQ(r.endY, expected.y) << file << " try " << t << " at " << rate;
                for (std::size_t i = 1; i < r.cells.size(); ++i) {
                    const auto& [x0, y0] = r.cells[i - 1];
                    const auto& [x1, y1] = r.cells[i];
                    EXPECT_EQ(std::abs(x1 - x0) + std::abs(y1 - y0), 1)
                        << file << " try " << t << " at " << rate << ": a jump from " << x0 << "," << y0;
                    EXPECT_TRUE(data.IsFree(x1, y1)) << file << " try " << t << " at " << rate;
                }
            }
            if (first.empty())
                first = records;
            else
                EXPECT_TRUE(records == first) << file << ": the walk at " << rate << " a second differs from 60";
        }
    }
}

TEST(LabyrinthLevel, ABadMoveStandsASecondThenWalksBackAndTheKeysReturnWithTheirCount)
{
    // Right from the start, over the key, into the wall at column 9.
    const LabLevelData data = LevelFromRows({
        "############", "############", "#S...k...#.E", "######.#####", "############", "############",
    });
    LevelFixture f(data);
    f.ClickHalfCell(6, 3);  // an arrow beside the way, pointing up
    ASSERT_EQ(f.level.ArrowCount(), 1);
    f.level.StartRun();
    f.RunFor(3.0f);
    ASSERT_GE(f.level.GetResetTimer(), 0) << "the bad move";
    EXPECT_EQ(f.Character().cellX, 8);
    EXPECT_EQ(f.Character().direction, kLabLeft) << "turned about";
    EXPECT_EQ(f.level.GetKeysLeft(), 0);
    EXPECT_FALSE(f.level.HasKey(5, 2));
    EXPECT_EQ(f.level.ArrowCount(), 1);
    f.RunFor(0.7f);
    EXPECT_EQ(f.Character().cellX, 8) << "it stands for 1 s";
    EXPECT_EQ(f.level.ArrowCount(), 1);
    f.RunFor(0.2f);
    EXPECT_EQ(f.level.ArrowCount(), 0) << "the arrows vanish as the walk back starts";
    EXPECT_TRUE(f.Character().followingPath);
    // 7 half-cells of 40 pixels at 200 px/s: 1.4 s.
    f.RunFor(1.2f);
    EXPECT_EQ(f.walkBacks, 0);
    EXPECT_FALSE(f.level.HasKey(5, 2));
    f.RunFor(0.4f);
    EXPECT_EQ(f.walkBacks, 1);
    EXPECT_EQ(f.Character().cellX, data.startX);
    EXPECT_TRUE(f.level.HasKey(5, 2));
    EXPECT_EQ(f.level.GetKeysLeft(), 1) << "the count returns with the keys";
    EXPECT_TRUE(f.level.IsInputEnabled());
    EXPECT_EQ(f.Character().direction, kLabRight);
}

TEST(LabyrinthLevel, TheExitWithKeysMissingResetsOncePerArrival)
{
    const LabLevelData data = LevelFromRows({
        "############", "######k#####", "#S........E.", "############",
    });
    LevelFixture f(data);
    f.level.StartRun();
    int resets = 0;
    bool wasFollowing = false;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        f.level.UpdateLevel(kFrame);
        // A new walk back starts with path index 1 again.
        if (f.Character().followingPath && !wasFollowing)
            ++resets;
        wasFollowing = f.Character().followingPath;
    }
    EXPECT_EQ(f.missing, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(f.walkBacks, 1);
    EXPECT_EQ(f.Character().cellX, data.startX);
    // The next run reports the missing key again.
    f.level.StartRun();
    f.RunFor(4);
    EXPECT_EQ(f.missing, 2);
}

TEST(LabyrinthLevel, AResetWithoutAWayBackPutsTheCharacterOnTheStart)
{
    LevelFixture f(LevelFromRows({"############", "############", "#S..#......E", "############"}));
    f.Character().PlaceAt(8, 2);
    f.level.Reset();
    EXPECT_EQ(f.walkBacks, 1);
    EXPECT_EQ(f.Character().cellX, 1);
    EXPECT_FALSE(f.Character().moving);
    EXPECT_TRUE(f.level.IsInputEnabled());
}

TEST(LabyrinthLevel, TheHintTrailRunsFourPixelsAnUpdateToTheExit)
{
    LevelFixture f(LevelFromRows({"############", "############", "#S.........E", "############"}));
    f.level.ShowHint({});
    ASSERT_TRUE(f.level.GetHint());
    const float x0 = f.level.GetHint()->GetX();
    f.level.UpdateLevel(0.5f);
    EXPECT_FLOAT_EQ(f.level.GetHint()->GetX(), x0 + 4) << "whatever the frame time";
    for (int frame = 0; frame < 99; ++frame)
        f.level.UpdateLevel(kFrame);
    ASSERT_TRUE(f.level.GetHint());
    EXPECT_FLOAT_EQ(f.level.GetHint()->GetX(), 40 * 11 + 8) << "stopped at the exit";
    f.level.UpdateLevel(kFrame);
    ASSERT_TRUE(f.level.GetHint());
    EXPECT_FLOAT_EQ(f.level.GetHint()->GetX(), 40 * 11 + 8) << "it does not run past the exit";
    f.level.UpdateLevel(kFrame);
    EXPECT_FALSE(f.level.GetHint()) << "without a particle system the finished trail goes at once";
}

TEST(LabyrinthLevel, TheReaderKeepsTheLevelOnARefusedFile)
{
    const LabLevelData data = GenerateLabLevel(2, 12, 9, 3);
    const std::string path = "/tmp/labyrinth_level_test_" + std::to_string(getpid()) + ".bin";
    const auto write = [&](std::vector<std::uint8_t> bytes) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(out);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    };
    cLabLevel level(nullptr);
    level.SetTileImage(nullptr);
    EXPECT_EQ(level.GetWidth(), 12);
    EXPECT_EQ(level.GetData().startX, 2);
    write(WriteLabLevelFile(data));
    ASSERT_TRUE(level.LoadLevelFile(path));
    EXPECT_EQ(level.GetKeysLeft(), 3);
    EXPECT_EQ(level.GetData().walls, data.walls);
    EXPECT_EQ(level.GetCharacter()->cellX, data.startX);
    EXPECT_EQ(level.TileIndex(0, 0), LabTileIndex(data, 0, 0));
    std::vector<std::uint8_t> cut = WriteLabLevelFile(data);
    cut.pop_back();
    write(cut);
    EXPECT_FALSE(level.LoadLevelFile(path));
    EXPECT_EQ(level.GetData().walls, data.walls);
    EXPECT_EQ(level.GetKeysLeft(), 3);
    std::remove(path.c_str());
    EXPECT_FALSE(level.LoadLevelFile(path)) << "no file";
    EXPECT_EQ(level.GetData().walls, data.walls);
}

}  // namespace
