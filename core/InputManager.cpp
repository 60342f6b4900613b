/*
 * Turns raw key, button, wheel and pointer calls into listener callbacks: an event method updates
 * the flags it owns, then wraps one callback in a lambda and passes it to a dispatch template,
 * which runs it on the listeners in the order they were added. Keyboard, enter, leave and extra
 * events take the plain dispatch; pointer moves, buttons and the wheel take the one that the
 * frozen flag silences. Position changes enter through SetMousePosition, which ends in MouseMove,
 * and the bulk release goes back through the ordinary up methods, so listeners see it as normal
 * input.
 */
#include "core/InputManager.h"

#include <algorithm>

#include "core/IZoomManager.h"
#include "core/System.h"

namespace Tesmi {

namespace {

// Guards the key array, which has 255 entries: 254 is accepted, while 255 and -1 are rejected.
bool IsValidKey(int key) { return key >= 0 && key < InputManager::kKeyCount; }

}  // namespace

// The listener must not be null, because its back pointer is set here. Duplicates are not
// filtered: an object added twice gets every event twice and needs two removals.
void InputManager::AddListener(const std::shared_ptr<InputListenerInterface>& listener) {
    mListeners.push_back(listener);
    listener->mManager = this;
}

void InputManager::RemoveListener(const std::shared_ptr<InputListenerInterface>& listener) {
    const auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    if (found != mListeners.end()) mListeners.erase(found);
}

void InputManager::KeyDown(int key) {
    if (!IsValidKey(key)) return;
    mKeys[key] = true;
    ++mPlayerInputs;
    Dispatch([key](InputListenerInterface& l) { l.OnKeyDown(key); });
}

void InputManager::KeyUp(int key) {
    if (!IsValidKey(key)) return;
    mKeys[key] = false;
    Dispatch([key](InputListenerInterface& l) { l.OnKeyUp(key); });
}

void InputManager::CharInput(wchar_t character) {
    Dispatch([character](InputListenerInterface& l) { l.OnCharInput(character); });
}

void InputManager::MouseMove(float x, float y, float viewX, float viewY) {
    DispatchUnlessFrozen([=](InputListenerInterface& l) { l.OnMouseMove(x, y, viewX, viewY); });
}

void InputManager::LeftButtonDown() {
    ++mPlayerInputs;
    // Set even while the mouse is frozen, so IsAnyButtonDown stays correct although no listener
    // hears of the press.
    mLeft = true;
    DispatchUnlessFrozen([](InputListenerInterface& l) { l.OnLeftButtonDown(); });
}

void InputManager::LeftButtonUp() {
    mLeft = false;
    DispatchUnlessFrozen([](InputListenerInterface& l) { l.OnLeftButtonUp(); });
}

void InputManager::MiddleButtonDown() {
    ++mPlayerInputs;
    mMiddle = true;
    DispatchUnlessFrozen([](InputListenerInterface& l) { l.OnMiddleButtonDown(); });
}

void InputManager::MiddleButtonUp() {
    mMiddle = false;
    DispatchUnlessFrozen([](InputListenerInterface& l) { l.OnMiddleButtonUp(); });
}

void InputManager::RightButtonDown() {
    ++mPlayerInputs;
    mRight = true;
    DispatchUnlessFrozen([](InputListenerInterface& l) { l.OnRightButtonDown(); });
}

void InputManager::RightButtonUp() {
    mRight = false;
    DispatchUnlessFrozen([](InputListenerInterface& l) { l.OnRightButtonUp(); });
}

void InputManager::LeftDoubleClick() {
    ++mPlayerInputs;
    // The double click also marks the button as held, so ReleaseAll will release it if no
    // button-up arrives first.
    mLeft = true;
    DispatchUnlessFrozen([](InputListenerInterface& l) { l.OnLeftDoubleClick(); });
}

void InputManager::MiddleDoubleClick() {
    ++mPlayerInputs;
    mMiddle = true;
    DispatchUnlessFrozen([](InputListenerInterface& l) { l.OnMiddleDoubleClick(); });
}

void InputManager::RightDoubleClick() {
    ++mPlayerInputs;
    mRight = true;
    DispatchUnlessFrozen([](InputListenerInterface& l) { l.OnRightDoubleClick(); });
}

void InputManager::MouseWheel(float notches) {
    ++mPlayerInputs;
    DispatchUnlessFrozen([notches](InputListenerInterface& l) { l.OnMouseWheel(notches); });
}

void InputManager::MouseEnter() {
    Dispatch([](InputListenerInterface& l) { l.OnMouseEnter(); });
}

void InputManager::MouseLeave() {
    Dispatch([](InputListenerInterface& l) { l.OnMouseLeave(); });
}

void InputManager::ExtraEvent1(float a, float b, float c, float d, float e, float f) {
    Dispatch([=](InputListenerInterface& l) { l.OnExtraEvent1(a, b, c, d, e, f); });
}

void InputManager::ExtraEvent2(float a, float b) {
    Dispatch([=](InputListenerInterface& l) { l.OnExtraEvent2(a, b); });
}

void InputManager::ExtraEvent3(float a) {
    Dispatch([a](InputListenerInterface& l) { l.OnExtraEvent3(a); });
}

void InputManager::ExtraEvent4(float a) {
    Dispatch([a](InputListenerInterface& l) { l.OnExtraEvent4(a); });
}

void InputManager::SetMousePosition(float x, float y) {
    if (x == mMouse.x && y == mMouse.y) return;
    if (!mFrozen) ++mPlayerInputs;
    mMouse = TesmiVector2(x, y);
    // Without a zoom manager, view and game coordinates are the same.
    mViewMouse = mMouse;
    if (auto zoom = System::GetZoomManager()) {
        // The manager is given the new point before its view position is read back, so both
        // coordinates sent below belong to the same move.
        zoom->TrackGamePoint(x, y);
        mViewMouse = zoom->GetGamePosition();
    }
    MouseMove(mMouse.x, mMouse.y, mViewMouse.x, mViewMouse.y);
}

void InputManager::UnfreezeMouse() {
    mFrozen = false;
    SetMousePosition(mMouse.x, mMouse.y);
}

bool InputManager::IsKeyDown(int key) const {
    // The range test comes first, so an invalid key gives false and never indexes the array.
    return IsValidKey(key) && mKeys[key];
}

void InputManager::ResetInput() {
    // Unfreezing has to come first: button-ups are dropped while frozen, so listeners would
    // otherwise miss the releases.
    if (mFrozen) UnfreezeMouse();
    ReleaseAll();
}

void InputManager::ReleaseAll() {
    for (int key = 0; key < kKeyCount; ++key) {
        if (mKeys[key]) KeyUp(key);
    }
    if (mLeft) LeftButtonUp();
    if (mMiddle) MiddleButtonUp();
    if (mRight) RightButtonUp();
}

}  // namespace Tesmi
