#pragma once
// The memory board's rules in plain types, free of the engine: the table of
// its 17 holes, which hole a dropped jewel falls into, whether every jewel
// sits in its own hole, the free first miss of the accept button, the
// jewel count a profile may give and the bounds the dragged jewel's cursor
// is held in.
#include <array>
#include <vector>

namespace Tesmi {
namespace MemoRules {

struct HoleOffset {
    int x = 0;
    int y = 0;
    bool operator==(const HoleOffset& o) const { return x == o.x && y == o.y; }
    bool operator!=(const HoleOffset& o) const { return !(*this == o); }
};

// An integer box: left, top, width, height; its edges belong to it.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Point {
    float x = 0;
    float y = 0;
};

constexpr int kHoleCount = 17;
// The offsets of the holes from the board's centre, in the order of the
// scene objects "Hole0" to "Hole16".
inline constexpr std::array<HoleOffset, kHoleCount> kHoleTable = {{
    {-77, -104}, {72, -107}, {-55, -46}, {50, -46}, {-72, 10}, {66, 10}, {-114, 44}, {-34, 42}, {29, 43},
    {110, 47}, {-2, 79}, {-130, 136}, {-65, 130}, {-35, 135}, {29, 134}, {59, 130}, {124, 138},
}};
// Where the board stands at rest.
constexpr float kRestX = 509.0f;
constexpr float kRestY = 285.0f;
constexpr int kMinJewels = 2;
constexpr int kMaxJewels = 4;

// The point, cut toward zero, lies inside the box or on its edge.
bool Contains(const Box& box, float x, float y);
// The table index of the offset; -1 when it is not one of the table's.
int HoleIndexOf(const HoleOffset& offset);
// The hole point of an offset on a board at `board`.
Point HolePoint(const Point& board, const HoleOffset& offset);
// The first hole in table order under `dropped` that lies in none of the
// `others` boxes (the other jewels); -1 when there is none.
int FindFreeHoleUnder(const Point& board, const Box& dropped, const std::vector<Box>& others);
// Jewel i sits in its own hole when its hole point lies inside its box.
bool IsJewelInItsHole(const Point& board, const HoleOffset& own, const Box& jewel);
// Every jewel in its own hole (true for none); `holes` has at least as many
// entries as `jewels`.
bool AllJewelsHome(const Point& board, const std::vector<HoleOffset>& holes, const std::vector<Box>& jewels);
// Every jewel sits in some hole, its own or not (true for none): the player
// has put them all down.
bool EveryJewelInAHole(const Point& board, const std::vector<Box>& jewels);
// A wrong verification: true when it counts as an incorrect move. The first
// one of a board is free; the allowance is spent either way.
bool CountWrongVerify(int& freeMisses);
// The number of jewels a profile value stands for: its nearest value in 2 to 4.
int ClampJewelCount(int count);

// The cursor bounds while a jewel is dragged: a position left of 356, right
// of 668, below 566 or above 94 is moved back to 357, 667, 565 or 95. Each
// test uses the position given; false when nothing moved.
bool ClampDragCursor(const Point& at, Point& out);

}  // namespace MemoRules
}  // namespace Tesmi
