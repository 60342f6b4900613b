#pragma once
// Receives the input manager's events. Every event has an empty default, so a
// listener overrides only what it handles.
namespace Tesmi {

class InputManager;

class InputListenerInterface {
public:
    virtual ~InputListenerInterface() = default;

    virtual void OnKeyDown(int /*key*/) {}
    virtual void OnKeyUp(int /*key*/) {}
    virtual void OnCharInput(wchar_t /*character*/) {}
    // Game coordinates, then view coordinates.
    virtual void OnMouseMove(float /*x*/, float /*y*/, float /*viewX*/, float /*viewY*/) {}
    virtual void OnLeftButtonDown() {}
    virtual void OnLeftButtonUp() {}
    virtual void OnMiddleButtonDown() {}
    virtual void OnMiddleButtonUp() {}
    virtual void OnRightButtonDown() {}
    virtual void OnRightButtonUp() {}
    virtual void OnLeftDoubleClick() {}
    virtual void OnMiddleDoubleClick() {}
    virtual void OnRightDoubleClick() {}
    virtual void OnMouseWheel(float /*notches*/) {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    // Events no platform here raises; game listeners may handle them.
    virtual void OnExtraEvent1(float, float, float, float, float, float) {}
    virtual void OnExtraEvent2(float, float) {}
    virtual void OnExtraEvent3(float) {}
    virtual void OnExtraEvent4(float) {}

    // The manager this listener was last added to (for modifier queries).
    InputManager* mManager = nullptr;
};

}  // namespace Tesmi
