/*
 * Turns a level's bytes into a checked board and back, and tells for one place of the board which
 * picture its walls make and which way an arrow there points. Parsing settles the size before
 * anything is indexed by it; the tile and arrow functions then index the wall bytes without
 * testing how many there are. Laying and turning an arrow walk the same clockwise cycle, and the
 * click count is found by replaying those two steps.
 */
#include "minigames/rules/LabyrinthRules.h"

#include <cstdio>

namespace Tesmi {

namespace {

// Each byte is widened to unsigned before its shift, so a top byte of 128 or more does not shift
// into a sign bit. The bytes 16, 1, 0, 0 give 16 + 256 = 272. The caller makes sure that `at` + 3
// lies within the vector.
std::int32_t ReadInt32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    const std::uint32_t value = std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
                                std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
    return static_cast<std::int32_t>(value);
}

void WriteInt32(std::vector<std::uint8_t>& bytes, std::int32_t value)
{
    const std::uint32_t v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(std::uint8_t(v >> shift));
}

// The tile table: top-left, top-right, bottom-left, bottom-right walls.
constexpr std::uint8_t kTiles[16][4] = {{1, 1, 0, 0}, {0, 0, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0},
                                        {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}, {1, 0, 1, 1}, {0, 1, 1, 1},
                                        {1, 1, 1, 1}, {0, 1, 1, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}};

}  // namespace

int LabLevelData::KeyCount() const
{
    int count = 0;
    for (const std::uint8_t key : keys)
        count += key != 0;
    return count;
}

bool ParseLabLevelFile(const std::vector<std::uint8_t>& bytes, LabLevelData& out, std::string& error)
{
    char text[160];
    if (bytes.size() < std::size_t(kLabHeaderBytes)) {
        std::snprintf(text, sizeof text, "the file is too short: %zu bytes", bytes.size());
        error = text;
        return false;
    }
    LabLevelData level;
    level.w = ReadInt32(bytes, 0);
    level.h = ReadInt32(bytes, 4);
    level.startX = ReadInt32(bytes, 8);
    level.startY = ReadInt32(bytes, 12);
    level.exitX = ReadInt32(bytes, 16);
    level.exitY = ReadInt32(bytes, 20);
    if (level.w < 1 || level.w > kLabMaxCells || level.h < 1 || level.h > kLabMaxCells) {
        std::snprintf(text, sizeof text, "the level size %d x %d is out of range", level.w, level.h);
        error = text;
        return false;
    }
    // The range check above holds this to 4 x 64 x 64 = 16,384, so the int product cannot
    // overflow. A 10 x 8 level has 320 half-cells and needs exactly 24 + 640 = 664 bytes; one byte
    // more is refused as well.
    const std::size_t cells = std::size_t(4 * level.w * level.h);
    if (bytes.size() != std::size_t(kLabHeaderBytes) + 2 * cells) {
        std::snprintf(text, sizeof text, "the file has %zu bytes instead of %zu", bytes.size(),
                      std::size_t(kLabHeaderBytes) + 2 * cells);
        error = text;
        return false;
    }
    if (!level.Inside(level.startX, level.startY)) {
        std::snprintf(text, sizeof text, "the start (%d, %d) is off the board", level.startX, level.startY);
        error = text;
        return false;
    }
    // The path search measures distances to the exit: one off the grid would
    // take it outside the board's arithmetic.
    if (!level.Inside(level.exitX, level.exitY)) {
        std::snprintf(text, sizeof text, "the exit (%d, %d) is off the board", level.exitX, level.exitY);
        error = text;
        return false;
    }
    level.walls.assign(bytes.begin() + kLabHeaderBytes, bytes.begin() + kLabHeaderBytes + std::ptrdiff_t(cells));
    level.keys.assign(bytes.begin() + kLabHeaderBytes + std::ptrdiff_t(cells), bytes.end());
    out = std::move(level);
    return true;
}

// The six numbers must go out in the order of the offsets the parser reads. Walls and keys are
// written as they are, so the result parses again only if each holds 4wh bytes.
std::vector<std::uint8_t> WriteLabLevelFile(const LabLevelData& level)
{
    std::vector<std::uint8_t> bytes;
    for (const int value : {level.w, level.h, level.startX, level.startY, level.exitX, level.exitY})
        WriteInt32(bytes, value);
    bytes.insert(bytes.end(), level.walls.begin(), level.walls.end());
    bytes.insert(bytes.end(), level.keys.begin(), level.keys.end());
    return bytes;
}

// The table holds each of the 16 mixes of 0 and 1 once, so the final 0 is reached only by a value
// outside these two, such as a wall byte of 2. The walls 0, 1, 1, 0 give 13.
int LabTileIndexOf(int topLeft, int topRight, int bottomLeft, int bottomRight)
{
    for (int index = 0; index < 16; ++index)
        if (kTiles[index][0] == topLeft && kTiles[index][1] == topRight && kTiles[index][2] == bottomLeft &&
            kTiles[index][3] == bottomRight)
            return index;
    return 0;
}

int LabTileIndex(const LabLevelData& level, int cx, int cy)
{
    const auto wall = [&](int x, int y) { return int(level.walls[std::size_t(2 * level.w * y + x)]); };
    return LabTileIndexOf(wall(2 * cx, 2 * cy), wall(2 * cx + 1, 2 * cy), wall(2 * cx, 2 * cy + 1),
                          wall(2 * cx + 1, 2 * cy + 1));
}

bool IsLabArrowPlace(int w, int h, int x, int y)
{
    return x >= 4 && x <= 2 * w - 3 && y >= 2 && y <= 2 * h - 3;
}

int LabNewArrowDirection(const LabLevelData& level, int x, int y)
{
    int direction = kLabDown;
    for (int turn = 0; turn < 4; ++turn) {
        if (level.IsOpen(x, y, direction))
            return direction;
        direction = (direction + 1) & 3;
    }
    return direction;
}

int LabTurnedArrowDirection(const LabLevelData& level, int x, int y, int direction)
{
    // The fourth try is the given direction again, which is why a blocked arrow comes out
    // unchanged. With only right (1) open, an arrow at 3 passes 0 and stops at 1.
    for (int turn = 0; turn < 4; ++turn) {
        direction = (direction + 1) & 3;
        if (level.IsOpen(x, y, direction))
            break;
    }
    return direction;
}

// With only left and right open, the first click lays the arrow to the left and the second turns
// it right, so right takes 2 clicks and up gives -1. The cycle has at most four directions, so
// five clicks cover it.
int LabClicksFor(const LabLevelData& level, int x, int y, int direction)
{
    int current = LabNewArrowDirection(level, x, y);
    for (int clicks = 1; clicks <= 5; ++clicks) {
        if (current == direction)
            return clicks;
        current = LabTurnedArrowDirection(level, x, y, current);
    }
    return -1;
}

}  // namespace Tesmi
