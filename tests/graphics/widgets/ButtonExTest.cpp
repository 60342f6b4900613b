/*
 * Checks what ButtonEx adds to a plain button: callbacks, a hover cursor and a hover hint. Mouse
 * events go in through the WidgetManager, which passes them to the button; callbacks and listener
 * reports land in one shared log, so their relative order can be compared. Cursor changes are read
 * back from the app, and hints from the bubble of the test game screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "support/TestGameScreen.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "graphics/widgets/WidgetManager.h"
#include "graphics/widgets/WidgetTestDoubles.h"

namespace Tesmi {
namespace {

using Log = std::vector<std::string>;

// A 100 x 40 button at (50, 50) on the root, its callbacks logging into the
// listener's log.
class ButtonExTest : public ::testing::Test {
protected:
    ButtonExTest() : manager(&app), button(3, &listener) {
        manager.SetMouseRects(TRect<int>(0, 0, 400, 300), TRect<int>(0, 0, 400, 300));
        button.ResizeWithHitRect(50, 50, 100, 40);
        manager.AddWidget(&button);
        button.SetMouseDownCallback([this] { listener.log.push_back("on-left-down"); });
        button.SetRightMouseDownCallback([this] { listener.log.push_back("on-right-down"); });
        button.SetClickCallback([this] { listener.log.push_back("on-click"); });
        button.SetMouseEnterCallback([this] { listener.log.push_back("on-enter"); });
        button.SetMouseLeaveCallback([this] { listener.log.push_back("on-leave"); });
        Hint::sFont = &font;
    }
    // Hint::sFont is static and points at this fixture's font, so it must be cleared before the
    // font is destroyed.
    ~ButtonExTest() override { Hint::sFont = nullptr; }

    TesmiAppBase app;
    RecordingListener listener;
    WidgetManager manager;
    ButtonEx button;
    FixedFont font;
    TestSupport::TestGameScreen game;
};

TEST_F(ButtonExTest, ClickCallbackRunsEvenOffTheButton) {
    manager.MouseMove(60, 55);
    manager.MouseDown(60, 55, -1);
    manager.MouseUp(60, 55, -1);
    // The left press starts on the button and ends off it. The listener gets no "clicked 3 0" for
    // it, yet "on-click" is still logged, after the leave.
    manager.MouseDown(60, 55, 1);
    manager.MouseMove(10, 10);
    manager.MouseUp(10, 10, 1);
    EXPECT_EQ(listener.log,
              (Log{"on-enter", "enter 3", "hover 3 10 5", "on-right-down", "down 3 1 1",
                   "down-id 3", "clicked 3 1", "on-left-down", "down 3 0 1", "down-id 3",
                   "drag 3 -40 -40", "on-leave", "leave 3", "on-click"}));
}

TEST_F(ButtonExTest, HoverCursorIsShownAndRestored) {
    // A cursor set beforehand shows that leaving restores the earlier one, not a fixed default.
    app.SetCursorType(CURSOR_WAIT);
    button.SetHandCursorOnHover(true);
    button.SetHoverCursor(CURSOR_TEXT);
    EXPECT_FALSE(button.GetHandCursorOnHover());  // custom cursors are on
    manager.MouseMove(60, 55);
    EXPECT_EQ(app.GetCursorType(), CURSOR_TEXT);
    manager.MouseMove(10, 10);
    EXPECT_EQ(app.GetCursorType(), CURSOR_WAIT);

    // A negative cursor is not applied: entering leaves CURSOR_WAIT in place.
    button.SetHoverCursor(-5);
    manager.MouseMove(60, 55);
    EXPECT_EQ(app.GetCursorType(), CURSOR_WAIT);
}

TEST_F(ButtonExTest, HintShownOnEnterAndEndedOnlyWhileStillOurs) {
    const std::shared_ptr<Hint> hint = game.GetHoverHint();
    ASSERT_NE(hint, nullptr);
    button.SetHintText("tip");
    manager.MouseMove(60, 55);  // no owner game: no hint
    EXPECT_EQ(hint->GetText(), "");
    manager.MouseMove(10, 10);

    button.SetOwnerGame(&game);
    manager.MouseMove(60, 55);
    EXPECT_EQ(hint->GetText(), "tip");
    EXPECT_TRUE(hint->mTimed);
    EXPECT_FLOAT_EQ(float(hint->mEnd), 6.6f);
    manager.MouseMove(10, 10);
    EXPECT_FALSE(hint->IsShowing());

    // Something else fills the bubble while the pointer is on the button.
    manager.MouseMove(60, 55);
    // The button remembers in mShownHint which hint it showed. Once the text has been changed by
    // someone else, leaving must not end that hint, but the button still forgets it.
    hint->SetText("other");
    hint->Show(5);
    manager.MouseMove(10, 10);
    EXPECT_TRUE(hint->IsShowing());
    EXPECT_EQ(button.mShownHint, nullptr);
}

}  // namespace
}  // namespace Tesmi
