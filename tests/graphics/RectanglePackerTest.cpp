// Rectangles placed as they come stay inside and apart, use the room beside
// and below earlier ones, and are refused only when no free place is large
// enough, with nothing taken.
#include "graphics/RectanglePacker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Tesmi::RectanglePacker;

namespace {

struct PackedRect {
    int x, y, width, height;
};

bool PackedApart(const PackedRect& a, const PackedRect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

// Places each size in a side x side area, checking that every place is
// inside and apart from the others; the sizes that found no place.
std::vector<std::size_t> PackAndCheck(int side, const std::vector<std::pair<int, int>>& sizes) {
    RectanglePacker packer(side, side);
    std::vector<PackedRect> placed;
    std::vector<std::size_t> refused;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto [width, height] = sizes[i];
        int x = -1, y = -1;
        if (!packer.Place(width, height, x, y)) {
            refused.push_back(i);
            continue;
        }
        const PackedRect r{x, y, width, height};
        EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= side && y + height <= side) << i;
        for (const PackedRect& other : placed) EXPECT_TRUE(PackedApart(r, other)) << i;
        placed.push_back(r);
    }
    return refused;
}

TEST(RectanglePacker, PlacesFillTheAreaAndUseRoomBesideTallOnes) {
    struct Case {
        const char* what;
        int side;
        std::vector<std::pair<int, int>> sizes;
        std::vector<std::size_t> refused;
    };
    const Case cases[] = {
        {"sixteen squares fill it; the next finds no room", 64,
         std::vector<std::pair<int, int>>(17, {16, 16}), {16}},
        // Shelf by shelf, the tall second one would leave no room below the first.
        {"the room below a short one beside a tall one", 64, {{40, 20}, {24, 40}, {40, 44}, {24, 24}}, {}},
        {"a refused one takes nothing", 32, {{20, 20}, {20, 20}, {12, 32}, {20, 12}}, {1}},
        {"the whole area, and nothing beyond it", 32, {{33, 1}, {1, 33}, {32, 32}, {1, 1}}, {0, 1, 3}},
        {"empty sizes", 32, {{0, 4}, {4, -1}, {4, 4}}, {0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(PackAndCheck(c.side, c.sizes), c.refused) << c.what;
}

// Many pictures of mixed sizes, as a chapter's shared page takes them:
// placed apart, filling most of the area before the first refusal.
TEST(RectanglePacker, MixedSizesFillMostOfTheAreaBeforeARefusal) {
    std::uint32_t state = 7u;
    const auto next = [&state](int below) {
        state = state * 1664525u + 1013904223u;
        return 2 + int((state >> 8) % std::uint32_t(below - 2));
    };
    std::vector<std::pair<int, int>> sizes;
    long area = 0;
    constexpr int kSide = 1024;
    while (area < long(kSide) * kSide) {
        sizes.emplace_back(next(200), next(120));
        area += long(sizes.back().first) * sizes.back().second;
    }
    const std::vector<std::size_t> refused = PackAndCheck(kSide, sizes);
    ASSERT_FALSE(refused.empty());
    long before = 0;
    for (std::size_t i = 0; i < refused.front(); ++i) before += long(sizes[i].first) * sizes[i].second;
    EXPECT_GT(double(before) / (double(kSide) * kSide), 0.8);
}

}  // namespace
