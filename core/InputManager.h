#pragma once
// Keyboard and mouse state and the listeners that receive input events. Only
// the operations the main loop calls are declared so far.
namespace Tesmi {

class InputManager {
public:
    virtual ~InputManager() = default;

    virtual void Poll() = 0;
    virtual void UnfreezeMouse() = 0;
    virtual bool IsMouseInside() = 0;
    // Key-up for every held key, then button-up for every held button.
    virtual void ReleaseAll() = 0;
};

}  // namespace Tesmi
