/*
 * Records the hook calls a widget receives as lines of text in a log owned by the test, so that
 * order and arguments can be compared with a list. Several widgets may share one log; the name at
 * the start of a line tells them apart. Two optional callbacks run after their line is written,
 * which lets a test change the tree in the middle of an update or draw walk.
 */
#pragma once
// A widget that records the hooks the tree and the manager call on it.
#include <functional>
#include <string>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class RecordingWidget : public Widget {
public:
    RecordingWidget(std::string name, std::vector<std::string>* log, int x = 0, int y = 0,
                    int w = 0, int h = 0)
        : mName(std::move(name)), mLog(log) {
        mX = static_cast<float>(x);
        mY = static_cast<float>(y);
        mWidth = w;
        mHeight = h;
    }

    void Update() override {
        // The base update runs first, so the callback sees the state it leaves behind.
        Widget::Update();
        Note("update");
        if (mOnUpdate) mOnUpdate();
    }
    // Draws note where the context's origin stands.
    void Draw(Graphics& g) override {
        Note("draw " + Origin(g));
        if (mOnDraw) mOnDraw();
    }
    void DrawOverLayerAt(Graphics& g, int priority) override {
        Note("overlay " + std::to_string(priority) + " " + Origin(g));
    }
    void MouseEnter() override { Note("enter"); }
    void MouseLeave() override { Note("leave"); }
    void MouseDown(int x, int y, int button, int clicks) override {
        Note("down " + Point(x, y) + " b" + std::to_string(button) + " c" +
             std::to_string(clicks));
    }
    void MouseUp(int x, int y, int button, int) override {
        Note("up " + Point(x, y) + " b" + std::to_string(button));
    }
    void MouseDrag(int x, int y) override { Note("drag " + Point(x, y)); }
    void MouseWheel(float) override { Note("wheel"); }
    void KeyDown(int key) override { Note("keydown " + std::to_string(key)); }
    void KeyUp(int key) override { Note("keyup " + std::to_string(key)); }
    void CharInput(wchar_t c) override { Note("char " + std::to_string(int(c))); }
    void OnFocusGained() override {
        Widget::OnFocusGained();
        Note("focus");
    }
    void OnFocusLost() override {
        Widget::OnFocusLost();
        Note("blur");
    }

    std::function<void()> mOnUpdate;
    std::function<void()> mOnDraw;

private:
    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    static std::string Origin(const Graphics& g) {
        // The casts cut toward zero, so an origin of -5.0 is written as -5.
        return Point(int(g.GetTranslationX()), int(g.GetTranslationY()));
    }
    void Note(const std::string& what) {
        // A null log turns the recording off, while the callbacks still run.
        if (mLog != nullptr) mLog->push_back(mName + " " + what);
    }

    std::string mName;
    // Not owned: the log has to outlive the last hook call.
    std::vector<std::string>* mLog;
};

}  // namespace Tesmi
