/*
 * Sends mouse and keyboard events through a real InputManager, the listener and a real
 * WidgetManager into one widget, then compares the whole ordered log of what arrived. Button calls
 * carry no position, so the widget must see them at the place of the last move. Because the log is
 * compared as a whole, an extra, lost or swapped event fails the test.
 */
#include "core/WidgManInputListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/InputManager.h"
#include "graphics/widgets/Widget.h"
#include "graphics/widgets/WidgetManager.h"

using namespace Tesmi;

namespace {

// Notes the events the widget manager hands it.
class LoggingWidget : public Widget {
public:
    // Keeps a reference, so the log must outlive the widget. The widget covers 50 by 50 from (100,
    // 100) and accepts focus so that it can be given the keyboard.
    explicit LoggingWidget(std::vector<std::string>& log) : mLog(log) {
        Resize(100, 100, 50, 50);
        mAcceptsFocus = true;
    }
    void MouseEnter() override { mLog.push_back("enter"); }
    void MouseLeave() override { mLog.push_back("leave"); }
    void MouseDownCode(int x, int y, int code) override { Note("down", x, y, code); }
    void MouseUpCode(int x, int y, int code) override { Note("up", x, y, code); }
    void MouseWheel(float notches) override { mLog.push_back("wheel " + std::to_string(int(notches))); }
    void KeyDown(int key) override { mLog.push_back("keydown " + std::to_string(key)); }
    void KeyUp(int key) override { mLog.push_back("keyup " + std::to_string(key)); }
    void CharInput(wchar_t c) override { mLog.push_back("char " + std::to_string(int(c))); }

private:
    void Note(const char* what, int x, int y, int code) {
        mLog.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                       std::to_string(code));
    }
    std::vector<std::string>& mLog;
};

TEST(WidgManInputListenerTest, InputReachesTheWidgetAtTheLastMoveWithItsClickCode) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    // Equal rectangles keep mouse positions unscaled.
    manager.SetMouseRects(TRect<int>(0, 0, 1024, 768), TRect<int>(0, 0, 1024, 768));
    LoggingWidget widget(log);
    manager.AddWidget(&widget);
    manager.SetFocus(&widget);
    InputManager input;
    input.AddListener(std::make_shared<WidgManInputListener>(&manager));

    input.MouseMove(120.9f, 130.2f, 60.0f, 65.0f);  // truncated to (120, 130): (20, 30) in the widget
    input.LeftButtonDown();
    input.LeftButtonUp();
    // The click code is 1 for left, -1 for right and 3 for middle; a double click sends 2 or -2 on
    // the way down, and the release after it is a plain 1 or -1.
    input.RightButtonDown();
    input.RightButtonUp();
    input.MiddleButtonDown();
    input.MiddleButtonUp();
    input.LeftDoubleClick();
    input.LeftButtonUp();
    input.RightDoubleClick();
    input.RightButtonUp();
    input.MiddleDoubleClick();  // not handed on
    input.KeyDown(65);
    input.KeyUp(65);
    input.CharInput(L'a');
    input.MouseWheel(-1.0f);
    input.MouseLeave();

    const std::vector<std::string> expected = {
        "enter",         "down 20,30 1",  "up 20,30 1",   "down 20,30 -1", "up 20,30 -1",
        "down 20,30 3",  "up 20,30 3",    "down 20,30 2", "up 20,30 1",    "down 20,30 -2",
        "up 20,30 -1",   "keydown 65",    "keyup 65",     "char 97",       "wheel -1",
        "leave"};
    EXPECT_EQ(log, expected);
    // The widget is destroyed before the manager, which must not be left holding a pointer to it.
    manager.RemoveWidget(&widget);
}

}  // namespace
