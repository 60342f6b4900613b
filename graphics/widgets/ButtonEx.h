#pragma once
// A button with argument-less callbacks for presses, clicks, entering and
// leaving, a cursor shown while hovered, and a hover text shown in the owning
// game screen's hint bubble.
#include <functional>
#include <string>

#include "graphics/widgets/ButtonWidget.h"

namespace Tesmi {

class GamesBase;
class Hint;

class ButtonEx : public ButtonWidget {
public:
    using Callback = std::function<void()>;

    ButtonEx(int id, ButtonListener* listener);

    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clicks) override;
    // The click callback runs for every left release, also off the button.
    void MouseUp(int x, int y, int button, int clicks) override;

    void SetMouseDownCallback(Callback c) { mOnLeftDown = std::move(c); }
    void SetRightMouseDownCallback(Callback c) { mOnRightDown = std::move(c); }
    void SetClickCallback(Callback c) { mOnClick = std::move(c); }
    void SetMouseEnterCallback(Callback c) { mOnEnter = std::move(c); }
    void SetMouseLeaveCallback(Callback c) { mOnLeave = std::move(c); }
    void SetOwnerGame(GamesBase* game) { mOwnerGame = game; }
    // A negative cursor means none; with custom cursors the hand cursor gives way.
    void SetHoverCursor(int cursor);
    void SetHintText(const std::string& text) { mHintText = text; }
    // The next left release runs no click callback: the press it ends was
    // handed on to another widget.
    void DropNextClick() { mDropNextClick = true; }

    Callback mOnLeftDown;
    Callback mOnRightDown;
    Callback mOnClick;
    Callback mOnEnter;
    Callback mOnLeave;
    int mHoverCursor = -1;
    int mSavedCursor = -1;
    GamesBase* mOwnerGame = nullptr;
    std::string mHintText;
    Hint* mShownHint = nullptr;  // compared only, never used
    // The picture of the scene object this button stands for while it
    // glimmers; the button itself stays invisible, the object draws it.
    Image* mGlimmerImage = nullptr;

private:
    bool mDropNextClick = false;

    void ShowHint();
    void EndHint();
};

}  // namespace Tesmi
