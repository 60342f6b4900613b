// The drawing context and the recording context, against a renderer that
// logs the calls it receives.
#include "RegistryScope.h"

#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tesmi;

namespace {

// Turns each overridden call into a line of text that tests compare word for word. Only
// SetClipRect also runs the base class code; the other overrides stop at the log.
class LoggingRenderer : public D3D9Renderer {
public:
    void SetClipRect(float x, float y, float w, float h) override {
        // Just x and width are logged, cut to whole numbers: a clip of (0, 0, 1024, 768) reads
        // "clip 0,1024".
        Log("clip " + std::to_string(int(x)) + "," + std::to_string(int(w)));
        D3D9Renderer::SetClipRect(x, y, w, h);
    }
    void SetBlendFunc(int s, int d) override { Log("blend " + std::to_string(s) + "," + std::to_string(d)); }
    void SetAddressU(int c) override { Log("addressU " + std::to_string(c)); }
    void SetAddressV(int c) override { Log("addressV " + std::to_string(c)); }
    void SetMagFilter(int c) override { Log("mag " + std::to_string(c)); }
    void SetMinFilter(int c) override { Log("min " + std::to_string(c)); }
    void SetExtraFlag(std::uint8_t f) override { Log("extra " + std::to_string(f)); }
    void FillRectMatrix(const TesmiMatrix3* m, float w, float h, std::uint32_t c) override {
        // The rectangle is centred on the matrix's origin, so mapping (0, 0) gives its centre on
        // screen, not its corner.
        const TesmiVector2 centre = m->TransformPoint(TesmiVector2(0, 0));
        // Of the colour only the top byte, its alpha, is logged.
        Log("fill " + std::to_string(int(centre.x)) + "," + std::to_string(int(centre.y)) + " " +
            std::to_string(int(w)) + "x" + std::to_string(int(h)) + " " + std::to_string(c >> 24));
    }
    void DrawImageBatchMatrix(Image*, const ImageMatrixBatchItem* items, int n) override {
        // Describes the first item alone, so n must be at least 1.
        const TesmiVector2 centre = items[0].mMatrix.TransformPoint(TesmiVector2(0, 0));
        Log("batch " + std::to_string(n) + " at " + std::to_string(int(centre.x)) + "," +
            std::to_string(int(centre.y)) + " " + std::to_string(int(items[0].mWidth)));
    }
    void Log(const std::string& s) { calls.push_back(s); }
    std::vector<std::string> calls;
};

// Every character one pixel wide and ascent 10; records what it draws.
class FixedFont : public Font {
public:
    // The height of 12 is the line step: two wrapped lines measure 24.
    FixedFont() { mAscent = 10; mHeight = 12; }
    bool Load(const std::string&) override { return true; }
    float StringWidth(const std::wstring& text) const override { return float(text.size()); }
    float CharWidth(wchar_t) const override { return 1; }
    void DrawString(Graphics* g, float x, float y, const TesmiTransform2D&, const std::wstring& text,
                    const Color&) override {
        // Keeps the translation apart from x, so a test can tell whether the caller had already
        // added it.
        drawn.push_back({x, y, g->GetTranslationX(), text});
    }
    struct Drawn {
        float x, y, tx;
        std::wstring text;
    };
    std::vector<Drawn> drawn;
};

// Googletest builds a new fixture for each test, so the renderer's log and the font's list don't
// carry over from one test to the next.
class GraphicsTest : public ::testing::Test {
protected:
    // Runs before the test body, so the logging renderer is in place when a test makes its
    // Graphics.
    void SetUp() override { registry.SetRenderer(renderer); }
    RegistryScope registry;
    std::shared_ptr<LoggingRenderer> renderer = std::make_shared<LoggingRenderer>();
    FixedFont font;
};

TEST_F(GraphicsTest, DrawModesRoundTrip) {
    Graphics g;
    struct Case {
        int set, src, dst, get;
    };
    // Packs a blend pair into one mode: source 2 in bits 16 to 23, destination 3 in bits 8 to 15,
    // under a top byte of 0xFF.
    const int packed = int(0xFF020300u);
    // Mode 7 is not a known mode: it blends like mode 0 and reads back as 0. The packed case has
    // to stay last, because the check after the loop looks at the final logged call.
    const Case cases[] = {{1, 4, 1, 1}, {7, 4, 5, 0}, {0, 4, 5, 0}, {packed, 2, 3, packed}};
    for (const Case& c : cases) {
        g.SetDrawMode(c.set);
        int src, dst;
        g.GetBlendFunc(src, dst);
        EXPECT_EQ(src, c.src);
        EXPECT_EQ(dst, c.dst);
        EXPECT_EQ(g.GetDrawMode(), c.get);
    }
    EXPECT_EQ(renderer->calls.back(), "blend 2,3");
}

TEST_F(GraphicsTest, StringsAreJustifiedAndSkippedOutsideTheClip) {
    Graphics g;
    g.SetFont(&font);
    g.Translate(100, 0);
    // Four characters are 4 wide, so centring starts at 50 - 4 / 2 = 48 and right alignment at 50
    // - 4 = 46.
    g.DrawString(L"abcd", 50, 20, 0, nullptr);   // centred
    g.DrawString(L"abcd", 50, 20, 1, nullptr);   // right-aligned
    g.DrawString(L"abcd", 50, 20, 2, nullptr);   // left
    g.DrawString(L"abcd", 50, 20, -1, nullptr);  // left
    ASSERT_EQ(font.drawn.size(), 4u);
    EXPECT_EQ(font.drawn[0].x, 48);
    EXPECT_EQ(font.drawn[1].x, 46);
    EXPECT_EQ(font.drawn[2].x, 50);
    EXPECT_EQ(font.drawn[3].x, 50);
    EXPECT_EQ(font.drawn[0].tx, 100) << "the font adds the translation itself";

    // The box is ascent high above the baseline: a baseline at the clip's top
    // edge leaves it wholly outside, whatever the descenders do.
    font.drawn.clear();
    g.SetClipRect(0, 100, 1024, 100);
    g.DrawString(L"abcd", 50, 100, -1, nullptr);
    EXPECT_TRUE(font.drawn.empty());
    // One pixel lower the box covers 91 to 101 and reaches into the clip, which begins at 100.
    g.DrawString(L"abcd", 50, 101, -1, nullptr);
    EXPECT_EQ(font.drawn.size(), 1u);
}

TEST_F(GraphicsTest, ClipRectOutsideTheClipLeavesAnEmptyClip) {
    Graphics g;
    g.SetClipRect(0, 0, 100, 100);
    // Subtracting edges would give a width of 100 - 200 = -100; the result must be 0, never
    // negative.
    g.ClipRect(200, 200, 10, 10);
    EXPECT_EQ(g.GetClipRect().mWidth, 0);
    EXPECT_EQ(g.GetClipRect().mHeight, 0);
}

TEST_F(GraphicsTest, PopStateRestoresAndResendsInOrder) {
    Graphics g;
    g.PopState();  // nothing pushed: nothing changes or is sent
    EXPECT_TRUE(renderer->calls.empty());

    g.SetClipRect(0, 0, 1024, 768);
    g.SetColor(Color(1, 2, 3));
    g.PushState();
    g.SetClipRect(5, 5, 10, 10);
    g.SetDrawMode(1);
    g.SetAddressMode(0);
    g.SetLinearFilter(false);
    g.SetExtraFlag(3);
    g.SetColor(Color(9, 9, 9));
    // Leaves only what PopState itself sends in the log.
    renderer->calls.clear();
    g.PopState();
    // The whole list is compared, so a missing, extra or reordered call fails. Colour has no
    // renderer call here and is checked through its getter.
    const std::vector<std::string> expected = {"clip 0,1024", "blend 4,5", "addressU 1",
                                               "addressV 1",  "mag 2",     "min 2",
                                               "extra 0"};
    EXPECT_EQ(renderer->calls, expected);
    EXPECT_EQ(g.GetColor().GetRed(), 1);
    EXPECT_EQ(g.GetDrawMode(), 0);
}

TEST_F(GraphicsTest, FillsSkipTransparentColourAndBatchesMoveTheCallersItems) {
    Graphics g;
    g.SetColor(Color(0, 0, 0, 0));
    g.FillRect(0, 0, 10, 10);
    EXPECT_TRUE(renderer->calls.empty());

    g.SetColor(Color(0, 0, 0, 255));
    g.Translate(5, 0);
    g.FillRect(10, 20, 30, 40);
    // The logged centre is x = 10 + 5 + 30 / 2 = 30 and y = 20 + 40 / 2 = 40.
    EXPECT_EQ(renderer->calls.back(), "fill 30,40 30x40 255");

    auto image = renderer->CreateImage();
    ImageBatchItem items[1];
    items[0].mX = 1;
    g.DrawImageBatch(image.get(), items, 1);
    g.DrawImageBatch(image.get(), items, 1);
    // Each call adds the translation to the caller's own array: 1 + 5 + 5 = 11. Code that draws
    // the same items twice has to allow for that.
    EXPECT_EQ(items[0].mX, 11);
}

struct WrapCase {
    std::wstring text;
    float width;
    std::vector<std::wstring> lines;
};

TEST_F(GraphicsTest, WrappingAlwaysMakesProgress) {
    Graphics g;
    g.SetFont(&font);
    // With characters 1 wide, a line that reaches the width already counts as too long: eight
    // letters at width 5 split 4 and 4. A break or space at the end of the text adds no empty
    // line, while a double break in the middle keeps one.
    const WrapCase cases[] = {
        {L"abc def", 5, {L"abc", L"def"}},
        {L"abcdefgh", 5, {L"abcd", L"efgh"}},
        {L"ab\n", 5, {L"ab"}},
        {L"ab\n\ncd", 5, {L"ab", L"", L"cd"}},
        {L"abcd ", 5, {L"abcd"}},
        // Narrower than one character: one character per line.
        {L"abc", 0.5f, {L"a", L"b", L"c"}},
        {L"", 5, {}},
    };
    for (const WrapCase& c : cases) {
        std::vector<std::wstring> lines;
        g.WrapLines(c.text, c.width, lines);
        EXPECT_EQ(lines, c.lines) << std::string(c.text.begin(), c.text.end());
    }
    // Two lines of height 12 make 24; without a font the height is 0.
    EXPECT_EQ(GetWrappedTextHeight(&font, L"abc def", 5), 24.0f);
    EXPECT_EQ(GetWrappedTextHeight(nullptr, L"abc", 5), 0.0f);
}

TEST_F(GraphicsTest, RecordedCommandsKeepTheirStateAndReplayAtFlush) {
    Graphics first, second;
    second.SetDrawMode(1);
    second.SetColor(Color(0, 0, 0, 128));
    // Setting the mode on a Graphics reaches the renderer at once, so the log is emptied before
    // recording starts.
    renderer->calls.clear();

    GuiGraphics* gui = GetGuiGraphics(&first);
    gui->ClearCommands();
    gui->FillRect(0, 0, 10, 10);
    // Hands out the same command list, now recording with the state of the second context; the
    // fill recorded for the first stays in it.
    gui = GetGuiGraphics(&second);
    gui->FillRect(0, 0, 10, 10);
    gui->SetFont(&font);
    gui->DrawString(L"", 0, 0, -1, nullptr);  // dropped at replay
    ImageBatchItem item;
    item.mX = 10;
    item.mY = 20;
    item.mWidth = 30;
    item.mHeight = 40;
    auto image = renderer->CreateImage();
    gui->DrawImageBatchRaw(image.get(), &item, 1);
    gui->DrawImageBatchRaw(image.get(), &item, 0);  // no items: dropped at replay
    EXPECT_TRUE(renderer->calls.empty()) << "nothing reaches the renderer while recording";
    // Two fills, one string and two batches. The empty string and the empty batch are recorded
    // too, since they are dropped only at replay.
    ASSERT_EQ(gui->GetCommands().size(), 5u);

    gui->Flush();
    std::vector<std::string> draws, blends;
    for (const std::string& c : renderer->calls) {
        // rfind with position 0 tests for a prefix. State calls are mixed in with the draws, so
        // each kind is picked out before comparing.
        if (c.rfind("fill", 0) == 0 || c.rfind("batch", 0) == 0) draws.push_back(c);
        if (c.rfind("blend", 0) == 0) blends.push_back(c);
    }
    // The alphas 255 and 128 show that each fill kept the colour of its own context. The batch
    // centre is 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40.
    const std::vector<std::string> expectedDraws = {"fill 5,5 10x10 255", "fill 5,5 10x10 128",
                                                    "batch 1 at 25,40 30"};
    EXPECT_EQ(draws, expectedDraws);
    // Stops the test before the two indexed reads below could run past the end.
    ASSERT_GE(blends.size(), 2u);
    // Mode 0 of the first context must be sent before mode 1 of the second, in the order of
    // recording.
    EXPECT_EQ(blends[0], "blend 4,5");
    EXPECT_EQ(blends[1], "blend 4,1");
    EXPECT_TRUE(font.drawn.empty());
    EXPECT_TRUE(gui->GetCommands().empty());
    // After a flush the recorder is back to recording, with an empty list.
    EXPECT_FALSE(gui->IsImmediate());
}

}  // namespace
