/*
 * Drives a WidgetManager with mouse, keyboard and application focus events over a four-widget tree
 * and checks which widget receives each one. The recording widgets append to one shared log, so a
 * test compares both the calls and their order. The manager's own state, such as the pressed,
 * focused and hovered widget, is checked next to the log. Later expectations rest on earlier
 * events in the same test, so the steps can't be reordered freely.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "graphics/widgets/RecordingWidget.h"
#include "graphics/widgets/WidgetManager.h"

namespace Tesmi {
namespace {

using Log = std::vector<std::string>;

// The button sits at 10,10 in a panel at 100,100, so it covers x 110 to 139 and y 110 to 129 of
// the window. The point 115,112 that most tests use is therefore 5,2 inside the button.
class WidgetManagerTest : public ::testing::Test {
protected:
    WidgetManagerTest()
        : manager(nullptr),
          screen("screen", &log, 0, 0, 400, 300),
          panel("panel", &log, 100, 100, 100, 100),
          button("button", &log, 10, 10, 30, 20),
          other("other", &log, 250, 0, 50, 50) {
        manager.SetMouseRects(TRect<int>(0, 0, 400, 300), TRect<int>(0, 0, 400, 300));
        manager.AddWidget(&screen);
        screen.AddWidget(&panel);
        panel.AddWidget(&button);
        screen.AddWidget(&other);
        // Drops whatever building the tree logged, because tests compare the whole log.
        log.clear();
    }

    Widget* Hit(int x, int y, int* lx = nullptr, int* ly = nullptr) {
        return manager.WidgetAtPoint(x, y, lx, ly);
    }

    // Declared before the widgets, which hold its address, so that it is destroyed after them.
    Log log;
    WidgetManager manager;
    RecordingWidget screen, panel, button, other;
};

TEST_F(WidgetManagerTest, HitTestFindsDeepestTopmostWithLocalPoint) {
    int lx = 0, ly = 0;
    EXPECT_EQ(Hit(115, 112, &lx, &ly), &button);
    EXPECT_EQ(lx, 5);
    EXPECT_EQ(ly, 2);
    EXPECT_EQ(Hit(150, 150), &panel);
    EXPECT_EQ(Hit(5, 5), &screen);
    EXPECT_EQ(Hit(500, 5), nullptr);

    // An overlapping later sibling is on top.
    RecordingWidget cover("cover", &log, 100, 100, 50, 50);
    screen.AddWidget(&cover);
    EXPECT_EQ(Hit(115, 112), &cover);
    cover.mTakesMouse = false;  // its own area no longer takes the mouse
    // A widget that refuses the mouse doesn't block the search, which goes on to the siblings
    // below it.
    EXPECT_EQ(Hit(115, 112), &button);
}

TEST_F(WidgetManagerTest, HitTestRespectsVisibilityDisablingAndRestriction) {
    button.SetVisible(false);
    EXPECT_EQ(Hit(115, 112), &panel);
    // The button stays invisible from here on and is found only because of this flag.
    button.SetHitWhenHidden(true);
    EXPECT_EQ(Hit(115, 112), &button);

    panel.SetDisabled(true);  // hides its enabled child too
    EXPECT_EQ(Hit(115, 112), &screen);
    panel.SetDisabled(false);

    // With the restriction on, the screen takes hits meant for its descendants, until one of them
    // is marked as allowed.
    screen.mMouseRestricted = true;
    EXPECT_EQ(Hit(115, 112), &screen);
    EXPECT_EQ(Hit(260, 10), &screen);
    other.mMouseAllowed = true;
    EXPECT_EQ(Hit(260, 10), &other);

    // A left inset of 5 moves the first column that takes the mouse from 110 to 115, so 112 falls
    // through to the panel.
    button.mHitInsets = {5, 0, 0, 0};
    screen.mMouseRestricted = false;
    EXPECT_EQ(Hit(112, 112), &panel);
    EXPECT_EQ(Hit(115, 112), &button);
}

// A widget moved far off any screen (a position read from a damaged saved
// game) converts to whole pixels held within 2^28, not-a-number to 0: its
// rectangle, its place, the hit test and a release that reaches it stay
// defined (the sanitizer stops at an out-of-range conversion).
TEST_F(WidgetManagerTest, FarOffPositionsBecomeBoundedPixels) {
    // The bound leaves room to add the panel's offset of 100 without overflowing an int.
    constexpr int kFar = 1 << 28;
    struct Case { float at; int pixel; };
    // Fractions are cut towards zero: -12.9 gives -12, not -13.
    for (const Case& c : {Case{12.9f, 12}, Case{-12.9f, -12}, Case{1e30f, kFar}, Case{-8e33f, -kFar},
                          Case{std::numeric_limits<float>::infinity(), kFar},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.at);
        button.Move(c.at, c.at);
        EXPECT_EQ(button.GetRect().mX, c.pixel);
        EXPECT_EQ(button.GetRect().mY, c.pixel);
        EXPECT_EQ(button.GetAbsolutePosition().mX, 100 + c.pixel);
        // At 12 the button starts at 112,112 and at 0 it starts at 100,100, and both cover the
        // point. At -12 it ends at y 107, above the point, so the panel is hit.
        EXPECT_EQ(Hit(115, 112), c.pixel == 12 || c.pixel == 0 ? &button : &panel);
        manager.MouseDown(115, 112, 1);
        manager.MouseUp(115, 112, 1);
    }
}

// While a button is held, moves go to the pressed widget as drags, even outside it, and each drag
// is logged before the leave or enter it causes. Drag points are relative to the button's window
// position (160 - 110 = 50), while the release point is reduced only by its offset in the panel
// (160 - 10 = 150).
TEST_F(WidgetManagerTest, PressMoveOffReleaseGoesToPressedWidget) {
    manager.MouseMove(115, 112);
    manager.MouseDown(115, 112, 1);
    EXPECT_TRUE(button.mIsDown);
    manager.MouseMove(160, 160);  // off the button, onto the panel
    EXPECT_FALSE(button.mIsOver);
    EXPECT_FALSE(panel.mIsOver);  // only the pressed widget can be over while held
    manager.MouseMove(116, 112);  // back on
    EXPECT_TRUE(button.mIsOver);
    manager.MouseMove(160, 160);
    manager.MouseUp(160, 160, 1);
    EXPECT_FALSE(button.mIsDown);
    EXPECT_TRUE(panel.mIsOver);
    EXPECT_EQ(log, (Log{"button enter", "button down 5,2 b0 c1", "button drag 50,50",
                        "button leave", "button drag 6,2", "button enter", "button drag 50,50",
                        "button leave", "button up 150,150 b0", "panel enter"}));
}

TEST_F(WidgetManagerTest, NewPressReleasesEarlierWidgetsButtons) {
    manager.MouseDown(115, 112, 1);
    manager.MouseDown(115, 112, -1);
    manager.MouseUp(115, 112, 1);  // right still held: stays the pressed widget
    EXPECT_EQ(manager.mLastDownWidget, &button);
    // A second right press without a release between: one release is still enough to clear the
    // pressed widget.
    manager.MouseDown(115, 112, -1);
    manager.MouseUp(115, 112, -1);
    EXPECT_EQ(manager.mLastDownWidget, nullptr);

    manager.MouseDown(115, 112, 1);
    manager.MouseDown(115, 112, -1);
    log.clear();
    // Pressing elsewhere with two buttons held first sends the old widget a release for each of
    // them, and only then the new widget its press.
    manager.MouseDown(260, 10, 3);
    EXPECT_FALSE(button.mIsDown);
    EXPECT_EQ(log, (Log{"button leave", "other enter", "button up 250,0 b0",
                        "button up 250,0 b1", "other down 10,10 b2 c1"}));
}

TEST_F(WidgetManagerTest, FocusWheelAndKeys) {
    button.mAcceptsFocus = true;
    manager.MouseWheel(1);
    manager.KeyDown(65);  // no focus widget: dropped
    manager.MouseDown(115, 112, 1);
    manager.MouseUp(115, 112, 1);
    EXPECT_EQ(manager.mFocusWidget, &button);
    // The screen was not set to accept focus, so pressing it doesn't take focus from the button.
    manager.MouseDown(390, 290, 1);  // empty space of the screen: focus stays
    manager.MouseUp(390, 290, 1);
    manager.MouseDown(500, 500, 1);  // nothing at all
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(manager.mFocusWidget, &button);
    manager.MouseUp(500, 500, 1);
    log.clear();
    // The pointer is now over another widget, yet the wheel goes to the focused button, as the
    // keys do.
    manager.MouseMove(260, 10);
    manager.MouseWheel(-1);
    manager.KeyDown(65);
    manager.KeyUp(65);
    manager.CharInput(L'a');
    EXPECT_EQ(log, (Log{"other enter", "button wheel", "button keydown 65",
                        "button keyup 65", "button char 97"}));

    // The second loss logs nothing. The manager keeps its focus widget meanwhile, which lets the
    // gain give focus back to it.
    log.clear();
    manager.AppFocusLost();
    manager.AppFocusLost();
    manager.AppFocusGained();
    EXPECT_EQ(log, (Log{"button blur", "button focus"}));
    EXPECT_EQ(manager.mFocusWidget, &button);
}

TEST_F(WidgetManagerTest, DisablingPressedWidgetReleasesAndForgetsIt) {
    button.mAcceptsFocus = true;
    manager.MouseMove(115, 112);
    manager.MouseDown(115, 112, 1);
    log.clear();
    // Disabling must clear all three of the manager's pointers to the button. The release it is
    // sent uses the last mouse position, 115,112.
    button.SetDisabled(true);
    EXPECT_EQ(log, (Log{"button leave", "button up 105,102 b0", "button blur"}));
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    EXPECT_EQ(manager.mOverWidget, nullptr);
    // The release still refreshes the hover, which finds the panel under the disabled button.
    manager.MouseUp(115, 112, 1);  // release of nobody's button
    EXPECT_EQ(manager.mOverWidget, &panel);
}

TEST_F(WidgetManagerTest, RemovingPressedWidgets) {
    // A nested pressed widget is released when it leaves the tree.
    manager.MouseDown(115, 112, 1);
    log.clear();
    panel.RemoveWidget(&button);
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(button.mManager, nullptr);
    EXPECT_EQ(log, (Log{"button leave", "button up 105,102 b0"}));
    manager.MouseUp(115, 112, 1);

    // A pressed top-level widget removed from the root is forgotten without releases.
    screen.mAcceptsFocus = true;
    manager.MouseDown(5, 5, 1);
    log.clear();
    manager.RemoveWidget(&screen);
    EXPECT_EQ(manager.mLastDownWidget, nullptr);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    // The panel was not removed itself, so this shows that the manager link is cleared down the
    // whole subtree.
    EXPECT_EQ(panel.mManager, nullptr);
    EXPECT_EQ(log, (Log{"screen leave", "screen blur"}));
    manager.MouseUp(5, 5, 1);
    EXPECT_EQ(manager.mDownButtons, 0);
}

// Code 2 gives a single press of button 0 with a click count of 2, and one release ends it.
TEST_F(WidgetManagerTest, DoubleClickArrivesAsTwoClicks) {
    manager.MouseDown(115, 112, 2);
    manager.MouseUp(115, 112, 1);
    EXPECT_EQ(log, (Log{"button enter", "button down 5,2 b0 c2", "button up 105,102 b0"}));
}

}  // namespace
}  // namespace Tesmi
