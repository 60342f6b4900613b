/*
 * Tests jewels against holes by cutting a point to whole numbers and checking it against boxes
 * whose edges count as inside. A hole's point is the board's position plus the hole's offset, so
 * the same rules work wherever the board stands. The searches and the checks of all jewels rest on
 * Contains, and a change to its edges shifts them all. Nothing is stored here: the caller passes
 * positions in and owns the count of free misses.
 */
#include "chapters/MemoBoard/MemoBoardRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tesmi {
namespace MemoRules {

namespace {

// Cut toward zero, saturating; NaN gives 0.
long long Cut(float v)
{
    if (!(v == v)) return 0;
    const double t = std::trunc(static_cast<double>(v));
    const double lo = static_cast<double>(std::numeric_limits<int>::min());
    const double hi = static_cast<double>(std::numeric_limits<int>::max());
    // The limits are applied before the cast, because converting a double outside the target
    // type's range is undefined.
    return static_cast<long long>(std::min(std::max(t, lo), hi));
}

}  // namespace

bool Contains(const Box& box, float x, float y)
{
    const long long px = Cut(x), py = Cut(y);
    // Widened so that left + width cannot overflow an int.
    const long long left = box.left, top = box.top;
    return left <= px && px <= left + box.width && top <= py && py <= top + box.height;
}

int HoleIndexOf(const HoleOffset& offset)
{
    for (int j = 0; j < kHoleCount; ++j)
        if (kHoleTable[static_cast<std::size_t>(j)] == offset) return j;
    return -1;
}

Point HolePoint(const Point& board, const HoleOffset& offset)
{
    return Point{board.x + static_cast<float>(offset.x), board.y + static_cast<float>(offset.y)};
}

int FindFreeHoleUnder(const Point& board, const Box& dropped, const std::vector<Box>& others)
{
    for (int j = 0; j < kHoleCount; ++j) {
        const Point p = HolePoint(board, kHoleTable[static_cast<std::size_t>(j)]);
        if (!Contains(dropped, p.x, p.y)) continue;
        const bool taken =
            std::any_of(others.begin(), others.end(), [&p](const Box& other) { return Contains(other, p.x, p.y); });
        // When the box covers several free holes, the lowest index wins.
        if (!taken) return j;
    }
    return -1;
}

bool IsJewelInItsHole(const Point& board, const HoleOffset& own, const Box& jewel)
{
    const Point p = HolePoint(board, own);
    return Contains(jewel, p.x, p.y);
}

bool AllJewelsHome(const Point& board, const std::vector<HoleOffset>& holes, const std::vector<Box>& jewels)
{
    for (std::size_t i = 0; i < jewels.size(); ++i)
        if (i >= holes.size() || !IsJewelInItsHole(board, holes[i], jewels[i])) return false;
    return true;
}

bool EveryJewelInAHole(const Point& board, const std::vector<Box>& jewels)
{
    return std::all_of(jewels.begin(), jewels.end(), [&board](const Box& jewel) {
        return std::any_of(kHoleTable.begin(), kHoleTable.end(), [&](const HoleOffset& hole) {
            const Point p = HolePoint(board, hole);
            return Contains(jewel, p.x, p.y);
        });
    });
}

bool CountWrongVerify(int& freeMisses)
{
    // Read before the decrement: an allowance of 1 gives false and leaves 0, and the next miss
    // gives true.
    const bool counts = freeMisses <= 0;
    // Held at the int's lower end: endless misses never wrap around.
    if (freeMisses > std::numeric_limits<int>::min()) --freeMisses;
    return counts;
}

int ClampJewelCount(int count) { return std::min(std::max(count, kMinJewels), kMaxJewels); }

bool ClampDragCursor(const Point& at, Point& out)
{
    // Copied first, so an axis within bounds keeps its value: (300, 200) becomes (357, 200), while
    // x = 356 exactly stays put.
    out = at;
    if (at.x < 356) out.x = 357;
    if (at.x > 668) out.x = 667;
    if (at.y > 566) out.y = 565;
    if (at.y < 94) out.y = 95;
    return out.x != at.x || out.y != at.y;
}

}  // namespace MemoRules
}  // namespace Tesmi
