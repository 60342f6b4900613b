#pragma once
// Single-line text entry: a wide text with a caret, a selection, horizontal
// scrolling, a blinking caret, clipboard copy, cut and paste, one level of
// undo and length limits. A listener may refuse keys, characters and whole
// texts and is told when Enter is pressed.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TRect.h"
#include "graphics/widgets/Widget.h"

namespace Tesmi {

class Font;

class EditListener {
public:
    virtual ~EditListener() = default;
    virtual void EditTextEntered(int /*id*/, const std::wstring& /*text*/) {}
    virtual bool AcceptKey(int /*id*/, int /*key*/) { return true; }
    virtual bool AcceptChar(int /*id*/, wchar_t /*c*/) { return true; }
    virtual bool AcceptText(int /*id*/, const std::wstring& /*text*/) { return true; }
};

class EditWidget : public Widget {
public:
    // Colour table indices.
    enum { kColorBackground, kColorOutline, kColorText, kColorSelection, kColorSelectedText };

    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    void SetNeedsRedraw() override;
    void Update() override;
    void Draw(Graphics& g) override;
    bool AcceptsFocus() override { return true; }
    void OnFocusGained() override;
    void OnFocusLost() override;
    void CharInput(wchar_t c) override;
    void KeyDown(int key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;

    // One edit step: a virtual-key code from KeyDown or a character from
    // CharInput (the other one is 0).
    virtual void ProcessKey(int key, wchar_t c);
    // Selects the word around the caret (a space joins the words beside it).
    virtual void SelectWord();
    // The first font draws; a second one, owned from now on, must also fit the text.
    virtual void SetFont(Font* font, Font* widthFont = nullptr);
    // Replaces the text and selects all of it.
    virtual void SetText(const std::wstring& text, bool resetScroll);
    virtual std::wstring GetText() const { return mText; }
    virtual bool IsWordChar(wchar_t c) const;
    // The caret index for a point in widget coordinates.
    virtual int GetCharIndexAt(int x, int y);
    virtual void ResizeAndScroll(int x, int y, int w, int h);
    // Scrolls until the caret is inside the field, by 10 characters or by 1.
    virtual void ScrollToCursor(bool bigSteps);

    void SetMaxChars(int maxChars) { mMaxChars = maxChars; }

    int mId;
    std::wstring mText;
    std::wstring mMaskedText;
    Font* mFont = nullptr;
    std::vector<std::pair<std::unique_ptr<Font>, int>> mWidthFonts;
    EditListener* mListener;
    bool mCaretVisible = false;
    bool mShowSelectionUnfocused = false;
    bool mWordSelecting = false;
    bool mDrawBackground = true;
    bool mDrawOutline = true;
    int mCursorPos = 0;
    int mSelectionAnchor = -1;
    int mBlinkCounter = 0;
    int mBlinkPeriod = 40;
    int mScrollPos = 0;
    int mMaxChars = -1;
    int mMaxWidth = -1;
    wchar_t mDisplayChar = 0;
    std::wstring mUndoText;
    int mUndoCursor = 0;
    int mUndoAnchor = 0;
    int mLastEditPos = 0;

private:
    // The modifiers of one key, and what it does to the selection and the undo buffer.
    struct KeyEffect {
        bool shift;
        bool ctrl;
        bool clearSelection;
        bool newUndoStep;
    };

    // What a refused text puts back: the text, caret, anchor, scroll and undo buffer.
    struct Snapshot {
        std::wstring text;
        int cursor, anchor, scroll;
        std::wstring undoText;
        int undoCursor, undoAnchor;
    };
    Snapshot TakeSnapshot() const;
    void Restore(const Snapshot& s);

    const std::wstring& GetDisplayText();
    int TextLength() const { return static_cast<int>(mText.size()); }
    int ClampIndex(int index) const;
    bool HasSelection() const;
    int SelectionMin() const;
    int SelectionMax() const;
    // Width of the displayed text before the index, and relative to the first visible character.
    float PrefixWidth(int index);
    float OffsetFromScroll(int index);
    // The caret or selection band in widget coordinates (width 0 when nothing shows).
    TRect<float> SelectionBand();
    // The whole text clipped to the text area, or with a band only the part inside it.
    void DrawTextPass(Graphics& g, const TRect<float>* band);

    void CopySelection();
    void CutSelection(KeyEffect& effect);
    void Paste(KeyEffect& effect);
    void Undo(KeyEffect& effect);
    void HandleKey(int key, wchar_t c, KeyEffect& effect);
    void FinishKey(const KeyEffect& effect, int oldCursor);
    void Backspace(KeyEffect& effect);
    void DeleteForward(KeyEffect& effect);
    void MoveLeft(const KeyEffect& effect);
    void MoveRight(const KeyEffect& effect);
    void InsertChar(wchar_t c, KeyEffect& effect);
    void EraseSelection();
    void EnforceLimits();
    bool IsWordCharAt(int index) const;
};

}  // namespace Tesmi
