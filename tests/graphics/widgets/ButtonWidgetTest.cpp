/*
 * Drives a ButtonWidget through its WidgetManager and checks clicks, hit testing, fading and
 * drawing. Mouse calls on the manager turn into enter, hover, down, drag, clicked and leave
 * reports, which the recording listener stores as text lines with the button's id. Hit tests use
 * either the button's rectangle or a map built from an image's alpha. Drawing goes into a
 * GuiGraphics that records commands, and DescribeDrawing turns these into lines to compare.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/widgets/ButtonWidget.h"
#include "graphics/widgets/DrawLog.h"
#include "graphics/widgets/WidgetManager.h"
#include "graphics/widgets/WidgetTestDoubles.h"
#include "graphics/widgets/cImageHitMap.h"

namespace Tesmi {
namespace {

using Log = std::vector<std::string>;

// A 100 x 40 button at (50, 50) on the root.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() : manager(nullptr), button(7, &listener) {
        // Both rectangles are equal, so the points used in the tests need no scaling; the manager
        // point (60, 55) is (10, 5) inside the button.
        manager.SetMouseRects(TRect<int>(0, 0, 400, 300), TRect<int>(0, 0, 400, 300));
        button.ResizeWithHitRect(50, 50, 100, 40);
        manager.AddWidget(&button);
    }

    RecordingListener listener;
    WidgetManager manager;
    ButtonWidget button;
};

TEST_F(ButtonTest, ClickReportsInListenerOrder) {
    manager.MouseMove(60, 55);
    manager.MouseMove(61, 55);
    manager.MouseDown(61, 55, 1);
    // "held" is reported by the frame update while the button is down, not by a mouse event.
    manager.RunFrameUpdate();
    manager.MouseUp(61, 55, 1);
    manager.MouseMove(10, 10);
    EXPECT_EQ(listener.log, (Log{"enter 7", "hover 7 10 5", "hover 7 11 5", "down 7 0 1",
                                 "down-id 7", "held 7", "clicked 7 0", "leave 7"}));
}

TEST_F(ButtonTest, NoClickAfterDraggingOffOrWithoutFocus) {
    manager.MouseMove(60, 55);
    manager.MouseDown(60, 55, 1);
    // Drag positions are relative to the button and may be negative: 10 - 50 = -40 on both axes.
    // The drag is reported before the leave, and the release then gives no "clicked".
    manager.MouseMove(10, 10);  // drag off
    manager.MouseUp(10, 10, 1);
    EXPECT_EQ(listener.log, (Log{"enter 7", "hover 7 10 5", "down 7 0 1", "down-id 7",
                                 "drag 7 -40 -40", "leave 7"}));

    listener.log.clear();
    manager.MouseMove(60, 55);
    manager.MouseDown(60, 55, 1);
    // Losing the application focus cancels the press, so the release over the button must not
    // count as a click.
    manager.AppFocusLost();
    manager.MouseUp(60, 55, 1);
    for (const std::string& line : listener.log) EXPECT_EQ(line.find("clicked"), std::string::npos);
}

TEST_F(ButtonTest, HitRectangleIncludesBothEdges) {
    struct Case {
        int x, y;
        bool hit;
    };
    const Case cases[] = {{0, 0, true}, {100, 40, true}, {101, 40, false}, {100, 41, false},
                          {-1, 0, false}};
    // Points are relative to the button. Both far edges count, so x runs from 0 to 100 and y from
    // 0 to 40 inclusive.
    for (const Case& c : cases) EXPECT_EQ(button.HitTestPoint(c.x, c.y), c.hit) << c.x << "," << c.y;
    ButtonWidget unsized(1, &listener);
    EXPECT_TRUE(unsized.HitTestPoint(0, 0));  // a zero rectangle keeps only its corner
    EXPECT_FALSE(unsized.HitTestPoint(1, 0));
}

TEST_F(ButtonTest, HitMapAcceptsAlphaAboveThreshold) {
    // Four pixels drawn at twice their size: alpha 150, 151, 0, 255.
    PixelImage up(2, 2, {0x96000000u, 0x97000000u, 0x00FFFFFFu, 0xFF000000u});
    up.SetResourceSize(4, 4);
    button.mUpImage = &up;
    button.SetUseHitMap(true);
    ASSERT_NE(button.mHitMap, nullptr);
    EXPECT_EQ(button.mHitMapImage, &up);
    struct Case {
        int x, y;
        bool hit;
    };
    // At double size the point is halved to find its pixel: (2, 1) falls on pixel (1, 0) with
    // alpha 151 and hits, while (1, 1) falls on (0, 0) with alpha 150 and misses.
    const Case cases[] = {{1, 1, false}, {2, 1, true}, {3, 3, true}, {1, 3, false},
                          {4, 0, false},  // outside the map's pixels
                          {0, -3, false}};
    for (const Case& c : cases) EXPECT_EQ(button.HitTestPoint(c.x, c.y), c.hit) << c.x << "," << c.y;

    // A map that was never built, or built from no image, has no pixels and so hits nowhere.
    cImageHitMap empty;
    EXPECT_FALSE(empty.HitTest(0, 0, 0));
    empty.BuildFromImage(nullptr);
    EXPECT_FALSE(empty.HitTest(0, 0, 0));
}

// A picture loaded from a file: its name set, its reads counted; Load puts
// the name back after an Unload.
class FilePicture : public PixelImage {
public:
    FilePicture(int width, int height, std::vector<std::uint32_t> pixels)
        : PixelImage(width, height, std::move(pixels)), mLoadedWidth(width), mLoadedHeight(height) {
        // Runs after the base and the saved sizes are initialised, since Load copies those sizes
        // back into the image.
        Load();
    }
    void Load() {
        mName = "images/knob.png";
        mWidth = mLoadedWidth;
        mHeight = mLoadedHeight;
    }
    // Counts the call, then lets the base deliver the pixels, so the tests can tell a shared map
    // from a newly built one.
    bool ReadPixels(int x, int y, int width, int height, std::uint32_t* out) override {
        ++reads;
        return PixelImage::ReadPixels(x, y, width, height, out);
    }
    int reads = 0;

private:
    int mLoadedWidth;
    int mLoadedHeight;
};

TEST_F(ButtonTest, ButtonsOfOnePictureShareItsMapUntilItIsUnloaded) {
    FilePicture knob(2, 1, {0xFF000000u, 0x00000000u});
    ButtonWidget second(8, &listener);
    ButtonWidget third(9, &listener);
    for (ButtonWidget* each : {&button, &second}) {
        each->mUpImage = &knob;
        each->SetUseHitMap(true);
    }
    // Two buttons asked for a map but the picture was read once, so the second was given the first
    // one's map.
    EXPECT_EQ(knob.reads, 1) << "the pixels are read once";
    ASSERT_NE(button.mHitMap, nullptr);
    EXPECT_EQ(second.mHitMap, button.mHitMap);
    EXPECT_TRUE(second.mHitMap->IsOpaqueAt(0, 0));
    EXPECT_FALSE(second.mHitMap->IsOpaqueAt(1, 0));

    // A picture placed elsewhere in its texture is read again.
    knob.SetAtlasPlacement(0, 0, false);
    third.BuildHitMap(&knob);
    EXPECT_EQ(knob.reads, 2);
    EXPECT_NE(third.mHitMap, button.mHitMap);
    knob.ClearAtlasPlacement();

    // Unloaded and loaded again: read again; the maps already given stay.
    const std::shared_ptr<cImageHitMap> before = button.mHitMap;
    knob.Unload();
    knob.Load();
    third.BuildHitMap(&knob);
    EXPECT_EQ(knob.reads, 3);
    EXPECT_NE(third.mHitMap, before);
    // The reload affects maps requested afterwards; a button keeps the map it has until it builds
    // another.
    EXPECT_EQ(button.mHitMap, before);
    EXPECT_TRUE(before->IsOpaqueAt(0, 0));
    knob.Unload();

    // A picture with no file (drawn into, made from pixels) is read for each button.
    PixelImage drawn(2, 1, {0xFF000000u, 0x00000000u});
    second.BuildHitMap(&drawn);
    third.BuildHitMap(&drawn);
    EXPECT_NE(second.mHitMap, third.mHitMap);
    EXPECT_TRUE(third.mHitMap->IsOpaqueAt(0, 0));
}

TEST_F(ButtonTest, OverAlphaFadesPerUpdate) {
    // Quarter steps are exact in binary, so the sequences can be compared for equality. The
    // repeated 1 shows that the fade-in stops at full.
    button.mOverAlphaFadeInSpeed = 0.25;
    button.mOverAlphaFadeOutSpeed = 0.25;
    manager.MouseMove(60, 55);
    std::vector<double> seen;
    for (int i = 0; i < 5; ++i) {
        manager.RunFrameUpdate();
        seen.push_back(button.mOverAlpha);
    }
    EXPECT_EQ(seen, (std::vector<double>{0.25, 0.5, 0.75, 1, 1}));

    // Zeroed by hand to show that leaving sets the value to 1 itself before any fade-out step.
    button.mOverAlpha = 0;
    manager.MouseMove(10, 10);  // leaving starts the fade-out from full
    EXPECT_EQ(button.mOverAlpha, 1);
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        manager.RunFrameUpdate();
        seen.push_back(button.mOverAlpha);
    }
    EXPECT_EQ(seen, (std::vector<double>{0.75, 0.5, 0.25, 0}));

    // With no fade-out speed, leaving clears the value at once, without waiting for an update.
    button.mOverAlphaFadeOutSpeed = 0;
    button.mOverAlpha = 0.5;
    manager.MouseMove(60, 55);
    manager.MouseMove(10, 10);
    EXPECT_EQ(button.mOverAlpha, 0);
}

TEST_F(ButtonTest, BevelFaceAndLabel) {
    FixedFont font;
    button.SetFont(&font);
    button.mLabel = L"OK";
    button.Resize(0, 0, 30, 20);
    GuiGraphics g;
    button.Draw(g);
    // Label x = (30 - 16) / 2, y = (12 + 20 - 2 - 1) / 2.
    EXPECT_EQ(DescribeDrawing(g), (Log{"fill 0,0 30x20 #ffd4d4d4", "fill 0,0 29x1 #ffffffff",
                                       "fill 0,0 1x19 #ffffffff", "fill 0,19 30x1 #ff000000",
                                       "fill 29,0 1x20 #ff000000", "fill 1,18 28x1 #ff848484",
                                       "fill 28,1 1x18 #ff848484", "text 'OK' 7,14.5 #ff000000"}));

    g.ClearCommands();
    // Drawn as pressed when both flags are set: the light and dark edges change places, the label
    // moves by one pixel each way (7 to 8, 14.5 to 15.5), and being over selects the highlight
    // colour.
    button.mIsDown = button.mIsOver = true;
    button.SetColor(ButtonWidget::COLOR_LABEL_HILITE, Color(9, 9, 9));
    button.Draw(g);
    EXPECT_EQ(DescribeDrawing(g), (Log{"fill 0,0 30x20 #ffd4d4d4", "fill 0,0 29x1 #ff000000",
                                       "fill 0,0 1x19 #ff000000", "fill 0,19 30x1 #ffffffff",
                                       "fill 29,0 1x20 #ffffffff", "fill 1,1 27x1 #ff848484",
                                       "fill 1,1 1x17 #ff848484", "text 'OK' 8,15.5 #ff090909"}));

    g.ClearCommands();
    // This flag drops the bevel and keeps the label. mNoDraw below drops both, yet the manager
    // still finds the button under the pointer.
    button.mFrameNoDraw = true;
    button.Draw(g);
    EXPECT_EQ(DescribeDrawing(g), (Log{"text 'OK' 8,15.5 #ff090909"}));

    g.ClearCommands();
    button.mNoDraw = true;
    button.Draw(g);
    EXPECT_TRUE(g.GetCommands().empty());
    EXPECT_EQ(manager.WidgetAtPoint(5, 5, nullptr, nullptr), &button);
}

TEST_F(ButtonTest, StateImagesCentredOnTheButton) {
    PixelImage up(10, 4), over(20, 4), down(30, 4);
    button.mUpImage = &up;
    button.mOverImage = &over;
    GuiGraphics g;
    g.Translate(500, 500);  // image drawing uses the parent's coordinates
    const auto draw = [&] {
        g.ClearCommands();
        button.Draw(g);
        return DescribeDrawing(g);
    };
    // The logged point is the button's corner (50, 50) plus half the image size: 10x4 gives 55,52.
    // The translation of 500 must not show up in it, and must be back in place after drawing.
    EXPECT_EQ(draw(), (Log{"image 10x4 at 55,52 #ffffffff", "text '' 0,0 #ff000000"}));
    EXPECT_EQ(g.GetTranslationX(), 500);

    // Half faded in: the up image, then the over image at half opacity.
    button.mOverAlpha = 0.5;
    EXPECT_EQ(draw(), (Log{"image 10x4 at 55,52 #ffffffff", "image 20x4 at 60,52 #7fffffff",
                           "text '' 0,0 #ff000000"}));

    button.mOverAlpha = 0;
    button.mIsDown = button.mIsOver = true;  // pressed without a down image: over, shifted
    EXPECT_EQ(draw(), (Log{"image 20x4 at 61,53 #ffffffff", "text '' 1,1 #ff000000"}));
    // A down image is drawn without the one pixel shift, at 50 + 15 = 65; the label stays shifted.
    button.mDownImage = &down;
    EXPECT_EQ(draw(), (Log{"image 30x4 at 65,52 #ffffffff", "text '' 1,1 #ff000000"}));
    // Inverting turns the pressed state off here, so the over image returns, unshifted.
    button.mInverted = true;
    EXPECT_EQ(draw(), (Log{"image 20x4 at 60,52 #ffffffff", "text '' 0,0 #ff000000"}));
}

}  // namespace
}  // namespace Tesmi
