/*
 * Adds game callbacks, a hover cursor and a hint bubble to the plain button. Each mouse handler
 * runs its callback first and the ButtonWidget handler after it, so a callback must not destroy
 * the button. Entering saves the cursor and shows the hint; leaving restores the one and ends the
 * other, so the two calls belong in pairs.
 */
#include "graphics/widgets/ButtonEx.h"

#include <memory>

#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "graphics/widgets/Hint.h"

namespace Tesmi {

namespace {
constexpr float kHintSeconds = 5.0f;
}  // namespace

ButtonEx::ButtonEx(int id, ButtonListener* listener) : ButtonWidget(id, listener) {}

void ButtonEx::MouseEnter() {
    if (mOnEnter) mOnEnter();
    ButtonWidget::MouseEnter();
    if (mHoverCursor != -1 && gApp != nullptr) {
        mSavedCursor = gApp->GetCursorType();
        gApp->SetCursorType(static_cast<CursorType>(mHoverCursor));
    }
    ShowHint();
}

void ButtonEx::MouseLeave() {
    if (mOnLeave) mOnLeave();
    ButtonWidget::MouseLeave();
    // Tests the saved cursor, not mHoverCursor, so the old cursor returns even if the hover cursor
    // was cleared meanwhile.
    if (mSavedCursor != -1) {
        if (gApp != nullptr) gApp->SetCursorType(static_cast<CursorType>(mSavedCursor));
        mSavedCursor = -1;
    }
    EndHint();
}

void ButtonEx::ShowHint() {
    if (mOwnerGame == nullptr || mHintText.empty()) return;
    const std::shared_ptr<Hint> hint = mOwnerGame->GetHoverHint();
    if (hint == nullptr) return;
    hint->SetText(mHintText);
    hint->Show(kHintSeconds);
    mShownHint = hint.get();
}

// Ends the game's bubble only while it still shows this button's text:
// the screen has one bubble, which others may have filled since.
void ButtonEx::EndHint() {
    if (mOwnerGame != nullptr && mShownHint != nullptr) {
        const std::shared_ptr<Hint> hint = mOwnerGame->GetHoverHint();
        if (hint.get() == mShownHint && hint->GetText() == mHintText) hint->FinishShow(false);
    }
    mShownHint = nullptr;
}

void ButtonEx::MouseDown(int x, int y, int button, int clicks) {
    if (button == 0 && mOnLeftDown) mOnLeftDown();
    if (button == 1 && mOnRightDown) mOnRightDown();
    ButtonWidget::MouseDown(x, y, button, clicks);
}

void ButtonEx::MouseUp(int x, int y, int button, int clicks) {
    // Only the callback is dropped: ButtonWidget::MouseUp still runs and may report the click to
    // the listener.
    if (button == 0 && mDropNextClick)
        mDropNextClick = false;
    else if (button == 0 && mOnClick)
        mOnClick();
    ButtonWidget::MouseUp(x, y, button, clicks);
}

void ButtonEx::SetHoverCursor(int cursor) {
    // Stored as exactly -1 because MouseEnter tests for that value alone.
    if (cursor < 0) {
        mHoverCursor = -1;
        return;
    }
    mHoverCursor = cursor;
    if (gApp != nullptr && gApp->GetCustomCursors()) mHandCursorOnHover = false;
}

}  // namespace Tesmi
