/*
 * Exercises a single-line EditWidget: typing, undo, clipboard, selection, caret movement,
 * scrolling and drawing. Characters go in through CharInput, where control codes stand for the
 * clipboard and undo commands, while editing and movement keys go through KeyDown. The widget
 * reads modifier keys and the clipboard from services the fixture puts in the registry, and asks
 * the listener to accept keys, characters and whole texts. Results are read from the text, the
 * caret, the selection anchor and the scroll position, or from the recorded drawing.
 */
#include "graphics/widgets/EditWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/InputManager.h"
#include "graphics/GuiGraphics.h"
#include "graphics/RegistryScope.h"
#include "graphics/widgets/DrawLog.h"
#include "graphics/widgets/WidgetFakes.h"
#include "platform/WinKeys.h"

namespace Tesmi {
namespace {

// Control characters as sent with Ctrl and a letter, numbered by the letter's place in the
// alphabet: C is 3, V 22, X 24 and Z 26.
constexpr wchar_t kCopy = 3, kPaste = 22, kCut = 24, kUndo = 26;

// Records entered texts and the keys asked about, and lets a test refuse one key, one character or
// every text change. The default refusedKey of -1 matches no real key, but '#' is refused from the
// start.
class RecordingEditListener : public EditListener {
public:
    void EditTextEntered(int id, const std::wstring& text) override {
        entered.push_back(std::to_wstring(id) + L":" + text);
    }
    bool AcceptKey(int, int key) override {
        askedKeys.push_back(key);
        return key != refusedKey;
    }
    bool AcceptChar(int, wchar_t c) override { return c != refusedChar; }
    bool AcceptText(int, const std::wstring&) override { return acceptText; }

    std::vector<std::wstring> entered;
    std::vector<int> askedKeys;
    int refusedKey = -1;
    wchar_t refusedChar = L'#';
    bool acceptText = true;
};

class EditWidgetTest : public ::testing::Test {
protected:
    EditWidgetTest() : edit(7, &listener) {
        // The clipboard and the keyboard state must be in the registry before a test types or
        // presses anything.
        registry.SetOSServices(os);
        registry.SetInputManager(input);
        edit.SetFont(&font);
        edit.Resize(0, 0, 200, 30);
    }

    void Type(const std::wstring& text) {
        for (wchar_t c : text) edit.CharInput(c);
    }
    void Press(int key) { edit.KeyDown(key); }
    // The modifier goes to the input manager and not to the widget, which looks it up while
    // handling the key. Releasing it afterwards keeps later plain presses plain.
    void PressWith(int modifier, int key) {
        input->KeyDown(modifier);
        edit.KeyDown(key);
        input->KeyUp(modifier);
    }
    void Click(int x, int clicks = 1) {
        edit.MouseDown(x, 10, 0, clicks);
        edit.MouseUp(x, 10, 0, clicks);
    }
    // Sets the fields directly, skipping the mouse and keyboard paths. An anchor of -1 means no
    // selection; otherwise the selection lies between anchor and caret, in either order.
    void Select(int anchor, int caret) {
        edit.mSelectionAnchor = anchor;
        edit.mCursorPos = caret;
    }
    // The x of the left edge of a character, at scroll position 0.
    static int CharX(int index) { return index * FixedWidthFont::kCharWidth; }

    RegistryScope registry;
    std::shared_ptr<ClipboardServices> os = std::make_shared<ClipboardServices>();
    std::shared_ptr<InputManager> input = std::make_shared<InputManager>();
    FixedWidthFont font;
    RecordingEditListener listener;
    EditWidget edit;
};

TEST_F(EditWidgetTest, TypingRunIsOneUndoStepAndSecondUndoRedoes) {
    Type(L"ab");
    EXPECT_EQ(edit.GetText(), L"ab");
    Type({kUndo});
    EXPECT_EQ(edit.GetText(), L"");
    // There is one undo step, and undoing swaps it with the current text, so a second undo brings
    // the text back.
    Type({kUndo});
    EXPECT_EQ(edit.GetText(), L"ab");
    EXPECT_EQ(edit.mCursorPos, 2);
}

TEST_F(EditWidgetTest, TypingAfterMovingTheCaretStartsANewUndoStep) {
    edit.SetText(L"abcd", true);
    // The click also drops the selection SetText made; otherwise "x" would replace the whole text.
    Click(0);
    Type(L"x");
    // A click far to the right puts the caret at the end and closes the typing run, so the undo
    // removes "y" and leaves "x".
    Click(1000);
    Type(L"y");
    EXPECT_EQ(edit.GetText(), L"xabcdy");
    Type({kUndo});
    EXPECT_EQ(edit.GetText(), L"xabcd");
}

TEST_F(EditWidgetTest, BackspaceAndDeleteRunsAreOneUndoStepEach) {
    edit.SetText(L"abcdef", true);
    // Caret 4 lies between 'd' and 'e'; two backspaces remove 'd' and 'c', and one undo restores
    // both.
    Click(CharX(4));
    Press(VK_BACK);
    Press(VK_BACK);
    EXPECT_EQ(edit.GetText(), L"abef");
    Type({kUndo});
    EXPECT_EQ(edit.GetText(), L"abcdef");

    Click(CharX(1));
    Press(VK_DELETE);
    Press(VK_DELETE);
    EXPECT_EQ(edit.GetText(), L"adef");
    Type({kUndo});
    EXPECT_EQ(edit.GetText(), L"abcdef");
}

TEST_F(EditWidgetTest, CutAndCopyPutTheSelectionOnTheClipboard) {
    edit.SetText(L"hello world", true);
    Select(6, 11);
    Type({kCut});
    EXPECT_EQ(edit.GetText(), L"hello ");
    EXPECT_EQ(edit.mCursorPos, 6);
    EXPECT_EQ(edit.mSelectionAnchor, -1);
    EXPECT_EQ(os->mClipboard, L"world");

    Select(2, 4);
    Type({kCopy});
    EXPECT_EQ(os->mClipboard, L"ll");
    EXPECT_EQ(edit.GetText(), L"hello ");
    EXPECT_EQ(edit.mSelectionAnchor, 2);  // copying keeps the selection
    EXPECT_EQ(edit.mCursorPos, 4);

    // With nothing selected, cutting must leave both the clipboard and the text alone.
    Select(-1, 3);
    os->mClipboard = L"kept";
    Type({kCut});
    EXPECT_EQ(os->mClipboard, L"kept");
    EXPECT_EQ(edit.GetText(), L"hello ");
}

TEST_F(EditWidgetTest, PasteFiltersTruncatesAndReplacesTheSelection) {
    struct Case {
        const wchar_t* clipboard;
        const wchar_t* text;
        int anchor, caret, maxChars;
        const wchar_t* expected;
        int expectedCaret;
    };
    // A paste stops at the first line break, skips refused characters and is cut to the limit,
    // where -1 means no limit. In the fifth row "EY" replaces "ell" and the caret ends at 1 + 2 =
    // 3. If nothing usable remains, as in the last three rows, the text stays as it was, even when
    // selected.
    const Case cases[] = {
        {L"abcdefghijklmno", L"", -1, 0, 10, L"abcdefghij", 10},
        {L"ab\ncd", L"", -1, 0, -1, L"ab", 2},
        {L"ab\rcd", L"xy", -1, 1, -1, L"xaby", 3},
        {L"a~b#c", L"", -1, 0, -1, L"abc", 3},  // no glyph for '~', the listener refuses '#'
        {L"EY", L"hello", 1, 4, -1, L"hEYo", 3},
        {L"", L"xy", -1, 1, -1, L"xy", 1},
        {L"\nab", L"xy", -1, 1, -1, L"xy", 1},
        {L"~#", L"xy", 0, 2, -1, L"xy", 2},
    };
    for (const Case& c : cases) {
        // A new widget for each row keeps the limit, selection and undo step of one row out of the
        // next.
        EditWidget box(1, &listener);
        box.SetFont(&font);
        box.Resize(0, 0, 400, 30);
        box.SetText(c.text, true);
        box.mSelectionAnchor = c.anchor;
        box.mCursorPos = c.caret;
        box.SetMaxChars(c.maxChars);
        os->mClipboard = c.clipboard;
        box.CharInput(kPaste);
        EXPECT_EQ(box.GetText(), c.expected) << "clipboard " << testing::PrintToString(std::wstring(c.clipboard));
        EXPECT_EQ(box.mCursorPos, c.expectedCaret) << testing::PrintToString(std::wstring(c.clipboard));
    }
}

TEST_F(EditWidgetTest, ShiftArrowsSelectAndPlainArrowCollapses) {
    edit.SetText(L"abcdef", true);
    Press(VK_END);
    EXPECT_EQ(edit.mSelectionAnchor, -1);
    // The anchor stays at 6 where the selection began while the caret walks left to 3, so the
    // anchor may be greater than the caret.
    for (int i = 0; i < 3; ++i) PressWith(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(edit.mSelectionAnchor, 6);
    EXPECT_EQ(edit.mCursorPos, 3);
    Type({kCopy});
    EXPECT_EQ(os->mClipboard, L"def");
    // A plain arrow with a selection goes to the end of it in that direction instead of moving one
    // further: Left stays at 3 here, and Right below stays at 5 rather than reaching 6.
    Press(VK_LEFT);
    EXPECT_EQ(edit.mCursorPos, 3);
    EXPECT_EQ(edit.mSelectionAnchor, -1);

    PressWith(VK_SHIFT, VK_RIGHT);
    PressWith(VK_SHIFT, VK_RIGHT);
    Press(VK_RIGHT);  // to the selection's far end
    EXPECT_EQ(edit.mCursorPos, 5);
    EXPECT_EQ(edit.mSelectionAnchor, -1);
}

TEST_F(EditWidgetTest, ControlCharactersInsertNothingAndKeepTheSelection) {
    edit.SetText(L"abc", true);
    // The text is fully selected at this point, so any character that was accepted would replace
    // all of it. Backspace as a character does nothing; deleting is done by the key.
    for (wchar_t c : {L'\x01', L'\b', L'\t', L'\r', L'\x1b', L'~'}) edit.CharInput(c);
    EXPECT_EQ(edit.GetText(), L"abc");
    EXPECT_EQ(edit.mSelectionAnchor, 0);
    EXPECT_EQ(edit.mCursorPos, 3);
}

TEST_F(EditWidgetTest, SetTextSelectsAllSoBackspaceEmpties) {
    edit.SetText(L"player", true);
    EXPECT_EQ(edit.mSelectionAnchor, 0);
    EXPECT_EQ(edit.mCursorPos, 6);
    Press(VK_BACK);
    EXPECT_EQ(edit.GetText(), L"");
}

TEST_F(EditWidgetTest, ClickPlacesTheCaretFivePixelsPastACharactersMiddle) {
    edit.SetText(L"abcdefgh", true);
    struct Case {
        int scroll, x, expected;
    };
    // Characters are 10 pixels wide, so 29 gives caret 2 and 30 gives 3. Scrolling adds to that:
    // at scroll 2, x = 15 gives 2 + 1 = 3.
    const Case cases[] = {
        {0, 0, 0},   {0, 9, 0},   {0, 10, 1},  {0, 29, 2}, {0, 30, 3},
        {0, 500, 8}, {2, 15, 3},  {2, 25, 4},
        {2, 5, 0},  // left of the first visible character's middle: the very start
    };
    for (const Case& c : cases) {
        edit.mScrollPos = c.scroll;
        edit.MouseDown(c.x, 10, 0, 1);
        EXPECT_EQ(edit.mCursorPos, c.expected) << "scroll " << c.scroll << " x " << c.x;
        edit.MouseUp(c.x, 10, 0, 1);
    }
}

TEST_F(EditWidgetTest, DragSelectsAndDoubleClickSelectsWords) {
    edit.SetText(L"ab cd", true);
    edit.MouseDown(0, 10, 0, 1);
    // x = 36 falls on index 3. The press fixed the anchor at 0 and the drag moves the caret alone.
    edit.MouseDrag(CharX(3) + 6, 10);
    edit.MouseUp(CharX(3) + 6, 10, 0, 1);
    EXPECT_EQ(edit.mSelectionAnchor, 0);
    EXPECT_EQ(edit.mCursorPos, 3);

    Click(CharX(1) + 5, 2);  // on the 'b'
    EXPECT_EQ(edit.mSelectionAnchor, 0);
    EXPECT_EQ(edit.mCursorPos, 2);

    Click(CharX(2) + 5, 2);  // on the space: both words with it
    EXPECT_EQ(edit.mSelectionAnchor, 0);
    EXPECT_EQ(edit.mCursorPos, 5);
}

TEST_F(EditWidgetTest, CtrlArrowsJumpToTheStartOfTheNextWord) {
    edit.SetText(L"ab cd", true);
    Press(VK_END);
    // From the end at 5 the jumps go to 3, the start of "cd", then to 0, and stay there. To the
    // right the last word has no successor, so the caret stops at the text's end.
    PressWith(VK_CONTROL, VK_LEFT);
    EXPECT_EQ(edit.mCursorPos, 3);
    PressWith(VK_CONTROL, VK_LEFT);
    EXPECT_EQ(edit.mCursorPos, 0);
    PressWith(VK_CONTROL, VK_LEFT);
    EXPECT_EQ(edit.mCursorPos, 0);

    PressWith(VK_CONTROL, VK_RIGHT);
    EXPECT_EQ(edit.mCursorPos, 3);
    PressWith(VK_CONTROL, VK_RIGHT);
    EXPECT_EQ(edit.mCursorPos, 5);
    PressWith(VK_CONTROL, VK_RIGHT);
    EXPECT_EQ(edit.mCursorPos, 5);
}

TEST_F(EditWidgetTest, KeyFilterEnterAndRefusals) {
    edit.SetText(L"abc", true);
    Press(VK_END);
    // Forgets the End key pressed above, leaving the list to the keys under test.
    listener.askedKeys.clear();
    // Codes 65 and 89 are passed over without asking the listener, while 90 and 37 are asked
    // about.
    for (int key : {65, 89, 90, 37}) Press(key);
    EXPECT_EQ(listener.askedKeys, (std::vector<int>{90, 37}));

    listener.refusedKey = VK_BACK;
    Press(VK_BACK);
    EXPECT_EQ(edit.GetText(), L"abc");

    Press(VK_RETURN);
    EXPECT_EQ(listener.entered, std::vector<std::wstring>{L"7:abc"});
}

TEST_F(EditWidgetTest, RefusedTextLeavesTheWidgetAsBefore) {
    edit.SetText(L"abc", true);
    // Each change is tried and then withdrawn when the listener refuses the text, so the selection
    // and caret must come back too. The undo is refused in the same way.
    listener.acceptText = false;
    Type(L"x");
    Press(VK_BACK);
    Type({kUndo});
    EXPECT_EQ(edit.GetText(), L"abc");
    EXPECT_EQ(edit.mSelectionAnchor, 0);
    EXPECT_EQ(edit.mCursorPos, 3);

    listener.acceptText = true;
    // The step still stored is the one from SetText, which leads back to the empty text.
    Type({kUndo});  // the refused keys left no undo step behind
    EXPECT_EQ(edit.GetText(), L"");
}

TEST_F(EditWidgetTest, LongTextScrollsByOneWhileTypingAndBackAtHome) {
    // Four pixels are kept free on each side: 58 - 8 = 50, room for five characters. Eight typed
    // characters settle at scroll 4, with four of them, 40 pixels, in front of the caret.
    edit.Resize(0, 0, 58, 30);  // 50 pixels of text area
    Type(L"abcdefgh");
    EXPECT_EQ(edit.mScrollPos, 4);
    Press(VK_HOME);
    EXPECT_EQ(edit.mScrollPos, 0);
}

TEST_F(EditWidgetTest, FieldNarrowerThanACharacterStopsScrolling) {
    // The text area is 1 or 4 pixels wide, less than one character, so no scroll position can make
    // the caret fit. Scrolling must stop at the last character, index 5 of six and then 6 of
    // seven, instead of running on.
    for (int width : {9, 12}) {
        edit.Resize(0, 0, width, 30);
        // The previous width left the scroll position at 6.
        edit.mScrollPos = 0;
        edit.SetText(L"abcdef", false);
        EXPECT_EQ(edit.mScrollPos, 5) << width;  // stops at the last character
        Press(VK_END);
        Type(L"g");
        EXPECT_EQ(edit.mScrollPos, 6) << width;
        edit.ResizeAndScroll(0, 0, width, 30);
        EXPECT_EQ(edit.mScrollPos, 6) << width;
    }
}

TEST_F(EditWidgetTest, IndicesOutsideTheTextAreSafe) {
    // A text longer than the limit, cut on the next key, leaves the anchor behind.
    edit.SetText(L"hello world", true);
    Click(1000);
    // Lowering the limit does not cut the text yet; the next key does. The caret was at 11, so an
    // anchor taken from it before the cut would lie outside "hello".
    edit.SetMaxChars(5);
    PressWith(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(edit.GetText(), L"hello");
    EXPECT_LE(edit.mSelectionAnchor, 5);
    EXPECT_LE(edit.mCursorPos, 5);

    // Puts the caret, anchor and scroll position well beyond the five characters of "hello".
    const auto scramble = [this] {
        edit.mCursorPos = 40;
        edit.mSelectionAnchor = 25;
        edit.mScrollPos = 30;
    };
    const std::vector<std::function<void()>> actions = {
        [this] { Type({kCopy}); },
        [this] { Type({kCut}); },
        [this] { Type(L"z"); },
        [this] { Press(VK_BACK); },
        [this] { Press(VK_DELETE); },
        [this] { PressWith(VK_CONTROL, VK_LEFT); },
        [this] { PressWith(VK_CONTROL, VK_RIGHT); },
        [this] { edit.SelectWord(); },
        [this] { edit.GetCharIndexAt(100, 0); },
        [this] {
            GuiGraphics g;
            edit.Draw(g);
        },
    };
    for (const auto& action : actions) {
        // Each action starts from the same text, scrambled after SetText because that call sets
        // the caret and anchor itself. The limit of 5 is still in force, so even the typed "z"
        // cannot make the text longer.
        edit.SetText(L"hello", true);
        scramble();
        action();
        EXPECT_LE(edit.GetText().size(), 5u);
    }
}

TEST_F(EditWidgetTest, CaretBlinksOnlyWhileFocused) {
    edit.OnFocusGained();
    EXPECT_TRUE(edit.mCaretVisible);
    // The caret flips on the 41st update, so 40 leave it visible, one more hides it and another 41
    // show it again.
    for (int i = 0; i < 40; ++i) edit.Update();
    EXPECT_TRUE(edit.mCaretVisible);
    edit.Update();
    EXPECT_FALSE(edit.mCaretVisible);
    for (int i = 0; i < 41; ++i) edit.Update();
    EXPECT_TRUE(edit.mCaretVisible);

    edit.OnFocusLost();
    EXPECT_FALSE(edit.mCaretVisible);
    // More than two blink periods pass, so a counter still running would have shown the caret
    // again.
    for (int i = 0; i < 100; ++i) edit.Update();
    EXPECT_FALSE(edit.mCaretVisible);
}

TEST_F(EditWidgetTest, DrawsBackgroundTextCaretBandAndOutline) {
    edit.Resize(0, 0, 100, 30);
    Type(L"ab");
    // Focus makes the caret visible; without it there would be no caret band to draw.
    edit.OnFocusGained();
    GuiGraphics g;
    edit.Draw(g);
    // The caret sits at 4 + 2 * 10 = 24 and is 2 wide. Its band is filled black and the text drawn
    // again in white, both clipped to the band, so letters beneath it appear inverted.
    EXPECT_EQ(DescribeDrawing(g), (std::vector<std::string>{
                                      "fill 0,0 100x30 #ffffffff",
                                      "text 'ab' 4,21 #ff000000 clip 4,0 92x30",
                                      "fill 0,0 100x30 #ff000000 clip 24,5 2x20",
                                      "text 'ab' 4,21 #ffffffff clip 24,5 2x20",
                                      "rect 0,0 99x29 #ff000000",
                                  }));
}

TEST_F(EditWidgetTest, UnfocusedSelectionShowsOnlyWhenAskedTo) {
    edit.Resize(0, 0, 100, 30);
    edit.SetText(L"ab", true);
    // Background and outline are switched off to leave just the text and the selection band.
    edit.mDrawBackground = false;
    edit.mDrawOutline = false;
    GuiGraphics g;
    edit.Draw(g);
    // The band covers both characters plus the caret width, 2 * 10 + 2 = 22. Without focus it is
    // not filled and its text is redrawn in the normal black, so nothing looks selected.
    EXPECT_EQ(DescribeDrawing(g), (std::vector<std::string>{
                                      "text 'ab' 4,21 #ff000000 clip 4,0 92x30",
                                      "text 'ab' 4,21 #ff000000 clip 4,5 22x20",
                                  }));

    edit.mShowSelectionUnfocused = true;
    // Commands add up in the context, so the first drawing must be removed before the second is
    // compared.
    g.ClearCommands();
    edit.Draw(g);
    EXPECT_EQ(DescribeDrawing(g), (std::vector<std::string>{
                                      "text 'ab' 4,21 #ff000000 clip 4,0 92x30",
                                      "fill 0,0 100x30 #ff000000 clip 4,5 22x20",
                                      "text 'ab' 4,21 #ffffffff clip 4,5 22x20",
                                  }));
}

}  // namespace
}  // namespace Tesmi
