// The rotation levels of the placeholder content: a seeded way from start to
// finish, the pieces it needs, its hints, and the scene variables that carry
// a level.
#include "minigames/rules/RotateRules.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>

namespace Tesmi {
namespace RotateRules {

namespace {

// Depth-first search for a random way that enters no cell twice. `visited` and `way` describe the
// current attempt only. `random` is a reference, so the caller's later draws continue after those
// of the walk.
struct WayWalk {
    int width;
    int height;
    EndPlace finish;
    int minLength;
    std::mt19937& random;
    std::vector<char> visited;
    std::vector<std::pair<int, int>> way;  // cell, exit direction

    // Extends the way from a cell inside the grid, entered at side `entry`. On true the whole way
    // stays in `way`; on false both the mark and the steps added here are undone, so the calling
    // cell can try its next exit.
    bool Enter(int cell, int entry)
    {
        visited[static_cast<std::size_t>(cell)] = 1;
        int exits[4] = {0, 1, 2, 3};
        // Shuffles the four exits using only the generator's output and a remainder, so the same
        // seed tries them in the same order.
        for (int i = 3; i > 0; --i)
            std::swap(exits[i], exits[random() % static_cast<unsigned>(i + 1)]);
        for (int exit : exits) {
            if (exit == entry)
                continue;
            way.emplace_back(cell, exit);
            // Done only when the cell beside the finish is left toward it and the way, this cell
            // included, is long enough. An end's direction points into the grid, so the way leaves
            // by the opposite side. Otherwise the walk may pass through this cell and come out
            // elsewhere.
            if (cell == finish.row * width + finish.column && exit == Opposite(finish.direction) &&
                static_cast<int>(way.size()) >= minLength)
                return true;
            // The comparisons count as 0 or 1, so kDown adds a row and kLeft takes a column off.
            // The bounds are tested before the cell index is formed, or column -1 would land in
            // the row above.
            const int r = cell / width + (exit == kDown) - (exit == kUp);
            const int c = cell % width + (exit == kRight) - (exit == kLeft);
            if (r >= 0 && c >= 0 && r < height && c < width && !visited[static_cast<std::size_t>(r * width + c)] &&
                Enter(r * width + c, Opposite(exit)))
                return true;
            way.pop_back();
        }
        // Freed again because another route may still need this cell.
        visited[static_cast<std::size_t>(cell)] = 0;
        return false;
    }
};

const Variable* Find(const std::vector<Variable>& variables, const std::string& name)
{
    for (const Variable& v : variables)
        if (v.name == name)
            return &v;
    return nullptr;
}

// Accepts a null variable, so a result of Find can be passed on unchecked and a missing variable
// reads like a missing field.
std::string Field(const Variable* v, const char* name, const std::string& fallback)
{
    if (v)
        for (const auto& field : v->fields)
            if (field.first == name)
                return field.second;
    return fallback;
}

std::string Key(int n, const std::string& rest) { return "L" + std::to_string(n) + "_" + rest; }

}  // namespace

// Walks a way first, then derives pieces and hints from it, so the level has a solution. All draws
// come from one generator in a fixed order; an extra or moved draw changes the level a seed gives.
Level GenerateLevel(std::uint32_t seed, int width, int height, int startX, int startY, int endX, int endY)
{
    Level level;
    level.width = width;
    level.height = height;
    level.startX = startX;
    level.startY = startY;
    level.endX = endX;
    level.endY = endY;
    EndPlace start;
    EndPlace finish;
    if (width < 1 || height < 1 || !PlaceEnd(startX, startY, width, height, start) ||
        !PlaceEnd(endX, endY, width, height, finish))
        throw std::invalid_argument("a rotation level needs both ends on its frame");
    std::mt19937 random(seed);
    // The way should wind a little: at least as long as the grid is wide and tall.
    WayWalk walk{width, height, finish, width + height - 1, random,
                 std::vector<char>(static_cast<std::size_t>(width * height), 0), {}};
    // Some boards have no way of the wanted length: 3 wide and 1 high, with the ends above and
    // below the same cell, asks for 3 cells where only 1 is possible. The second try accepts any
    // length.
    if (!walk.Enter(start.row * width + start.column, Opposite(start.direction))) {
        walk.minLength = 1;
        walk.visited.assign(walk.visited.size(), 0);
        walk.way.clear();
        if (!walk.Enter(start.row * width + start.column, Opposite(start.direction)))
            throw std::invalid_argument("no way between the rotation level's ends");
    }
    level.kinds.assign(static_cast<std::size_t>(width * height), kUnset);
    int entry = Opposite(start.direction);
    int number = 1;
    // A step entered at the top is straight if it leaves at the bottom and an elbow if it leaves
    // at a side. Its exit, reversed, is the side where the next cell is entered. Hints store
    // column before row.
    for (const auto& step : walk.way) {
        level.kinds[static_cast<std::size_t>(step.first)] = step.second == Opposite(entry) ? kStraight : kElbow;
        level.hints[number++] = {step.first % width, step.first / width};
        entry = Opposite(step.second);
    }
    // Cells off the way get a random piece; those on it are already set and must stay.
    for (int& kind : level.kinds)
        if (kind == kUnset)
            kind = random() % 2 ? kElbow : kStraight;
    return level;
}

// The names and fields written here are those ReadWrittenLevel looks up, so both must change
// together. Every hint must lie inside the grid, as it indexes `hintOf`.
std::vector<Variable> WriteLevel(int n, const Level& level, const int hingePos[3])
{
    std::vector<Variable> variables;
    variables.push_back({"Level" + std::to_string(n), "",
                         {{"Width", std::to_string(level.width)}, {"Height", std::to_string(level.height)}}});
    // 0 marks a cell without a hint, which is free because GenerateLevel numbers from 1.
    std::vector<int> hintOf(level.kinds.size(), 0);
    for (const auto& hint : level.hints)
        hintOf[static_cast<std::size_t>(hint.second.second * level.width + hint.second.first)] = hint.first;
    for (int r = 0; r < level.height; ++r) {
        std::string pieces;
        std::string hints;
        for (int c = 0; c < level.width; ++c) {
            const std::size_t k = static_cast<std::size_t>(r * level.width + c);
            pieces += (c ? " " : "") + std::string(level.kinds[k] == kStraight ? "D" : "L");
            hints += (c ? " " : "") + std::to_string(hintOf[k]);
        }
        variables.push_back({Key(n, "Y" + std::to_string(r + 1)), pieces, {}});
        variables.push_back({Key(n, "Y" + std::to_string(r + 1) + "_HINT"), hints, {}});
    }
    variables.push_back(
        {Key(n, "Start"), "", {{"x", std::to_string(level.startX)}, {"y", std::to_string(level.startY)}}});
    variables.push_back({Key(n, "End"), "", {{"x", std::to_string(level.endX)}, {"y", std::to_string(level.endY)}}});
    // Hinge positions are not part of Level; they come from the caller, and ReadWrittenLevel does
    // not read them.
    for (int m = 1; m <= 3; ++m)
        variables.push_back({Key(n, "Hinge" + std::to_string(m) + "Pos"), std::to_string(hingePos[m - 1]), {}});
    return variables;
}

Level ReadWrittenLevel(int n, const std::vector<Variable>& variables)
{
    Level level;
    const Variable* size = Find(variables, "Level" + std::to_string(n));
    level.width = std::atoi(Field(size, "Width", "0").c_str());
    level.height = std::atoi(Field(size, "Height", "0").c_str());
    // A missing level variable reads as size 0 and ends here too. Testing both sides against
    // kMaxSide comes before their product sizes the grid; the caller gets a level without kinds.
    if (level.width < 1 || level.height < 1 || level.width > kMaxSide || level.height > kMaxSide)
        return level;
    level.kinds.assign(static_cast<std::size_t>(level.width * level.height), kUnset);
    for (int r = 0; r < level.height; ++r) {
        const Variable* row = Find(variables, Key(n, "Y" + std::to_string(r + 1)));
        // A row without a variable stays kUnset.
        if (row)
            ParseRowKinds(row->value, level.width, &level.kinds[static_cast<std::size_t>(r * level.width)]);
        const Variable* hints = Find(variables, Key(n, "Y" + std::to_string(r + 1) + "_HINT"));
        if (hints)
            for (const HintToken& hint : ParseHintRow(hints->value, level.width, level.width * level.height))
                level.hints[hint.number] = {hint.column, r};
    }
    const Variable* start = Find(variables, Key(n, "Start"));
    const Variable* end = Find(variables, Key(n, "End"));
    // Without stored ends the start falls back to x 1, y 0 and the end to x 1, one past the last
    // row: y 6 on a board 5 high.
    level.startX = FrameCoordinate(std::strtof(Field(start, "x", "1").c_str(), nullptr), level.width);
    level.startY = FrameCoordinate(std::strtof(Field(start, "y", "0").c_str(), nullptr), level.height);
    level.endX = FrameCoordinate(std::strtof(Field(end, "x", "1").c_str(), nullptr), level.width);
    level.endY =
        FrameCoordinate(std::strtof(Field(end, "y", std::to_string(level.height + 1)).c_str(), nullptr), level.height);
    return level;
}

}  // namespace RotateRules
}  // namespace Tesmi
