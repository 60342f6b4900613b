/*
 * Drives a slider by direct mouse calls and checks its position, the listener's notifications, the
 * cursor and the drawing. The fixture's slider is 100 wide with a thumb of 10, so the thumb's left
 * edge travels 90 pixels while the position goes from 0 to 1 and the value from 0 to 100. A press
 * on the thumb starts a drag that reports changes, and a press beside it jumps there and reports
 * at the release. Values set from code are not reported.
 */
#include "graphics/widgets/Slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TesmiAppBase.h"
#include "graphics/GuiGraphics.h"
#include "graphics/RegistryScope.h"
#include "graphics/widgets/DrawLog.h"
#include "graphics/widgets/WidgetFakes.h"
#include "graphics/widgets/WidgetTestDoubles.h"

namespace Tesmi {
namespace {

class RecordingSliderListener : public SliderListener {
public:
    void SliderValueChanged(int id, double position, double value) override {
        log.push_back("changed " + std::to_string(id) + " " + DrawLogNumber(float(position)) + " " +
                      DrawLogNumber(float(value)));
    }
    void SliderReleased(int id) override { log.push_back("released " + std::to_string(id)); }
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

class SliderTest : public ::testing::Test {
protected:
    SliderTest() : slider(&track, &thumb, 4, &listener) {
        slider.Resize(0, 0, 100, 30);
        slider.SetRange(0, 100);
    }

    RegistryScope registry;
    // The images and the listener come before the slider because it is constructed with their
    // addresses.
    PixelImage track{30, 10};  // three 10 x 10 cells
    PixelImage thumb{10, 20};
    RecordingSliderListener listener;
    Slider slider;
};

TEST_F(SliderTest, TrackClickJumpsSilentlyAndTheReleaseNotifies) {
    // A click on the track is measured against the whole width, 50 / 100, and not against the
    // thumb's travel as in a drag.
    slider.MouseDownCode(50, 15, -1);  // any button
    EXPECT_DOUBLE_EQ(slider.mPosition, 0.5);
    EXPECT_FALSE(slider.mDragging);
    EXPECT_TRUE(listener.log.empty());
    slider.MouseUpAt(50, 15);
    EXPECT_EQ(listener.log, (Lines{"changed 4 0.5 50", "released 4"}));
}

TEST_F(SliderTest, DragNotifiesOnlyWhenThePositionChanges) {
    // At position 0 the thumb covers x 0..10 and, centred in the height of 30, y 5..25.
    slider.MouseDownCode(5, 15, 1);  // on the thumb, 5 pixels into it
    EXPECT_TRUE(slider.mDragging);
    EXPECT_EQ(slider.mDragOffsetX, 5);
    slider.MouseDrag(5, 15);
    EXPECT_TRUE(listener.log.empty());
    slider.MouseDrag(50, 15);   // thumb edge at 45 of 90
    slider.MouseDrag(500, 15);
    slider.MouseDrag(600, 15);  // still at the end
    slider.MouseUpAt(600, 15);
    EXPECT_FALSE(slider.mDragging);
    // The second pair of equal lines comes from two sources: the move to 500 reports position 1,
    // the move to 600 reports nothing, and the release reports the final position once more.
    EXPECT_EQ(listener.log,
              (Lines{"changed 4 0.5 50", "changed 4 1 100", "changed 4 1 100", "released 4"}));
}

TEST_F(SliderTest, TrackClicksWithScaleAndOrientation) {
    struct Case {
        bool horizontal;
        float scale;
        int width, height, x, y;
        double expected;
    };
    // The margin is half of what the scale leaves over: 200 * 0.25 / 2 = 25, so x = 100 gives (100
    // - 25) / 150 = 0.5. A press in the margin, such as x = 10, is clamped to 0.
    const Case cases[] = {
        {true, 0.75f, 200, 30, 100, 0, 0.5},   // margin 25, track 150
        {true, 0.75f, 200, 30, 10, 0, 0.0},    // before the track
        {false, 1.0f, 20, 100, 0, 50, 0.5},
        {false, 0.5f, 20, 100, 0, 55, 0.5},    // margin 5 from the width; divided by the height
    };
    for (const Case& c : cases) {
        slider.mHorizontal = c.horizontal;
        slider.SetTrackScale(c.scale);
        slider.Resize(0, 0, c.width, c.height);
        // Puts the thumb away from the press points, so that the press hits the track and a
        // position left unchanged would fail the check.
        slider.SetPosition(0.9);
        slider.MouseDownCode(c.x, c.y, 1);
        EXPECT_DOUBLE_EQ(slider.mPosition, c.expected) << c.horizontal << " " << c.scale;
    }
}

TEST_F(SliderTest, SetValueClampsToTheRangeAndTellsNoOne) {
    const double cases[][2] = {{25, 0.25}, {150, 1}, {-5, 0}};
    for (const auto& c : cases) {
        slider.SetValue(c[0]);
        EXPECT_DOUBLE_EQ(slider.mPosition, c[1]) << c[0];
    }
    EXPECT_DOUBLE_EQ(slider.GetValue(), 0);
    slider.SetRange(10, 10);  // an empty range gives position 0, not a non-number
    slider.SetValue(10);
    EXPECT_DOUBLE_EQ(slider.mPosition, 0);
    EXPECT_TRUE(listener.log.empty());
}

TEST_F(SliderTest, CursorShowsDraggingOverTheThumbAndWhileDragging) {
    // The slider is not handed this application, so it has to exist before the first mouse call
    // for the cursor to be seen.
    TesmiAppBase app;
    slider.MouseMove(5, 15);
    EXPECT_EQ(app.GetCursorType(), CURSOR_DRAGGING);
    slider.MouseMove(50, 15);
    EXPECT_EQ(app.GetCursorType(), CURSOR_POINTER);
    slider.MouseDownCode(5, 15, 1);
    EXPECT_EQ(app.GetCursorType(), CURSOR_DRAGGING);
    // Leaving the slider in the middle of a drag keeps the cursor; only the release, here off the
    // thumb, resets it.
    slider.MouseLeave();
    EXPECT_EQ(app.GetCursorType(), CURSOR_DRAGGING);
    slider.MouseUpAt(500, 15);
    EXPECT_EQ(app.GetCursorType(), CURSOR_POINTER);
}

TEST_F(SliderTest, GuiLayerSliderDrawsTrackThumbOutlineAndValueIntoTheSharedRecording) {
    FixedWidthFont font;
    slider.SetValue(50);
    slider.mDrawOutline = true;
    slider.mShowValue = true;
    slider.mValueFont = &font;
    slider.SetGuiLayer(true);
    Graphics g;
    GuiGraphics* gui = GetGuiGraphics(&g);
    gui->ClearCommands();
    slider.Draw(g);

    Lines expected = {"image 30x10 0,10 part 0,0 10x10"};
    // The end cells are drawn once, and the middle cell is repeated every 10 pixels over the 80
    // between them, clipped to that stretch. The track's y is (30 - 10) / 2 = 10.
    for (int x = 10; x <= 80; x += 10)
        expected.push_back("image 30x10 " + std::to_string(x) + ",10 part 10,0 10x10 clip 10,10 80x10");
    expected.push_back("image 30x10 90,10 part 20,0 10x10");
    // The thumb stands at 0.5 * 90 = 45, and its y is (30 - 20) / 2 = 5.
    expected.push_back("image 10x20 45,5");
    expected.push_back("rect 0,0 99x29 #ffffffff");
    expected.push_back("text '50' 50,19 #ffffffff");  // centred, below the middle by the descent
    EXPECT_EQ(DescribeDrawing(*gui), expected);
    gui->ClearCommands();
}

TEST_F(SliderTest, VerticalTrackStacksItsCells) {
    PixelImage tallTrack(10, 30);
    Slider vertical(&tallTrack, &thumb, 1, &listener);
    vertical.mHorizontal = false;
    vertical.Resize(0, 0, 20, 60);
    vertical.SetPosition(1);
    GuiGraphics g;
    vertical.Draw(g);
    // The cells are now taken from top to bottom of the image. At position 1 the thumb's top is at
    // 60 - 20 = 40, and its x is (20 - 10) / 2 = 5.
    EXPECT_EQ(DescribeDrawing(g), (Lines{
                                      "image 10x30 0,0 part 0,0 10x10",
                                      "image 10x30 0,10 part 0,10 10x10 clip 0,10 10x40",
                                      "image 10x30 0,20 part 0,10 10x10 clip 0,10 10x40",
                                      "image 10x30 0,30 part 0,10 10x10 clip 0,10 10x40",
                                      "image 10x30 0,40 part 0,10 10x10 clip 0,10 10x40",
                                      "image 10x30 0,50 part 0,20 10x10",
                                      "image 10x20 5,40",
                                  }));
}

}  // namespace
}  // namespace Tesmi
