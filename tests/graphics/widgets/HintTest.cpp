#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TesmiAppBase.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/DrawLog.h"
#include "graphics/widgets/WidgetTestDoubles.h"

namespace Tesmi {
namespace {

using Log = std::vector<std::string>;

TEST(HintTimelineTest, FadesInStaysAndFadesOut) {
    struct Case {
        double at;
        int alpha;
        bool showing;
    };
    // Show (5) with the default fade of 0.8 s lasts 6.6 s.
    const Case cases[] = {{0, 0, true},      {0.4, 127, true}, {0.8, 255, true},
                          {3, 255, true},    {5.7, 255, true}, {6.2, 127, true},
                          {6.7, 0, false}};
    for (const Case& c : cases) {
        Hint hint;
        hint.Show(5);
        hint.Update(float(c.at));
        EXPECT_EQ(hint.ComputeAlpha(), c.alpha) << c.at;
        EXPECT_EQ(hint.IsShowing(), c.showing) << c.at;
    }

    Hint hint;
    hint.Show(5);
    hint.Update(7);
    hint.Update(1);  // time stops once the display is over
    EXPECT_FLOAT_EQ(float(hint.mElapsed), 7);

    hint.Show(5);
    hint.Update(2);
    hint.FinishShow(true);  // the fade-out starts at once, from full
    EXPECT_EQ(hint.ComputeAlpha(), 255);
    hint.Update(0.4f);
    EXPECT_EQ(hint.ComputeAlpha(), 127);

    hint.SetFadeTime(0);
    hint.Show(5);
    EXPECT_EQ(hint.ComputeAlpha(), 255);
    hint.Update(4.9f);
    EXPECT_EQ(hint.ComputeAlpha(), 255);
    hint.Update(0.2f);
    EXPECT_EQ(hint.ComputeAlpha(), 0);
    EXPECT_FALSE(hint.IsShowing());
}

// A bubble with the 8-pixel font (line spacing 16) over an application's texts.
class HintBubbleTest : public ::testing::Test {
protected:
    HintBubbleTest() {
        Hint::sFont = &font;
        app.SetText("two", L"abc\\nde");
        app.SetText("wide", L"abcdefghijklm");
        hint.Show(5);
        hint.Update(1);
    }
    ~HintBubbleTest() override { Hint::sFont = nullptr; }

    TesmiAppBase app;
    FixedFont font;
    Hint hint;
    GuiGraphics g;
};

TEST_F(HintBubbleTest, EscapedLineBreakGivesTwoLines) {
    hint.SetText("two");
    EXPECT_EQ(hint.mLineCount, 2);
    EXPECT_EQ(hint.mTextWidth, 32);  // "abc" and the break character
    EXPECT_EQ(hint.mTextHeight, 32);
    hint.Draw(g, 100, 100);
    // Box height 32 + 16, raised by half, 4 pixels wider than the text on
    // each side; lines one spacing apart.
    EXPECT_EQ(DescribeDrawing(g), (Log{"fill 96,76 40x48 #60000000", "text 'abc' 100,92 #ffffffff",
                                       "text 'de' 100,108 #ffffffff"}));
    EXPECT_EQ(g.GetCommands()[1].mText, L"abc");
    EXPECT_EQ(g.GetCommands()[2].mText, L"de");

    // A taller icon sets the height and lowers wrapped text by half the difference.
    hint.mIconHeight = 40;
    hint.SetText("two");
    EXPECT_EQ(hint.mTextHeight, 40);
    EXPECT_EQ(hint.mTextOffsetY, 4);
}

TEST_F(HintBubbleTest, KeptInsideTheGameArea) {
    hint.SetText("wide");  // 104 pixels
    hint.Draw(g, 1024 - 10, 760);
    // x = 1024 - 104 - 4, then 4 further left; y = 768 - (16 + 4), raised by
    // 16; the box ends at the edge.
    EXPECT_EQ(DescribeDrawing(g),
              (Log{"fill 912,732 112x32 #60000000", "text 'abcdefghijklm' 916,748 #ffffffff"}));
}

// Over a thing at the top left corner the box stands inside the area too:
// its top on the top edge, its left on the left edge.
TEST_F(HintBubbleTest, KeptBelowTheTopAndRightOfTheLeftEdge) {
    hint.SetText("two");  // box 40 x 48
    hint.Draw(g, 2, -10);
    EXPECT_EQ(DescribeDrawing(g), (Log{"fill 0,0 40x48 #60000000", "text 'abc' 4,16 #ffffffff",
                                       "text 'de' 4,32 #ffffffff"}));
}

TEST_F(HintBubbleTest, FrameStyleIsCentredOnTheBubble) {
    hint.SetStyle(Hint::STYLE_FRAME);
    hint.SetText("wide");  // 104 x 16, box height 32
    hint.Draw(g, 100, 100);
    // Without frame images only the filled rectangle shows, centred on the box.
    EXPECT_EQ(DescribeDrawing(g),
              (Log{"fill 96,84 112x32 #b4000000", "text 'abcdefghijklm' 100,100 #ffffffff"}));
}

TEST_F(HintBubbleTest, NothingWithoutFontOrAfterTheDisplay) {
    hint.SetText("wide");
    Hint::sFont = nullptr;
    hint.SetText("two");
    EXPECT_EQ(hint.GetText(), "wide");
    hint.DrawBubble(g, 0, 0);
    EXPECT_TRUE(g.GetCommands().empty());

    Hint::sFont = &font;
    hint.Hide();
    hint.Draw(g, 0, 0);
    EXPECT_TRUE(g.GetCommands().empty());
}

}  // namespace
}  // namespace Tesmi
