// Materials, combiners, texture counters and the pixel copy into textures.
#include "graphics/Combiner.h"
#include "graphics/ImageTexture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace Tesmi;

namespace {

// Writes the inherited size and stage count directly, so the combiner test gets children of known
// dimensions without loading any picture.
class Plain : public Material {
public:
    Plain(int w, int h, int stages) {
        mWidth = w;
        mHeight = h;
        mStageCount = static_cast<std::int16_t>(stages);
    }
    void Unload() override {}
    bool Bind(int) override { return true; }
};

// Reports itself invalid and refuses creation, which leaves just the base class's own counting and
// saving to be tested.
class CountingTexture : public ImageTexture {
public:
    bool IsValid() const override { return false; }
    bool Create() override { return false; }
};

class TestCombiner : public Combiner {
public:
    void Unload() override {}
    bool Bind(int) override { return true; }
};

TEST(Combiner, RefusesChildrenThatWouldContainItselfAndTakesTheLargerSize) {
    TestCombiner outer, inner;
    Plain a(10, 40, 1), b(30, 20, 2);
    EXPECT_FALSE(outer.SetFirst(&outer));
    // Allowed because outer is still empty here. From now on inner contains outer, so giving inner
    // to outer would close a cycle, and the check has to look below the direct child to see it.
    ASSERT_TRUE(inner.SetFirst(&outer));
    EXPECT_FALSE(outer.SetSecond(&inner)) << "inner already holds outer";
    // A refused child leaves the slot as it was, here still null.
    EXPECT_EQ(outer.GetSecond(), nullptr);

    EXPECT_TRUE(outer.SetFirst(&a));
    // With only the first child set the width is 0, not the 10 of that child.
    EXPECT_EQ(outer.GetWidth(), 0) << "one child missing";
    EXPECT_TRUE(outer.SetSecond(&b));
    // Each axis takes its own maximum: the width 30 comes from b and the height 40 from a, while
    // the stage counts add up, 1 + 2 = 3.
    EXPECT_EQ(outer.GetWidth(), 30);
    EXPECT_EQ(outer.GetHeight(), 40);
    EXPECT_EQ(outer.GetStageCount(), 3);
    EXPECT_TRUE(outer.IsOrContains(&b));
    EXPECT_FALSE(outer.IsOrContains(nullptr));
}

TEST(ImageTexture, CountsLoadedImages) {
    CountingTexture t;
    // The returned value is the count after the addition, so the first call gives 1.
    EXPECT_EQ(t.AddLoadedImage(), 1);
    EXPECT_EQ(t.AddLoadedImage(), 2);
    EXPECT_FALSE(t.SaveToFile("x.bmp"));
}

TEST(CopyIntoTexture, PlainAndRotatedCopiesSetTheRegionsCoordinates) {
    const int tw = 8, th = 8;
    std::vector<std::uint32_t> texture(tw * th, 0);
    // 3 x 2 source: 1 2 3 / 4 5 6.
    const std::uint32_t source[6] = {1, 2, 3, 4, 5, 6};
    Quad q;
    // The pitch is in bytes, 8 pixels of 4 bytes each, while the texture vector is indexed in
    // pixels. With the region at (1, 2), source pixel 1 lands at column 1 of row 2 and pixel 6 at
    // column 3 of row 3.
    ASSERT_TRUE(CopyIntoTexture(texture.data(), tw, th, tw * 4, source, 3, 2, 1, 2, false, q));
    EXPECT_EQ(texture[2 * tw + 1], 1u);
    EXPECT_EQ(texture[3 * tw + 3], 6u);
    // Corners are in fractions of the texture size: the left edge is 1 / 8 and the bottom edge (2
    // + 2) / 8.
    EXPECT_FLOAT_EQ(q.mCorners[0].x, 1.0f / 8);
    EXPECT_FLOAT_EQ(q.mCorners[2].y, 4.0f / 8);

    // Turned clockwise into a 2 x 3 region: rows 4 1 / 5 2 / 6 3.
    std::fill(texture.begin(), texture.end(), 0u);
    // Width and height stay those of the unturned source, 3 x 2, even though the region written is
    // 2 wide and 3 high.
    ASSERT_TRUE(CopyIntoTexture(texture.data(), tw, th, tw * 4, source, 3, 2, 0, 0, true, q));
    const std::uint32_t expected[3][2] = {{4, 1}, {5, 2}, {6, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(texture[r * tw + c], expected[r][c]) << r << c;
    // The image's top-left corner lies at the region's top right.
    EXPECT_FLOAT_EQ(q.mCorners[0].x, 2.0f / 8);
    // The corners run clockwise from the image's top left. After the turn, corner 1 (pixel 3) is
    // at the region's bottom right, y = 3 / 8, and corner 3 (pixel 4) at its top left, x = 0.
    EXPECT_FLOAT_EQ(q.mCorners[0].y, 0);
    EXPECT_FLOAT_EQ(q.mCorners[1].y, 3.0f / 8);
    EXPECT_FLOAT_EQ(q.mCorners[3].x, 0);
}

TEST(CopyIntoTexture, RegionThatDoesNotFitChangesNothing) {
    std::vector<std::uint32_t> texture(128 * 128, 7);
    std::vector<std::uint32_t> source(64 * 32, 1);
    Quad q(0.5f, 0.5f, 0.1f, 0.1f);
    const Quad before = q;
    struct Case {
        int x, y, w, h;
        bool rotate;
    };
    // The first case ends at x = 100 + 64 = 164, past 128. The second is turned, so its 32 x 64
    // source needs 64 x 32 and ends at y = 100 + 32 = 132. The others have a negative position and
    // a negative width.
    const Case cases[] = {{100, 0, 64, 32, false}, {0, 100, 32, 64, true}, {-1, 0, 64, 32, false},
                          {0, 0, -4, 32, false}};
    for (const Case& c : cases) {
        EXPECT_FALSE(CopyIntoTexture(texture.data(), 128, 128, 128 * 4, source.data(), c.w, c.h,
                                     c.x, c.y, c.rotate, q));
        EXPECT_EQ(q.mCorners[0], before.mCorners[0]);
    }
    EXPECT_EQ(texture[0], 7u);
}

// A 3 x 2 picture (1 2 3 / 4 5 6) framed at (1, 2) of an 8 x 8 texture.
TEST(CopyFramedIntoTexture, TheFrameRepeatsTheNearOrTheOppositeEdge) {
    const std::uint32_t source[6] = {1, 2, 3, 4, 5, 6};
    const struct {
        bool wrap;
        // The 3 x 2 picture plus one frame pixel on every side gives 5 columns and 4 rows.
        std::uint32_t rows[4][5];
    } cases[] = {
        {false, {{1, 1, 2, 3, 3}, {1, 1, 2, 3, 3}, {4, 4, 5, 6, 6}, {4, 4, 5, 6, 6}}},
        {true, {{6, 4, 5, 6, 4}, {3, 1, 2, 3, 1}, {6, 4, 5, 6, 4}, {3, 1, 2, 3, 1}}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> texture(8 * 8, 9);
        ASSERT_TRUE(CopyFramedIntoTexture(texture.data(), 8, 8, 8 * 4, source, 3, 2, 1, 2, c.wrap));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The position (1, 2) is that of the frame, not the picture: the region covers x 1
                // to 5 and y 2 to 5, and picture pixel 1 lies at (2, 3). Everything outside must
                // keep the fill value 9.
                const bool inside = x >= 1 && x < 6 && y >= 2 && y < 6;
                EXPECT_EQ(texture[y * 8 + x], inside ? c.rows[y - 2][x - 1] : 9u)
                    << "wrap " << c.wrap << " at " << x << ", " << y;
            }
    }
    // The framed region must fit whole; a picture needs a pixel.
    std::vector<std::uint32_t> texture(8 * 8, 9);
    // A width of 3 needs 5 columns with its frame, so x = 4 ends at 9, past 8; a height of 2 needs
    // 4 rows, so y = 5 ends at 9 as well.
    for (const auto& [x, y, w] : {std::array<int, 3>{4, 0, 3}, {0, 5, 3}, {-1, 0, 3}, {0, 0, 0}})
        EXPECT_FALSE(CopyFramedIntoTexture(texture.data(), 8, 8, 8 * 4, source, w, 2, x, y, false))
            << x << ", " << y << ", " << w;
    EXPECT_EQ(texture, std::vector<std::uint32_t>(8 * 8, 9));
}

}  // namespace
