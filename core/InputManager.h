#pragma once
// Keyboard and mouse state, and the ordered list of listeners every input
// event is handed to. Key and button states are recorded before the event is
// dispatched; while the mouse is frozen, moves, buttons and the wheel are
// recorded but not dispatched.
#include "core/InputListenerInterface.h"
#include "core/TRect.h"
#include "platform/WinKeys.h"

#include <array>
#include <memory>
#include <vector>

namespace Tesmi {

class InputManager {
public:
    static constexpr int kKeyCount = 255;

    virtual ~InputManager() = default;

    void AddListener(const std::shared_ptr<InputListenerInterface>& listener);
    // Removes the first entry pointing to the same object, if any.
    void RemoveListener(const std::shared_ptr<InputListenerInterface>& listener);

    // Events. Keys outside 0..254 are ignored.
    virtual void KeyDown(int key);
    virtual void KeyUp(int key);
    virtual void CharInput(wchar_t character);
    virtual void MouseMove(float x, float y, float viewX, float viewY);
    virtual void LeftButtonDown();
    virtual void LeftButtonUp();
    virtual void MiddleButtonDown();
    virtual void MiddleButtonUp();
    virtual void RightButtonDown();
    virtual void RightButtonUp();
    virtual void LeftDoubleClick();
    virtual void MiddleDoubleClick();
    virtual void RightDoubleClick();
    virtual void MouseWheel(float notches);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void ExtraEvent1(float a, float b, float c, float d, float e, float f);
    virtual void ExtraEvent2(float a, float b);
    virtual void ExtraEvent3(float a);
    virtual void ExtraEvent4(float a);

    virtual void Poll() {}
    // Game coordinates. A new position is tracked by the zoom manager and
    // sent as one MouseMove with its view coordinates.
    virtual void SetMousePosition(float x, float y);
    virtual TesmiVector2 GetMousePosition() const { return mMouse; }
    // The mouse position in view coordinates.
    virtual TesmiVector2 GetGameMousePosition() const { return mViewMouse; }
    virtual void FreezeMouse() { mFrozen = true; }
    virtual void UnfreezeMouse();
    bool IsMouseFrozen() const { return mFrozen; }
    virtual bool IsKeyDown(int key) const;
    // Unfreezes, then releases every held key and button.
    virtual void ResetInput();
    virtual bool IsMouseInside() { return mMouseInside; }
    virtual bool IsAltDown() const { return mKeys[VK_MENU]; }
    virtual bool IsControlDown() const { return mKeys[VK_CONTROL]; }
    virtual bool IsShiftDown() const { return mKeys[VK_SHIFT]; }
    // KeyUp for every held key in ascending order, then the button-ups.
    virtual void ReleaseAll();
    virtual bool IsAnyButtonDown() const { return mLeft || mMiddle || mRight; }
    // Rises with every key or button press, wheel turn and mouse move the
    // player makes (not the game's own moves of a frozen pointer): a screen
    // compares it between frames to tell whether the player is idle.
    unsigned GetPlayerInputCount() const { return mPlayerInputs; }
    virtual void ShowTextEntryArea(bool /*show*/, const TRect<float>* /*area*/) {}
    // Where text is being typed, in window pixels; nothing on this platform.
    virtual void SetTextInputArea(int /*x*/, int /*y*/, int /*width*/, int /*height*/, bool /*on*/) {}

protected:
    // Calls `event` on every listener; one added meanwhile is called too.
    template <class Event>
    void Dispatch(Event&& event) {
        for (std::size_t i = 0; i < mListeners.size(); ++i) {
            const std::shared_ptr<InputListenerInterface> listener = mListeners[i];
            event(*listener);
        }
    }
    template <class Event>
    void DispatchUnlessFrozen(Event&& event) {
        if (!mFrozen) Dispatch(event);
    }

    std::vector<std::shared_ptr<InputListenerInterface>> mListeners;
    TesmiVector2 mMouse;
    TesmiVector2 mViewMouse;
    bool mFrozen = false;
    bool mMouseInside = false;
    std::array<bool, kKeyCount> mKeys{};
    bool mLeft = false, mMiddle = false, mRight = false;
    unsigned mPlayerInputs = 0;
};

}  // namespace Tesmi
