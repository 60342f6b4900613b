#pragma once
// The callback interface of buttons: every call takes the button's id first.
// The press defaults chain down to ButtonDownId; only ButtonClicked must be
// implemented.
namespace Tesmi {

class ButtonListener {
public:
    virtual ~ButtonListener() = default;

    virtual void ButtonDown(int id, int /*button*/, int clicks) { ButtonDownClicks(id, clicks); }
    virtual void ButtonDownClicks(int id, int /*clicks*/) { ButtonDownId(id); }
    virtual void ButtonDownId(int /*id*/) {}
    virtual void ButtonClicked(int id, int button) = 0;
    virtual void ButtonHeld(int /*id*/) {}
    virtual void ButtonEnter(int /*id*/) {}
    virtual void ButtonLeave(int /*id*/) {}
    virtual void ButtonHover(int /*id*/, int /*x*/, int /*y*/) {}
    virtual void ButtonDrag(int /*id*/, int /*x*/, int /*y*/) {}
};

}  // namespace Tesmi
