// The button search's engine-free rules: the press direction about the
// screen's centre and the glow clip of a button.
#include "chapters/LocationD/LocationDRules.h"

#include <gtest/gtest.h>

namespace Rules = Tesmi::LocationDRules;

TEST(TLocationDRules, PressMovesTowardTheCentreWithTheCentreCountingAsRightAndLower) {
    struct Case {
        float x, y, sx, sy;
    };
    const Case cases[] = {{100, 100, 1, 1},   {511.9f, 383.9f, 1, 1}, {512, 384, -1, -1},
                          {900, 100, -1, 1},  {100, 700, 1, -1},      {512, 0, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const Rules::PressDirection d = Rules::PressDirectionAt(c.x, c.y);
        EXPECT_EQ(d.x, c.sx);
        EXPECT_EQ(d.y, c.sy);
    }
    // 4 px and 2 px in the press time.
    EXPECT_FLOAT_EQ(Rules::kPressSpeedX * Rules::kPressTime, 4.0f);
    EXPECT_FLOAT_EQ(Rules::kPressSpeedY * Rules::kPressTime, 2.0f);
}

TEST(TLocationDRules, GlowPathInsertsGlowAfterTheButtonWord) {
    EXPECT_EQ(Rules::GlowFaderPath("_root.Button3"), "_root.ButtonGlow3.glow");
    EXPECT_EQ(Rules::GlowFaderPath("_root.Button10"), "_root.ButtonGlow10.glow");
}
