#include <gtest/gtest.h>

#include <memory>

#include <boost/shared_ptr.hpp>

#include "RenderableTestSupport.h"
#include "core/TesmiAppBase.h"
#include "scenegraph/TRenderableString.h"

using namespace Tesmi;

namespace {

class RenderableStringTest : public ::testing::Test {
protected:
    // Draws at the identity; the recorded string commands.
    std::vector<GuiCommand> Draw(TRenderableString& text) { return RenderTest::DrawMarked(text); }
    // Where the first line's own origin lands.
    static TesmiVector2 LineOrigin(const GuiCommand& c) { return c.mTransform->GetTranslation(); }

    RenderTest::FixedFont mFont;
};

TEST_F(RenderableStringTest, AlignmentPlacesTheBlockAtTheNodeOrigin)
{
    // Offset and draw shift cancel: left-aligned text starts at the origin,
    // centred text is centred on it, right-aligned text ends at it.
    const struct {
        int alignment;
        // Half the width of 300 in either direction: -150 for right, 150 for left.
        float offset;
    } cases[] = {{TRenderableString::kRight, -150}, {TRenderableString::kLeft, 150}, {TRenderableString::kCentre, 0}};
    for (const auto& c : cases) {
        TRenderableString text("", &mFont);
        text.SetWidth(300);
        text.SetText(L"abc");
        text.SetAlignment(c.alignment);
        EXPECT_FLOAT_EQ(text.GetXOffset(), c.offset) << c.alignment;
        const auto commands = Draw(text);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].mCountOrJustify, c.alignment);
        EXPECT_FLOAT_EQ(commands[0].mY, 10);  // ascent 12 less padding 2
        EXPECT_FLOAT_EQ(LineOrigin(commands[0]).x, 0) << c.alignment;
        EXPECT_FLOAT_EQ(LineOrigin(commands[0]).y, 0) << c.alignment;
    }
}

TEST_F(RenderableStringTest, SetWidthPutsTheTextInTheBoxRightOfTheOrigin)
{
    TRenderableString widthFirst("", &mFont);
    // The later call decides the offset. SetWidth puts it at half the width, 200 / 2 = 100;
    // SetAlignment works it out anew, which gives 0 for centred text.
    widthFirst.SetWidth(200);
    widthFirst.SetAlignment(TRenderableString::kCentre);
    EXPECT_FLOAT_EQ(widthFirst.GetXOffset(), 0);
    TRenderableString alignmentFirst("", &mFont);
    alignmentFirst.SetAlignment(TRenderableString::kCentre);
    alignmentFirst.SetWidth(200);
    EXPECT_FLOAT_EQ(alignmentFirst.GetXOffset(), 100);
}

TEST_F(RenderableStringTest, EscapedLineBreaksAndWrappingMakeLinesOfOneSpacing)
{
    TRenderableString text("", &mFont);
    text.SetWidth(1000);
    text.SetText(L"one");
    EXPECT_FLOAT_EQ(text.GetHeight(), 20);
    text.SetText(L"one\\ntwo");
    EXPECT_EQ(text.GetText(), L"one\ntwo");
    EXPECT_FLOAT_EQ(text.GetHeight(), 40);
    // Half the height of the block: 40 / 2.
    EXPECT_FLOAT_EQ(text.GetYOffset(), 20);
    auto commands = Draw(text);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].mText, L"one");
    EXPECT_EQ(commands[1].mText, L"two");
    EXPECT_FLOAT_EQ(commands[1].mY - commands[0].mY, 20);

    // Takes effect in the next SetText: "aaaa" needs 40 of the 45, so the break falls at the space
    // and gives two lines of 20.
    text.SetWidth(45);  // "aaaa bbbb" is 90 wide
    text.SetText(L"aaaa bbbb");
    EXPECT_FLOAT_EQ(text.GetHeight(), 40);
}

TEST_F(RenderableStringTest, VerticalAlignmentLastsUntilTheNextLayout)
{
    TRenderableString text("", &mFont);
    text.SetText(L"x");
    // One line is 20 high, so above and below shift it by 10. The table holds floats, hence the
    // cast of the constants back to int.
    const float table[][2] = {{TRenderableString::kMiddle, 0}, {TRenderableString::kAbove, -10}, {TRenderableString::kBelow, 10}};
    for (const auto& row : table) {
        text.SetVerticalAlignment(static_cast<int>(row[0]));
        EXPECT_FLOAT_EQ(text.GetYOffset(), row[1]);
    }
    text.SetVerticalAlignment(TRenderableString::kAbove);
    text.SetText(L"y");
    // The new layout has put the offset back to half the height, so the earlier -10 is gone.
    EXPECT_FLOAT_EQ(text.GetYOffset(), 10);
}

TEST_F(RenderableStringTest, FaderScalesTheDrawnAlphaAtAnyFade)
{
    const struct {
        float fade;
        // Alpha is 200 times the fade. At fade 0 a command is still recorded, with alpha 0.
        int alpha;
    } cases[] = {{0, 0}, {1, 200}, {0.5f, 100}};
    for (const auto& c : cases) {
        TRenderableString text("", &mFont);
        text.SetText(L"fade");
        text.SetTextColor(Color(255, 255, 255, 200));
        text.GetFader()->SetFade(c.fade);
        const auto commands = Draw(text);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].mState.mColor.mAlpha, c.alpha) << c.fade;
        // The marked context has no font set, so this one comes from the renderable.
        EXPECT_EQ(commands[0].mState.mFont, &mFont);
    }
}

TEST_F(RenderableStringTest, DrawnColourIsTextColourTimesClipColour)
{
    TRenderableString text("", &mFont);
    text.SetTextColorRGBA(255, 128, 255, 255);
    text.SetColor(Color(128, 255, 255, 128));
    // Per channel a * b / 255: red is 255 * 128 / 255 = 128, and alpha likewise.
    EXPECT_EQ(text.GetDrawnColor().ToInt(), Color(128, 128, 255, 128).ToInt());
}

TEST_F(RenderableStringTest, NoFontOrNoTextDrawsNothing)
{
    TRenderableString noFont;
    noFont.SetText(L"hello");
    EXPECT_FLOAT_EQ(noFont.GetHeight(), 0);
    EXPECT_TRUE(Draw(noFont).empty());
    TRenderableString empty("", &mFont);
    EXPECT_TRUE(Draw(empty).empty());
}

TEST_F(RenderableStringTest, TextIdsAreLookedUpAndShowThemselvesWhenMissing)
{
    TesmiAppBase app;
    app.SetText("GREETING", L"Hello\\nthere");
    TRenderableString known("GREETING", &mFont);
    EXPECT_EQ(known.GetText(), L"Hello\nthere");
    EXPECT_TRUE(known.IsFromId());
    TRenderableString missing("NO_SUCH_TEXT", &mFont);
    EXPECT_EQ(missing.GetText(), L"NO_SUCH_TEXT");
    known.SetText(L"direct");
    // Direct text replaces the looked-up one and clears the id with it.
    EXPECT_EQ(known.GetTextId(), "");
}

TEST_F(RenderableStringTest, CloneCopiesFieldsAndClonesTheFader)
{
    TRenderableString text("", &mFont);
    text.SetText(L"copy");
    text.GetFader()->SetFade(0.25f);
    std::unique_ptr<TClipContent> copy(text.Clone());
    auto* copied = dynamic_cast<TRenderableString*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetText(), L"copy");
    // Separate faders let the copy fade without touching the original.
    EXPECT_NE(copied->GetFader(), text.GetFader());
    EXPECT_FLOAT_EQ(copied->GetFader()->GetFade(), 0.25f);
}

}  // namespace
