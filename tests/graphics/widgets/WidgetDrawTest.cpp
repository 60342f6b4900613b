/*
 * Checks what a widget manager does with a tree of widgets: drawing order and origins, queued
 * overlays, the hover cursor, modal bases, focus and popups. Recording widgets write their hook
 * calls into one shared log, which a test compares with the expected lines. The digit test goes
 * another way and registers its own renderer to see the clip rectangles and image positions that
 * are sent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FakeRenderer.h"
#include "core/TesmiAppBase.h"
#include "graphics/Image.h"
#include "graphics/RegistryScope.h"
#include "graphics/widgets/RecordingWidget.h"
#include "graphics/widgets/WidgetTestDoubles.h"
#include "graphics/widgets/WidgetManager.h"

namespace Tesmi {
namespace {

using Log = std::vector<std::string>;

// Two overlapping top-level widgets, the first with a child, on a manager
// whose destination rectangle is offset.
class WidgetDrawTest : public ::testing::Test {
protected:
    WidgetDrawTest()
        : manager(nullptr),
          back("back", &log, 0, 0, 200, 200),
          child("child", &log, 10, 20, 50, 50),
          grandchild("grand", &log, 1, 2, 5, 5),
          front("front", &log, 100, 100, 50, 50),
          apart("apart", &log, 300, 300, 10, 10) {
        manager.SetMouseRects(TRect<int>(5, 0, 400, 400), TRect<int>(0, 0, 400, 400));
        manager.AddWidget(&back);
        back.AddWidget(&child);
        child.AddWidget(&grandchild);
        manager.AddWidget(&front);
        manager.AddWidget(&apart);
        // A first full draw clears the dirty flags, so that later draws show only what a test
        // itself has marked.
        manager.RenderScreen();
        log.clear();
    }

    // Declared first so that it outlives the widgets, which keep a pointer to it.
    Log log;
    WidgetManager manager;
    RecordingWidget back, child, grandchild, front, apart;
};

TEST_F(WidgetDrawTest, DrawsParentsBeforeChildrenAtTheirOrigins) {
    back.SetNeedsRedraw();
    manager.RenderScreen();
    // The destination rectangle's x shifts everything left; the overlapping
    // front widget is drawn too, the separate one is not.
    EXPECT_EQ(log, (Log{"back draw -5,0", "child draw 5,20", "grand draw 6,22",
                        "front draw 95,100"}));
    EXPECT_FALSE(back.mDirty);
    EXPECT_FALSE(front.mDirty);

    log.clear();
    manager.RenderScreen();
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetDrawTest, HiddenChildAndItsSubtreeAreSkipped) {
    // No redraw is requested by hand: hiding the child makes its parent draw again, which paints
    // over the place it leaves.
    child.SetVisible(false);
    manager.RenderScreen();
    EXPECT_EQ(log, (Log{"back draw -5,0", "front draw 95,100"}));

    log.clear();
    // With the back widget gone, the front one that overlapped it still has to be drawn again; the
    // separate one appears only because it is marked.
    back.SetVisible(false);
    apart.SetNeedsRedraw();
    manager.RenderScreen();
    EXPECT_EQ(log, (Log{"front draw 95,100", "apart draw 295,300"}));
}

TEST_F(WidgetDrawTest, DrawWalksSurviveRemovalsDuringTheDraw) {
    RecordingWidget sibling("sibling", &log, 60, 0, 10, 10);
    // Adding a child marks the parent for drawing, so the back widget needs no separate request.
    back.AddWidget(&sibling);
    child.mOnDraw = [&] { child.RemoveFromParent(); };  // its own subtree still follows
    // The separate widget is dirty and comes after the front one, but it is removed before its
    // turn and must not be drawn.
    front.mOnDraw = [&] { manager.RemoveWidget(&apart); };
    apart.SetNeedsRedraw();
    manager.RenderScreen();
    EXPECT_EQ(log, (Log{"back draw -5,0", "child draw 5,20", "grand draw 6,22",
                        "sibling draw 55,0", "front draw 95,100"}));
}

TEST_F(WidgetDrawTest, OverlaysFollowTheTreeInPriorityOrder) {
    // Overlays queued during the draw, lower priorities first; a container of
    // higher overlay priority gets the lower ones drawn before it.
    back.mOnDraw = [&] {
        // Queued out of order on purpose: the expected log has -1, 3, 7.
        front.QueueOverlay(7);
        grandchild.QueueOverlay(-1);
        child.QueueOverlay(3);
    };
    front.mOverlayPriority = 0;
    apart.mOverlayPriority = 5;
    back.SetNeedsRedraw();
    apart.SetNeedsRedraw();
    manager.RenderScreen();
    // Overlay 3 comes before the separate widget, whose priority is 5, while overlay 7 has to wait
    // until after it. Overlay -1 even precedes the draw of its own widget, because it is due
    // before the child subtree is entered.
    EXPECT_EQ(log, (Log{"back draw -5,0", "grand overlay -1 6,22", "child draw 5,20",
                        "grand draw 6,22", "front draw 95,100", "child overlay 3 5,20",
                        "apart draw 295,300", "front overlay 7 95,100"}));
    EXPECT_TRUE(manager.mOverlays.empty());
}

TEST_F(WidgetDrawTest, RemovedWidgetLeavesTheOverlayQueue) {
    back.mOnDraw = [&] {
        child.QueueOverlay(1);
        // The overlay is already queued when its widget leaves the tree, so the removal has to
        // take it out of the queue as well.
        back.RemoveWidget(&child);
    };
    back.SetNeedsRedraw();
    manager.RenderScreen();
    for (const std::string& line : log) EXPECT_EQ(line.find("overlay"), std::string::npos);
}

// Records the clip rectangles and image positions the context sends.
class ClipRecorder : public Fakes::Renderer {
public:
    explicit ClipRecorder(std::vector<std::string>& log) : Fakes::Renderer(log), mCalls(log) {}
    void SetClipRect(float x, float y, float w, float h) override {
        mCalls.push_back("clip " + Text(x, y, w, h));
    }
    void DrawImageParams(Image*, float x, float y, const ImageDrawParams*) override {
        mCalls.push_back("image " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }

private:
    static std::string Text(float x, float y, float w, float h) {
        return std::to_string(int(x)) + "," + std::to_string(int(y)) + " " +
               std::to_string(int(w)) + "x" + std::to_string(int(h));
    }
    std::vector<std::string>& mCalls;
};

TEST(WidgetNumberStripTest, EachDigitShowsOnlyItsCell) {
    // Declared before the registry, whose renderer keeps a reference to it.
    Log calls;
    RegistryScope registry;
    registry.SetRenderer(std::make_shared<ClipRecorder>(calls));
    // Ten cells of 10 fill 100 of the 105 pixels; the remaining 5 belong to no digit.
    PixelImage strip(105, 12);  // cells of 10 pixels
    Widget widget;
    Graphics g;
    // The digits are drawn at 0,0, so the clip rectangles show that the translation is added
    // before they reach the renderer.
    g.Translate(100, 50);

    struct Case {
        int value;
        Log expected;
    };
    // The image is moved left by digit * 10 so that the wanted cell falls into the clip: 4 gives
    // 100 - 40 = 60 and 7 gives 124 - 70 = 54. Digits are 10 + 2 = 12 pixels apart.
    const Case cases[] = {
        {0, {"clip 100,50 10x12", "image 100,50"}},
        {407, {"clip 100,50 10x12", "image 60,50", "clip 112,50 10x12", "image 112,50",
               "clip 124,50 10x12", "image 54,50"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        widget.DrawNumberFromStrip(g, c.value, 0, 0, &strip, 2);
        // Guards the calls of back and pop_back below, which need at least one entry.
        ASSERT_FALSE(calls.empty());
        // Afterwards the renderer is clipped as the caller's context again.
        EXPECT_EQ(calls.back(), "clip 0,0 1024x768") << c.value;
        calls.pop_back();
        EXPECT_EQ(calls, c.expected) << c.value;
    }
}

TEST(WidgetCursorTest, HandCursorFollowsTheHoveredWidget) {
    TesmiAppBase app;
    WidgetManager manager(&app);
    manager.SetMouseRects(TRect<int>(0, 0, 100, 100), TRect<int>(0, 0, 100, 100));
    Widget link;
    link.Resize(10, 10, 20, 20);
    link.SetHandCursorOnHover(true);
    manager.AddWidget(&link);

    manager.MouseMove(15, 15);
    EXPECT_EQ(app.GetCursorType(), CURSOR_HAND);
    manager.MouseMove(50, 50);
    EXPECT_EQ(app.GetCursorType(), CURSOR_POINTER);
}

// A dialog pushed as modal base over a screen with a focused field.
class WidgetModalTest : public ::testing::Test {
protected:
    WidgetModalTest()
        : manager(nullptr),
          screen("screen", &log, 0, 0, 200, 200),
          field("field", &log, 10, 10, 50, 20),
          dialog("dialog", &log, 100, 100, 50, 50) {
        manager.SetMouseRects(TRect<int>(0, 0, 200, 200), TRect<int>(0, 0, 200, 200));
        manager.AddWidget(&screen);
        screen.AddWidget(&field);
        // Added last, so it lies on top where it overlaps the screen.
        manager.AddWidget(&dialog);
        manager.SetFocus(&field);
        log.clear();
    }

    Log log;
    WidgetManager manager;
    RecordingWidget screen, field, dialog;
};

TEST_F(WidgetModalTest, ModalBaseShutsOutWidgetsBelowUntilPopped) {
    manager.MouseMove(20, 15);
    log.clear();
    manager.PushModalBaseDefault(&dialog);
    // The hovered and focused field loses both states at the push, before any further mouse
    // movement.
    EXPECT_EQ(log, (Log{"field leave", "field blur"}));
    EXPECT_EQ(manager.WidgetAtPoint(20, 15, nullptr, nullptr), nullptr);
    EXPECT_EQ(manager.WidgetAtPoint(120, 120, nullptr, nullptr), &dialog);

    // Below the base the update walk still runs (the default masks keep flag 1).
    log.clear();
    manager.RunFrameUpdate();
    EXPECT_EQ(log, (Log{"screen update", "field update", "dialog update"}));

    log.clear();
    manager.PopModalBase(&dialog);
    EXPECT_EQ(manager.mModalBase, nullptr);
    // The focus taken away by the push was saved with the modal state and comes back here.
    EXPECT_EQ(manager.mFocusWidget, &field);
    EXPECT_EQ(manager.WidgetAtPoint(20, 15, nullptr, nullptr), &field);
    EXPECT_TRUE(manager.mModalStack.empty());
}

TEST_F(WidgetModalTest, RemovedWidgetIsForgottenBySavedStates) {
    manager.PushModalBaseDefault(&dialog);
    // The saved state still names this field as the focus. The removal has to erase it there too,
    // or the pop would give the focus to a widget outside the tree.
    screen.RemoveWidget(&field);
    manager.PopModalBase(&dialog);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
}

TEST_F(WidgetModalTest, PressOutsideThePopupRemovesIt) {
    manager.SetPopup(&dialog);
    manager.MouseDown(120, 120, 1);  // inside: stays
    manager.MouseUp(120, 120, 1);
    EXPECT_TRUE(manager.HasWidget(&dialog));
    manager.MouseDown(20, 15, 1);
    EXPECT_FALSE(manager.HasWidget(&dialog));
    EXPECT_EQ(manager.GetPopup(), nullptr);
    // The same press that removes the popup also goes on to the widget under the pointer.
    EXPECT_TRUE(field.mIsDown);
}

}  // namespace
}  // namespace Tesmi
