/*
 * Drives a scroll bar and its arrow buttons by direct calls, without a manager, and checks values,
 * notifications and drawing commands. The fixture's bar has maximum 100 and page 20, so the value
 * runs from 0 to 80 while the thumb's start runs from 20 to 180, 2 pixels for each unit. Delays
 * are counted in calls of Update, so the tests repeat that call to reach them.
 */
#include "graphics/widgets/ScrollbarWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/GuiGraphics.h"
#include "graphics/RegistryScope.h"
#include "graphics/widgets/DrawLog.h"
#include "graphics/widgets/ScrollbuttonWidget.h"

namespace Tesmi {
namespace {

using Lines = std::vector<std::string>;

std::string RectText(const TRect<int>& r) {
    return std::to_string(r.mX) + "," + std::to_string(r.mY) + " " + std::to_string(r.mWidth) +
           "x" + std::to_string(r.mHeight);
}

class RecordingScrollListener : public ScrollListener {
public:
    void ScrollPositionChanged(int id, double value) override {
        log.push_back(std::to_string(id) + ":" + DrawLogNumber(float(value)));
    }
    Lines log;
};

// A vertical bar 20 x 240: arrow buttons of 20, a track of 200, a thumb of 40.
class ScrollbarTest : public ::testing::Test {
protected:
    ScrollbarTest() : bar(5, &listener) {
        bar.ResizeScrollbar(0, 0, 20, 240);
        bar.SetMaxValue(100);
        bar.SetPageSize(20);
        // Drops whatever the setup calls reported, so that a test sees only its own notifications.
        listener.log.clear();
    }
    void Updates(int count) {
        for (int i = 0; i < count; ++i) bar.Update();
    }

    RegistryScope registry;
    // Declared before the bar, so it is constructed when the bar receives its address and is
    // destroyed after the bar.
    RecordingScrollListener listener;
    ScrollbarWidget bar;
};

TEST_F(ScrollbarTest, ThumbSizeAndPositionFollowThePage) {
    struct Case {
        double maxValue, pageSize, value;
        int size, position;
    };
    // The size is the track times page over maximum: 200 * 20 / 100 = 40. The start is the 20 of
    // the upper button plus value / (maximum - page) of the free track: 40 / 80 of 160 gives 20 +
    // 80 = 100. For 1000 and 2 the share would be 0.4 pixels, hence the lower limit.
    const Case cases[] = {
        {100, 20, 0, 40, 20},   {100, 20, 80, 40, 180}, {100, 20, 40, 40, 100},
        {1000, 2, 0, 8, 20},    // never below 8 pixels
        {100, 120, 0, 0, 20},   // everything fits
        {100, 100, 0, 200, 20}, {0, 0, 0, 0, 20},  // nothing to scroll: no division by zero
    };
    for (const Case& c : cases) {
        bar.SetMaxValue(c.maxValue);
        bar.SetPageSize(c.pageSize);
        // The value goes last because it is clamped to the range set before it; the bar still
        // holds the previous row's numbers until then.
        bar.SetValue(c.value);
        EXPECT_EQ(bar.GetThumbSize(), c.size) << c.maxValue << " " << c.pageSize;
        EXPECT_EQ(bar.GetThumbPosition(), c.position) << c.maxValue << " " << c.pageSize;
    }
}

TEST_F(ScrollbarTest, DisabledAndOptionallyHiddenWhileEverythingFits) {
    EXPECT_FALSE(bar.mDisabled);
    bar.SetPageSize(120);
    EXPECT_TRUE(bar.mDisabled);
    EXPECT_TRUE(bar.mUpButton->mDisabled);
    EXPECT_TRUE(bar.mDownButton->mDisabled);
    EXPECT_TRUE(bar.mVisible);

    // The bar is already disabled here, so the option has to hide it at once, buttons included.
    bar.SetInvisibleWhenDisabled(true);
    EXPECT_FALSE(bar.mVisible);
    EXPECT_FALSE(bar.mDownButton->mVisible);
    // The page is still 120, so a maximum of 200 leaves something to scroll and brings everything
    // back.
    bar.SetMaxValue(200);
    EXPECT_FALSE(bar.mDisabled);
    EXPECT_TRUE(bar.mVisible);
    EXPECT_TRUE(bar.mUpButton->mVisible);
    EXPECT_FALSE(bar.mUpButton->mDisabled);

    // A bar without a range starts disabled, and its two arrow buttons exist from construction.
    ScrollbarWidget fresh(1, nullptr);
    EXPECT_TRUE(fresh.mDisabled);
    EXPECT_EQ(fresh.GetChildren().size(), 2u);
}

TEST_F(ScrollbarTest, SetValueAlwaysNotifiesAndClampingNotifiesOnceMore) {
    bar.SetValue(30);
    bar.SetValue(30);
    // 500 is cut to 100 - 20 = 80, and both notifications carry the clamped value.
    bar.SetValue(500);
    EXPECT_EQ(listener.log, (Lines{"5:30", "5:30", "5:80", "5:80"}));
    listener.log.clear();
    // The end moves to 100 - 50 = 50, so the value 80 is pulled back with a single notification.
    bar.SetPageSize(50);  // the value no longer fits
    EXPECT_EQ(listener.log, (Lines{"5:50"}));

    EXPECT_TRUE(bar.AtEnd());
    bar.SetValue(48);
    EXPECT_FALSE(bar.AtEnd());
    bar.GoToEnd();
    EXPECT_EQ(bar.mValue, 50);
}

TEST_F(ScrollbarTest, HoldingTheTrackPagesAtThePressAfter25UpdatesThenEvery5) {
    // The press itself pages once, from 0 to 20, which moves the thumb to 60..100.
    bar.MouseDown(10, 200, 0, 1);  // below the thumb at 20..60
    EXPECT_EQ(bar.mValue, 20);
    EXPECT_EQ(bar.mPressMode, ScrollbarWidget::kPressPagingForward);
    struct Step {
        int updates;
        double value;
    };
    // The 25th update pages to 40, and after that each fifth one adds 20: 4 updates change
    // nothing, 1 more gives 60, 5 more give 80.
    const Step steps[] = {{24, 20}, {1, 40}, {4, 40}, {1, 60}, {5, 80}};
    for (const Step& s : steps) {
        Updates(s.updates);
        EXPECT_EQ(bar.mValue, s.value);
    }
    // The thumb (180..220) is now under the pointer: paging stops.
    Updates(1);
    EXPECT_EQ(bar.mPressMode, ScrollbarWidget::kPressNone);
    Updates(50);
    EXPECT_EQ(bar.mValue, 80);

    bar.MouseDown(10, 30, 0, 1);  // above the thumb
    EXPECT_EQ(bar.mValue, 60);
    EXPECT_EQ(bar.mPressMode, ScrollbarWidget::kPressPagingBack);
    // The thumb at 140..180 has not reached the pointer at 30, so only the release ends the
    // paging; 30 updates would be enough for another page.
    bar.MouseUp(10, 30, 0, 1);
    Updates(30);
    EXPECT_EQ(bar.mValue, 60);
}

TEST_F(ScrollbarTest, DraggingTheThumbMapsItsPositionToTheValue) {
    // The press is 10 pixels into the thumb, and that distance is kept during the drag: pointer 70
    // means thumb start 60, and 40 / 160 of the value range 80 is 20.
    bar.MouseDown(10, 30, 0, 1);  // on the thumb
    EXPECT_TRUE(bar.mThumbDragging);
    bar.MouseDrag(10, 70);  // thumb start 20 -> 60, 40 of 160 pixels
    EXPECT_EQ(bar.mValue, 20);
    bar.MouseDrag(10, 900);
    EXPECT_EQ(bar.mValue, 80);
    bar.MouseUp(10, 900, 0, 1);
    EXPECT_FALSE(bar.mThumbDragging);
    bar.MouseDrag(10, 30);
    EXPECT_EQ(bar.mValue, 80);

    bar.SetPageSize(120);  // disabled: presses do nothing
    bar.MouseDown(10, 200, 0, 1);
    EXPECT_EQ(bar.mPressMode, ScrollbarWidget::kPressNone);
}

TEST_F(ScrollbarTest, ArrowButtonsStepAndRepeatEveryUpdateAfter25) {
    ScrollbuttonWidget& down = *bar.mDownButton;
    down.MouseDown(5, 5, 0, 1);
    EXPECT_EQ(bar.mValue, 1);
    // No manager is there to set these flags, so the test sets them itself to make the button
    // count as held.
    down.mIsDown = true;
    down.mIsOver = true;
    for (int i = 0; i < 24; ++i) down.Update();
    EXPECT_EQ(bar.mValue, 1);
    down.Update();
    EXPECT_EQ(bar.mValue, 2);
    for (int i = 0; i < 3; ++i) down.Update();
    EXPECT_EQ(bar.mValue, 5);

    bar.mUpButton->MouseDown(5, 5, 0, 1);
    EXPECT_EQ(bar.mValue, 4);
}

TEST_F(ScrollbarTest, HorizontalBarPutsSquareButtonsAtTheEnds) {
    bar.SetHorizontal(true);
    bar.ResizeScrollbar(10, 20, 300, 16);
    // The bar is 16 high, so each button is 16 wide: the second starts at 300 - 16 = 284 and the
    // track keeps 300 - 32 = 268. Button positions are relative to the bar, and the hit rectangle
    // is relative to the button.
    EXPECT_TRUE(bar.mUpButton->mHorizontal);
    EXPECT_EQ(RectText(bar.mUpButton->GetRect()), "0,0 16x16");
    EXPECT_EQ(RectText(bar.mDownButton->GetRect()), "284,0 16x16");
    EXPECT_EQ(RectText(bar.mDownButton->mHitRect), "0,0 16x16");
    EXPECT_EQ(bar.GetTrackSize(), 268);
    EXPECT_EQ(bar.ThumbCompare(15, 0), -1);
    EXPECT_EQ(bar.ThumbCompare(16, 0), 0);
    // The thumb's end is exclusive: the first pixel past it already counts as after the thumb.
    EXPECT_EQ(bar.ThumbCompare(16 + bar.GetThumbSize(), 0), 1);
}

TEST_F(ScrollbarTest, DrawsTrackAndBevelledThumbDarkeningThePagedSide) {
    bar.MouseDown(10, 200, 0, 1);  // paging forward; the thumb moves to 60..100
    bar.SetGuiLayer(true);
    Graphics g;
    GuiGraphics* gui = GetGuiGraphics(&g);
    // The bar is given a plain context, but as part of the GUI layer it draws into this recording,
    // which is emptied before and after so that no other commands mix in.
    gui->ClearCommands();
    bar.Draw(g);
    // The two track pieces reach the bar's ends at 0 and 240. The one after the thumb is dark
    // because the press is paging that way; the thumb is a face with light, black and grey edge
    // strips.
    EXPECT_EQ(DescribeDrawing(*gui), (Lines{
                                         "fill 0,0 20x60 #ffe8e8e8",
                                         "fill 0,60 20x40 #ffd4d4d4",
                                         "fill 1,61 18x1 #ffffffff",
                                         "fill 1,61 1x38 #ffffffff",
                                         "fill 0,99 20x1 #ff000000",
                                         "fill 19,60 1x40 #ff000000",
                                         "fill 1,98 18x1 #ff848484",
                                         "fill 18,61 1x38 #ff848484",
                                         "fill 0,100 20x140 #ff303030",
                                     }));
    gui->ClearCommands();
}

TEST(ScrollbuttonTest, DrawsFaceAndArrowForEachDirectionAndState) {
    RegistryScope registry;
    struct Case {
        bool horizontal;
        int id;
        bool pressed, disabled;
        Lines arrow;
    };
    // An arrow is four strips, each 2 pixels longer than the one nearer the tip. Pressing shifts
    // it by one pixel, so its centre column is 10 instead of 9, and disabling turns it grey.
    const Case cases[] = {
        {false, 0, false, false,
         {"fill 9,8 1x1 #ff000000", "fill 8,9 3x1 #ff000000", "fill 7,10 5x1 #ff000000",
          "fill 6,11 7x1 #ff000000"}},
        {false, 1, true, false,
         {"fill 10,12 1x1 #ff000000", "fill 9,11 3x1 #ff000000", "fill 8,10 5x1 #ff000000",
          "fill 7,9 7x1 #ff000000"}},
        {true, 1, false, true,
         {"fill 11,9 1x1 #ff848484", "fill 10,8 1x3 #ff848484", "fill 9,7 1x5 #ff848484",
          "fill 8,6 1x7 #ff848484"}},
        {true, 0, false, false,
         {"fill 8,9 1x1 #ff000000", "fill 9,8 1x3 #ff000000", "fill 10,7 1x5 #ff000000",
          "fill 11,6 1x7 #ff000000"}},
    };
    for (const Case& c : cases) {
        RecordingScrollListener unused;
        ScrollbarWidget owner(1, &unused);
        ScrollbuttonWidget button(c.id, &owner, 0);
        button.ResizeWithHitRect(0, 0, 20, 20);
        button.mHorizontal = c.horizontal;
        button.mIsDown = button.mIsOver = c.pressed;
        button.SetDisabled(c.disabled);
        GuiGraphics g;
        button.Draw(g);
        const Lines lines = DescribeDrawing(g);
        // Stops the test here if there are too few commands, since the next line steps back four
        // from the end.
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(Lines(lines.end() - 4, lines.end()), c.arrow) << &c - cases;
        EXPECT_EQ(lines.front(), "fill 0,0 20x20 #ffd4d4d4");
        if (c.pressed)
            EXPECT_EQ(lines[1], "rect 0,0 19x19 #ff848484");
        else
            EXPECT_EQ(lines.size(), 11u);  // face, six bevel strips, arrow
    }
}

}  // namespace
}  // namespace Tesmi
