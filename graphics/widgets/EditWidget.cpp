/*
 * Runs a one-line text field whose caret, selection anchor and scroll position are all indices
 * into mText. Keys and characters meet in ProcessKey, which takes a snapshot, applies one edit,
 * lets FinishKey bring text and indices back within bounds, and then has the listener accept the
 * result or restores the snapshot. The mouse handlers move caret and anchor directly, without
 * asking the listener. Drawing lays the text down once and then again inside the band of the
 * selection or caret. An anchor of -1 means no selection. The listener is called without a null
 * test, so keys need one to be set.
 */
#include "graphics/widgets/EditWidget.h"

#include <algorithm>
#include <cmath>

#include "core/InputManager.h"
#include "core/OSServices.h"
#include "core/StringUtils.h"
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "platform/WinKeys.h"

namespace Tesmi {

namespace {

// Control characters that CharInput delivers for the editing shortcuts.
constexpr wchar_t kCharCopy = 3;     // Ctrl+C
constexpr wchar_t kCharPaste = 22;   // Ctrl+V
constexpr wchar_t kCharCut = 24;     // Ctrl+X
constexpr wchar_t kCharUndo = 26;    // Ctrl+Z

// The text is drawn this far in from the left edge, and the field keeps the
// same margin on the right.
constexpr int kTextInset = 4;
constexpr int kCaretWidth = 2;

const int kDefaultColors[][3] = {
    {255, 255, 255},  // background
    {0, 0, 0},        // outline
    {0, 0, 0},        // text
    {0, 0, 0},        // selection and caret
    {255, 255, 255},  // selected text
};

void SetAppCursor(CursorType type) {
    if (gApp != nullptr) gApp->SetCursorType(type);
}

}  // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mListener(listener) {
    SetColorsRGB(kDefaultColors, 5);
}

EditWidget::~EditWidget() = default;

// A see-through background needs what lies behind redrawn too.
void EditWidget::SetNeedsRedraw() {
    if (GetColor(kColorBackground).GetAlpha() == 255)
        Widget::SetNeedsRedraw();
    else
        SetNeedsFullRedraw();
}

void EditWidget::Update() {
    Widget::Update();
    if (!mHasFocus) return;
    // With the default period of 40 the counter has to reach 41, so the caret flips on every 41st
    // update that has the focus.
    if (++mBlinkCounter <= mBlinkPeriod) return;
    SetNeedsRedraw();
    mBlinkCounter = 0;
    mCaretVisible = !mCaretVisible;
}

void EditWidget::OnFocusGained() {
    Widget::OnFocusGained();
    mCaretVisible = true;
    mBlinkCounter = 0;
    SetNeedsRedraw();
}

void EditWidget::OnFocusLost() {
    Widget::OnFocusLost();
    mCaretVisible = false;
    SetNeedsRedraw();
}

void EditWidget::CharInput(wchar_t c) {
    if (mFont != nullptr) ProcessKey(0, c);
}

// Letter keys A to Y arrive as characters, so their key-downs are not processed.
void EditWidget::KeyDown(int key) {
    const bool letterKey = key >= 65 && key <= 89;
    if (!letterKey && mListener->AcceptKey(mId, key)) ProcessKey(key, 0);
    Widget::KeyDown(key);
}

void EditWidget::MouseEnter() {
    SetAppCursor(CURSOR_TEXT);
}

void EditWidget::MouseLeave() {
    SetAppCursor(CURSOR_POINTER);
}

void EditWidget::MouseDown(int x, int y, int button, int clicks) {
    Widget::MouseDown(x, y, button, clicks);
    // The press ends the old selection. The anchor stays at -1 until MouseDrag or SelectWord sets
    // it, so a plain click leaves only a caret.
    mSelectionAnchor = -1;
    mCursorPos = GetCharIndexAt(x, y);
    if (clicks >= 2) {
        mWordSelecting = true;
        SelectWord();
    }
    SetNeedsRedraw();
    ScrollToCursor(false);
}

void EditWidget::MouseUp(int x, int y, int /*button*/, int /*clicks*/) {
    if (mSelectionAnchor == mCursorPos) mSelectionAnchor = -1;
    if (mWordSelecting) {
        // After a double click the word is chosen afresh at the release point, so the selection
        // ends up on the word where the button came up.
        mSelectionAnchor = -1;
        mCursorPos = GetCharIndexAt(x, y);
        mWordSelecting = false;
        SelectWord();
    }
    SetNeedsRedraw();
}

void EditWidget::MouseDrag(int x, int y) {
    // On the first drag step the caret still stands where the button went down, and that place
    // becomes the fixed end of the selection.
    if (mSelectionAnchor == -1) mSelectionAnchor = mCursorPos;
    mCursorPos = GetCharIndexAt(x, y);
    SetNeedsRedraw();
    ScrollToCursor(false);
}

// ---------------------------------------------------------------- text and indices

const std::wstring& EditWidget::GetDisplayText() {
    if (mDisplayChar == 0) return mText;
    // The mask has one character for each character of mText, so an index into one is valid in the
    // other. Only a change of length rebuilds it.
    if (mMaskedText.size() != mText.size()) mMaskedText.assign(mText.size(), mDisplayChar);
    return mMaskedText;
}

int EditWidget::ClampIndex(int index) const {
    return std::clamp(index, 0, TextLength());
}

bool EditWidget::HasSelection() const {
    return mSelectionAnchor != -1 && mSelectionAnchor != mCursorPos;
}

int EditWidget::SelectionMin() const {
    return ClampIndex(std::min(mCursorPos, mSelectionAnchor));
}

int EditWidget::SelectionMax() const {
    return ClampIndex(std::max(mCursorPos, mSelectionAnchor));
}

bool EditWidget::IsWordChar(wchar_t c) const {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
           c == L'_';
}

bool EditWidget::IsWordCharAt(int index) const {
    return index >= 0 && index < TextLength() && IsWordChar(mText[index]);
}

float EditWidget::PrefixWidth(int index) {
    if (mFont == nullptr) return 0;
    const std::wstring& text = GetDisplayText();
    // The clamp lets callers pass a caret that is briefly out of range, such as -1.
    return mFont->StringWidth(text.substr(0, static_cast<size_t>(ClampIndex(index))));
}

float EditWidget::OffsetFromScroll(int index) {
    // Negative for an index left of the first visible character; SelectionBand clamps that to the
    // edge of the text area.
    return PrefixWidth(index) - PrefixWidth(mScrollPos);
}

void EditWidget::SetFont(Font* font, Font* widthFont) {
    mFont = font;
    mWidthFonts.clear();
    // The width font is deleted with its entry, so it must come from new and have no other owner.
    // The -1 makes EnforceLimits fall back to mMaxWidth for it.
    if (widthFont != nullptr) mWidthFonts.emplace_back(std::unique_ptr<Font>(widthFont), -1);
}

void EditWidget::SetText(const std::wstring& text, bool resetScroll) {
    mText = text;
    mCursorPos = TextLength();
    // Anchor 0 and the caret at the end select everything. For an empty text both are 0, which
    // HasSelection counts as no selection.
    mSelectionAnchor = 0;
    if (resetScroll)
        mScrollPos = 0;
    else
        ScrollToCursor(true);
    SetNeedsRedraw();
}

// A double click on a space selects it together with the words on both sides.
void EditWidget::SelectWord() {
    // Reads the displayed text, so in a masked field the real word boundaries play no part.
    const std::wstring& text = GetDisplayText();
    const int length = static_cast<int>(text.size());
    const auto isWordAt = [&](int i) { return i >= 0 && i < length && IsWordChar(text[i]); };
    mCursorPos = ClampIndex(mCursorPos);
    if (mCursorPos >= length) return;
    // In "foo bar" a caret at 1 ends with anchor 0 and caret 3. On the space at 3 the loops run
    // out to 0 and 6, and the last step puts the caret at 7.
    mSelectionAnchor = mCursorPos;
    while (isWordAt(mSelectionAnchor - 1)) --mSelectionAnchor;
    while (isWordAt(mCursorPos + 1)) ++mCursorPos;
    if (mCursorPos < length) ++mCursorPos;
}

int EditWidget::GetCharIndexAt(int x, int /*y*/) {
    const std::wstring& text = GetDisplayText();
    const int start = ClampIndex(mScrollPos);
    int index = 0;
    float before = 0;
    for (int i = start; i < static_cast<int>(text.size()); ++i) {
        const float through = mFont != nullptr ? mFont->StringWidth(text.substr(start, i - start + 1)) : 0;
        // A character counts as passed once x reaches its middle plus 5. With an unscrolled text
        // and a first character 10 wide, x = 9 gives index 0 and x = 10 gives index 1.
        if ((before + through) * 0.5f + 5 <= x) index = i + 1;
        before = through;
    }
    return index;
}

void EditWidget::ResizeAndScroll(int x, int y, int w, int h) {
    Resize(static_cast<float>(x), static_cast<float>(y), w, h);
    ScrollToCursor(false);
}

// Stops once the scroll position cannot grow, so a field narrower than the
// character before the caret cannot loop for ever.
void EditWidget::ScrollToCursor(bool bigSteps) {
    const int step = bigSteps ? 10 : 1;
    const int caret = ClampIndex(mCursorPos);
    // Big steps may overshoot to the left, which leaves some text visible before the caret: from
    // scroll 12 with the caret at 5, one step of 10 goes to 2.
    while (caret < mScrollPos) {
        mScrollPos = std::max(0, mScrollPos - step);
        SetNeedsRedraw();
    }
    if (mFont == nullptr) return;
    const int last = std::max(0, TextLength() - 1);
    // The 8 is kTextInset on both sides: a field 100 wide scrolls while the caret is 92 or more
    // from the first visible character. Below a width of 9 there is no text area to scroll into.
    while (mWidth >= 9 && OffsetFromScroll(caret) >= mWidth - 8) {
        const int next = std::min(mScrollPos + step, last);
        if (next <= mScrollPos) break;
        mScrollPos = next;
        SetNeedsRedraw();
    }
}

// ---------------------------------------------------------------- editing

void EditWidget::ProcessKey(int key, wchar_t c) {
    // A modifier pressed alone must stop here, or Ctrl on its way to Ctrl+C would clear the
    // selection through clearSelection.
    if (mFont == nullptr || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return;
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    const bool shift = input && input->IsShiftDown();
    const bool ctrl = input && input->IsControlDown();
    KeyEffect effect{shift, ctrl, !shift, false};
    // Shift fixes the anchor before the caret moves, so the movement selects. If the caret does
    // not move, FinishKey sees both equal and drops the anchor.
    if (shift && mSelectionAnchor == -1) mSelectionAnchor = mCursorPos;

    const Snapshot before = TakeSnapshot();

    switch (c) {
    case kCharCopy:
        CopySelection();
        effect.clearSelection = false;
        break;
    case kCharCut:
        CutSelection(effect);
        break;
    case kCharPaste:
        Paste(effect);
        break;
    case kCharUndo:
        Undo(effect);
        break;
    default:
        HandleKey(key, c, effect);
        break;
    }
    FinishKey(effect, before.cursor);

    // The listener judges the text after the limits have cut it, and is asked even when the key
    // only moved the caret. The undo buffer is filled only after acceptance, with the state from
    // before the edit.
    if (!mListener->AcceptText(mId, mText)) {
        Restore(before);
    } else if (effect.newUndoStep) {
        mUndoText = before.text;
        mUndoCursor = before.cursor;
        mUndoAnchor = before.anchor;
    }
    SetNeedsRedraw();
}

EditWidget::Snapshot EditWidget::TakeSnapshot() const {
    // The values must stand in the order of the fields of Snapshot, since several neighbours are
    // ints and a swap would still compile.
    return {mText, mCursorPos, mSelectionAnchor, mScrollPos, mUndoText, mUndoCursor, mUndoAnchor};
}

void EditWidget::Restore(const Snapshot& s) {
    mText = s.text;
    mCursorPos = s.cursor;
    mSelectionAnchor = s.anchor;
    mScrollPos = s.scroll;
    mUndoText = s.undoText;
    mUndoCursor = s.undoCursor;
    mUndoAnchor = s.undoAnchor;
}

// Limits, caret and anchor back inside the text, blink restart, scrolling.
void EditWidget::FinishKey(const KeyEffect& effect, int oldCursor) {
    // The limits come first because they can shorten the text, which the clamps must then measure
    // against. Scrolling needs the clamped caret, and the selection is dropped last because the
    // edits above still use it.
    EnforceLimits();
    mCursorPos = ClampIndex(mCursorPos);
    if (mSelectionAnchor != -1) mSelectionAnchor = ClampIndex(mSelectionAnchor);
    if (mCursorPos != oldCursor) {
        mBlinkCounter = 0;
        mCaretVisible = true;
    }
    ScrollToCursor(true);
    if (effect.clearSelection || mSelectionAnchor == mCursorPos) mSelectionAnchor = -1;
}

void EditWidget::CopySelection() {
    if (!HasSelection()) return;
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    if (!os) return;
    const int from = SelectionMin();
    // Copies what is displayed, so a masked field puts only mask characters on the clipboard.
    os->SetClipboardText(WStringToString(GetDisplayText().substr(from, SelectionMax() - from)));
}

// Without a clipboard the text stays, rather than being lost.
void EditWidget::CutSelection(KeyEffect& effect) {
    if (!HasSelection() || !System::GetOSServices()) return;
    CopySelection();
    EraseSelection();
    effect.newUndoStep = true;
}

void EditWidget::Paste(KeyEffect& effect) {
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    if (!os) return;
    const std::wstring clip = os->GetClipboardText();
    std::wstring accepted;
    // Only the first line is taken: "ab\r\ncd" pastes "ab". Characters without width in the font,
    // or refused by the listener, are left out one by one.
    for (wchar_t ch : clip.substr(0, clip.find_first_of(L"\r\n")))
        if (mFont->CharWidth(ch) != 0 && mListener->AcceptChar(mId, ch)) accepted += ch;
    // Tested before the selection is erased, so a paste with nothing usable in it does not delete
    // the selected text.
    if (accepted.empty()) return;
    if (HasSelection()) EraseSelection();
    mCursorPos = ClampIndex(mCursorPos);
    mText.insert(static_cast<size_t>(mCursorPos), accepted);
    mCursorPos += static_cast<int>(accepted.size());
    effect.newUndoStep = true;
}

// Exchanges the text with the undo buffer, so a second undo redoes.
void EditWidget::Undo(KeyEffect& effect) {
    std::swap(mText, mUndoText);
    std::swap(mCursorPos, mUndoCursor);
    std::swap(mSelectionAnchor, mUndoAnchor);
    mLastEditPos = -1;
    effect.clearSelection = false;
}

void EditWidget::HandleKey(int key, wchar_t c, KeyEffect& effect) {
    switch (key) {
    case VK_BACK:
        Backspace(effect);
        break;
    case VK_RETURN:
        mListener->EditTextEntered(mId, mText);
        break;
    case VK_END:
        mCursorPos = TextLength();
        break;
    case VK_HOME:
        mCursorPos = 0;
        break;
    case VK_LEFT:
        MoveLeft(effect);
        break;
    case VK_RIGHT:
        MoveRight(effect);
        break;
    case VK_DELETE:
        DeleteForward(effect);
        break;
    default:
        // A digit's key-down also comes through here, with c at 0. It must keep the selection, so
        // that the character that follows can replace it.
        if (c > 31 && mFont->StringWidth(std::wstring(1, c)) > 0 && mListener->AcceptChar(mId, c))
            InsertChar(c, effect);
        else
            effect.clearSelection = false;
        break;
    }
}

void EditWidget::EraseSelection() {
    // Callers test HasSelection first. With the anchor at -1 the minimum would clamp to 0 and
    // everything before the caret would be erased.
    const int from = SelectionMin();
    mText.erase(static_cast<size_t>(from), static_cast<size_t>(SelectionMax() - from));
    mCursorPos = from;
    mSelectionAnchor = -1;
}

// A run of backspaces is one undo step.
void EditWidget::Backspace(KeyEffect& effect) {
    if (mText.empty()) return;
    if (HasSelection()) {
        EraseSelection();
        effect.newUndoStep = true;
        return;
    }
    const int oldCursor = ClampIndex(mCursorPos);
    if (oldCursor > 0) mText.erase(static_cast<size_t>(oldCursor - 1), 1);
    // At the start of the text this gives -1, which FinishKey clamps back to 0.
    mCursorPos = oldCursor - 1;
    mSelectionAnchor = -1;
    if (oldCursor != mLastEditPos + 1) effect.newUndoStep = true;
    // Backspace at caret 5 stores 3 and leaves the caret at 4. The next one finds 4 == 3 + 1 and
    // stays in the same undo step.
    mLastEditPos = oldCursor - 2;
}

// A run of deletes is one undo step.
void EditWidget::DeleteForward(KeyEffect& effect) {
    if (mText.empty()) return;
    if (HasSelection()) {
        EraseSelection();
        effect.newUndoStep = true;
        return;
    }
    const int caret = ClampIndex(mCursorPos);
    if (caret < TextLength()) mText.erase(static_cast<size_t>(caret), 1);
    // Deleting forward leaves the caret in place, so a run is recognised by an unchanged position.
    if (caret != mLastEditPos) effect.newUndoStep = true;
    mLastEditPos = caret;
}

void EditWidget::MoveLeft(const KeyEffect& effect) {
    // Skips back over separators, then over the word: in "foo bar" the caret goes from 7 to 4, and
    // from 4 to 0.
    if (effect.ctrl) {
        int caret = ClampIndex(mCursorPos);
        while (caret > 0 && !IsWordCharAt(caret - 1)) --caret;
        while (caret > 0 && IsWordCharAt(caret - 1)) --caret;
        mCursorPos = caret;
    } else if (effect.shift || mSelectionAnchor == -1) {
        --mCursorPos;
    } else {
        // Without Shift a selection collapses to its left end instead of moving one further.
        mCursorPos = SelectionMin();
    }
}

// Ctrl+Right lands on the first character of the next word.
void EditWidget::MoveRight(const KeyEffect& effect) {
    if (effect.ctrl) {
        // Stops one short of the target, because the shared step below adds the last one. In "foo
        // bar" from 0 the loops reach 3 and the increment gives 4.
        int caret = ClampIndex(mCursorPos);
        while (IsWordCharAt(caret + 1)) ++caret;
        while (caret + 1 < TextLength() && !IsWordCharAt(caret + 1)) ++caret;
        mCursorPos = caret;
    }
    if (effect.shift || mSelectionAnchor == -1)
        ++mCursorPos;
    else
        mCursorPos = SelectionMax();
}

// Typing next to the previous character extends the current undo step.
void EditWidget::InsertChar(wchar_t c, KeyEffect& effect) {
    if (HasSelection()) {
        EraseSelection();
        effect.newUndoStep = true;
    } else {
        mCursorPos = ClampIndex(mCursorPos);
        if (mCursorPos != mLastEditPos + 1) effect.newUndoStep = true;
        // Typing at 3 stores 3 and moves the caret to 4, so the next character finds 4 == 3 + 1
        // and opens no new undo step.
        mLastEditPos = mCursorPos;
    }
    mText.insert(static_cast<size_t>(mCursorPos), 1, c);
    ++mCursorPos;
    // A capital typed with Shift had its anchor set in ProcessKey, and Shift keeps clearSelection
    // off. Without this reset the new letter would end up selected.
    mSelectionAnchor = -1;
    ScrollToCursor(false);
}

// Cuts the text to the longest length and the widest width allowed.
void EditWidget::EnforceLimits() {
    // A limit of -1 means none. The cut is at the end, wherever the typing was: with a limit of 3,
    // an x typed before "abc" leaves "xab".
    if (mMaxChars != -1 && TextLength() > mMaxChars)
        mText.resize(static_cast<size_t>(std::max(0, mMaxChars)));
    auto trimTo = [this](const Font& font, int limit) {
        while (!mText.empty() && font.StringWidth(mText) > limit) mText.pop_back();
    };
    // Once there are width fonts, they replace mFont as the measure, and the text has to fit every
    // one that has a limit.
    if (mWidthFonts.empty()) {
        if (mMaxWidth > 0) trimTo(*mFont, mMaxWidth);
        return;
    }
    for (const auto& [font, limit] : mWidthFonts) {
        const int effective = limit > 0 ? limit : mMaxWidth;
        if (effective > 0) trimTo(*font, effective);
    }
}

// ---------------------------------------------------------------- drawing

TRect<float> EditWidget::SelectionBand() {
    const float caret = OffsetFromScroll(mCursorPos);
    const float limit = static_cast<float>(std::max(0, mWidth - 2 * kTextInset));
    // Without a selection the band runs from the caret to 2 pixels after it. In the hidden blink
    // phase both sides are caret + 2, so the width is 0 and Draw skips the band.
    const float caretSide = std::clamp(mCaretVisible ? caret : caret + kCaretWidth, 0.0f, limit);
    const float otherSide = std::clamp(
        HasSelection() ? OffsetFromScroll(mSelectionAnchor) : caret + kCaretWidth, 0.0f, limit);
    const float height = mFont->GetHeight();
    return TRect<float>(kTextInset + std::min(caretSide, otherSide), (mHeight - height) * 0.5f,
                        std::fabs(caretSide - otherSide), height);
}

void EditWidget::DrawTextPass(Graphics& g, const TRect<float>* band) {
    const bool bandPass = band != nullptr;
    // Without the focus the selected part is drawn in the ordinary text colour and gets no fill,
    // unless mShowSelectionUnfocused is set.
    const bool highlighted = mHasFocus || mShowSelectionUnfocused;
    const float w = static_cast<float>(mWidth);
    const float h = static_cast<float>(mHeight);
    g.PushState();
    g.SetFont(mFont);
    if (bandPass) {
        // The same text is drawn at the same place under a narrower clip, so a character cut by
        // the edge of the band shows both colours without shifting.
        g.ClipTRect(*band);
        if (highlighted) {
            g.SetColor(GetColor(kColorSelection));
            g.FillRect(0, 0, w, h);
        }
    } else {
        g.ClipRect(kTextInset, 0, w - 2 * kTextInset, h);
    }
    g.SetColor(GetColor(bandPass && highlighted ? kColorSelectedText : kColorText));
    const std::wstring& text = GetDisplayText();
    // Centres the line of text vertically; DrawString is given the baseline, hence the ascent.
    const float baseline = (h - mFont->GetHeight()) * 0.5f + mFont->GetAscent();
    g.DrawString(text.substr(static_cast<size_t>(ClampIndex(mScrollPos))), kTextInset, baseline, -1,
                 nullptr);
    g.PopState();
}

// The caret is a 2-pixel band behind the text, drawn with the selection.
void EditWidget::Draw(Graphics& g) {
    if (mFont == nullptr) return;
    g.SetColor(GetColor(kColorBackground));
    if (mDrawBackground) g.FillRect(0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight));
    DrawTextPass(g, nullptr);
    const TRect<float> band = SelectionBand();
    if (band.mWidth > 0) DrawTextPass(g, &band);
    g.SetColor(GetColor(kColorOutline));
    if (mDrawOutline)
        g.DrawRect(0, 0, static_cast<float>(mWidth - 1), static_cast<float>(mHeight - 1));
}

}  // namespace Tesmi
