#pragma once
// Levels drawn as text for the labyrinth's tests: '#' wall, '.' free, 'S'
// start, 'E' exit, 'k' key, '4' a key byte of 4 (counted, never shown).
// Rows are half-cells; a level of w x h cells has 2h rows of 2w characters.
#include <random>
#include <string>
#include <vector>

#include "minigames/rules/LabyrinthRules.h"

namespace LabyrinthTest {

inline Tesmi::LabLevelData LevelFromRows(const std::vector<std::string>& rows)
{
    Tesmi::LabLevelData level;
    level.h = int(rows.size()) / 2;
    level.w = int(rows.front().size()) / 2;
    level.walls.assign(std::size_t(4 * level.w * level.h), 0);
    level.keys.assign(level.walls.size(), 0);
    level.exitX = level.exitY = -1;
    for (int y = 0; y < 2 * level.h; ++y)
        for (int x = 0; x < 2 * level.w; ++x) {
            const char c = rows[std::size_t(y)][std::size_t(x)];
            const std::size_t at = std::size_t(2 * level.w * y + x);
            level.walls[at] = c == '#';
            level.keys[at] = c == 'k' ? 1 : c == '4' ? 4 : 0;
            if (c == 'S') {
                level.startX = x;
                level.startY = y;
            } else if (c == 'E') {
                level.exitX = x;
                level.exitY = y;
            }
        }
    return level;
}

// A seeded maze of w x h cells: every half-cell a wall with the given
// percentage, the start free.
inline Tesmi::LabLevelData RandomMaze(unsigned seed, int w, int h, int wallPercent)
{
    std::mt19937 random(seed);
    Tesmi::LabLevelData level;
    level.w = w;
    level.h = h;
    level.walls.resize(std::size_t(4 * w * h));
    for (auto& wall : level.walls)
        wall = random() % 100 < unsigned(wallPercent) ? 1 : 0;
    level.keys.assign(level.walls.size(), 0);
    level.startX = int(random() % unsigned(2 * w));
    level.startY = int(random() % unsigned(2 * h));
    level.walls[std::size_t(2 * w * level.startY + level.startX)] = 0;
    level.exitX = int(random() % unsigned(2 * w));
    level.exitY = int(random() % unsigned(2 * h));
    return level;
}

}  // namespace LabyrinthTest
