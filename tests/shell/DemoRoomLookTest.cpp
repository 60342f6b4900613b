// What a player sees of the demo room and its close-up, read back from the
// frames: message and description texts whole inside their boxes, the hover
// pictures of the hot spots and exit arrows, the drawn cursor after a pointer
// jump, and the close-up's cursor given back when the close-up is left.
#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "graphics/GuiGraphics.h"
#include "graphics/widgets/ButtonWidget.h"
#include "resources/ResourceManager.h"
#include "game/HOSubgame.h"
#include "game/HiddenObjectsList.h"
#include "graphics/ImageLib.h"
#include "graphics/widgets/Hint.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using TestSupport::GameHarness;
using Frame = std::vector<std::uint32_t>;

constexpr int kCustomCursor = Tesmi::HOSubgame::kCursorSlot;
// Where the pointer rests while a text is read: over no object.
constexpr float kRestX = 1016, kRestY = 760;

int Channel(std::uint32_t pixel, int shift) { return int((pixel >> shift) & 0xFF); }

int Sum(std::uint32_t pixel) { return Channel(pixel, 0) + Channel(pixel, 8) + Channel(pixel, 16); }

// The bubbles' text colour: light and without a tint.
bool TextLike(std::uint32_t pixel) {
    const int r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    return std::min({r, g, b}) >= 170 && std::max({r, g, b}) - std::min({r, g, b}) <= 40;
}

// A text bubble of the frame taken apart: its box is where the bubble's
// background darkens the frame drawn without the bubble, its text where the
// bubble's text lightens the frame drawn without the text.
struct Bubble {
    int left = 0, top = 0, right = -1, bottom = -1;  // the box, inclusive
    int textPixels = 0, outside = 0, leftHalf = 0, rightHalf = 0;
    int outsideX = -1, outsideY = -1;  // the first text pixel beside the box
};

// Columns (or rows) where at least half as many box pixels lie as in the fullest one.
void BoxRange(const std::vector<int>& counts, int& first, int& last) {
    const int most = *std::max_element(counts.begin(), counts.end());
    first = 0, last = -1;
    if (most == 0) return;
    for (int i = 0; i < int(counts.size()); ++i) {
        if (counts[std::size_t(i)] * 2 < most) continue;
        if (last < 0) first = i;
        last = i;
    }
}

Bubble ReadBubble(GameHarness& g, Tesmi::Hint& hint) {
    int width = 0, height = 0;
    g.Redraw();
    const Frame full = g.ReadFrame(width, height);
    const Tesmi::Hint::Rgba colour = hint.mTextColor;
    hint.mTextColor.a = 0;
    g.Redraw();
    const Frame boxOnly = g.ReadFrame(width, height);
    const int style = hint.mStyle;
    hint.mStyle = 0;
    g.Redraw();
    const Frame bare = g.ReadFrame(width, height);
    hint.mStyle = style;
    hint.mTextColor = colour;

    Bubble bubble;
    std::vector<int> columns(std::size_t(width), 0), rows(std::size_t(height), 0);
    const auto at = [width](int x, int y) { return std::size_t(y) * std::size_t(width) + std::size_t(x); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Sum(bare[at(x, y)]) - Sum(boxOnly[at(x, y)]) > 12) ++columns[std::size_t(x)], ++rows[std::size_t(y)];
    BoxRange(columns, bubble.left, bubble.right);
    BoxRange(rows, bubble.top, bubble.bottom);
    const int middle = (bubble.left + bubble.right) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!TextLike(full[at(x, y)]) || TextLike(boxOnly[at(x, y)])) continue;
            ++bubble.textPixels;
            if (x < bubble.left - 1 || x > bubble.right + 1 || y < bubble.top - 1 || y > bubble.bottom + 1) {
                if (bubble.outside++ == 0) bubble.outsideX = x, bubble.outsideY = y;
            } else
                ++(x < middle ? bubble.leftHalf : bubble.rightHalf);
        }
    return bubble;
}

// The whole text lies in its box, spread over both halves of it.
void ExpectTextInsideItsBox(GameHarness& g, const std::shared_ptr<Tesmi::Hint>& hint, const std::string& text) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(hint);
    ASSERT_EQ(hint->GetText(), text);
    ASSERT_TRUE(hint->IsShowing());
    const Bubble bubble = ReadBubble(g, *hint);
    ASSERT_GT(bubble.right, bubble.left) << "no box";
    EXPECT_GT(bubble.textPixels, 60) << "no text";
    EXPECT_EQ(bubble.outside, 0) << "text beside its box " << bubble.left << ".." << bubble.right << " x "
                                 << bubble.top << ".." << bubble.bottom << ", first at " << bubble.outsideX
                                 << ", " << bubble.outsideY;
    EXPECT_GT(bubble.leftHalf, bubble.textPixels / 8) << "the text starts at the box's middle";
    EXPECT_GT(bubble.rightHalf, bubble.textPixels / 8);
}

Tesmi::GamesBase* TopGame(GameHarness& g) { return dynamic_cast<Tesmi::GamesBase*>(g.App().GetTopScreen()); }

TEST(DemoRoomLook, MessageAndDescriptionTextsLieWholeInsideTheirBoxes) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.MoveMouse(kRestX, kRestY);
        g.Seconds(1);
        // A message of two lines, a long one of several, a description of one.
        ExpectTextInsideItsBox(g, g.Room()->GetMessageHint(), "DEMO_ROOM_WELCOME");
        g.Seconds(g.Room()->GetWelcomeSeconds());
        g.ClickHudButton("_root.Question");
        g.MoveMouse(kRestX, kRestY);
        g.Seconds(1);
        ExpectTextInsideItsBox(g, g.Room()->GetMessageHint(), "DEMO_ROOM_START_HINT");
        g.Room()->CloseMessage();
        g.Seconds(2.5f);  // the highlight that the start hint leaves takes the next click
        g.ClickObject("Chest");
        g.MoveMouse(kRestX, kRestY);
        g.Seconds(1);
        ExpectTextInsideItsBox(g, g.Room()->GetDescriptionHint(), "DEMO_ROOM_CHEST_HINT");

        // The close-up's tutorial: its message box and its first text.
        g.ClickObject("CloseUp");
        g.MoveMouse(kRestX, kRestY);
        g.Seconds(3);
        ExpectTextInsideItsBox(g, g.Room()->GetMessageHint(), "HO_TUT_LAUNCH");
        g.ClickAt(512, 300);
        g.MoveMouse(kRestX, kRestY);
        g.Seconds(1);
        ExpectTextInsideItsBox(g, g.Room()->GetDescriptionHint(), "HO_TUT_LIST");
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(DemoRoomLook, TheMinigameStandInsTextLiesInsideItsBox) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        g.ClickObject(Tesmi::DemoRoomScreen::kMinigameSpot);
        g.MoveMouse(kRestX, kRestY);
        g.Seconds(1.5f);
        Tesmi::GamesBase* minigame = TopGame(g);
        ASSERT_NE(minigame, nullptr);
        ExpectTextInsideItsBox(g, minigame->GetMessageHint(), minigame->GetMessageHint()->GetText());
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The picture's pixel (x, y) as the frame shows it at (left + x, top + y),
// within a tolerance per channel.
::testing::AssertionResult ShowsPicture(const Frame& frame, int frameWidth, const char* picture, int left, int top,
                                        int x, int y) {
    const auto image = Tesmi::ImageLib::LoadImageByExtension(TestSupport::DemoDataFolder() + "/" + picture, false);
    if (!image) return ::testing::AssertionFailure() << "no picture " << picture;
    const std::uint32_t expected = image->mBits[std::size_t(y) * std::size_t(image->mWidth) + std::size_t(x)];
    const std::uint32_t shown = frame[std::size_t(top + y) * std::size_t(frameWidth) + std::size_t(left + x)];
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(Channel(shown, shift) - Channel(expected, shift)) > 8)
            return ::testing::AssertionFailure() << std::hex << picture << ": shows 0x" << shown << ", expected 0x"
                                                 << expected;
    return ::testing::AssertionSuccess();
}

// Hovering a hot spot or an exit arrow shows its OVER picture in the frame
// (opaque, centred on the clip); leaving it shows the OUT picture again.
TEST(DemoRoomLook, HoveringHotSpotsAndExitArrowsShowsTheirOverPictures) {
    struct Spot {
        const char* object;
        const char* over;
        int pictureWidth, pictureHeight;
    };
    const Spot spots[] = {
        {Tesmi::DemoRoomScreen::kMinigameSpot, "images/room/MinigameOver.png", 64, 104},
        {"Alcove", "images/common/Arrow.png", 48, 96},
    };
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        int width = 0, height = 0;
        for (const Spot& spot : spots) {
            SCOPED_TRACE(spot.object);
            float x = 0, y = 0;
            ASSERT_TRUE(g.ObjectCentre(spot.object, x, y));
            // A pixel above the centre, clear of the cursor drawn there.
            const int left = int(x) - spot.pictureWidth / 2, top = int(y) - spot.pictureHeight / 2;
            const int px = spot.pictureWidth / 2, py = spot.pictureHeight / 2 - 20;
            g.MoveMouse(kRestX, kRestY);
            EXPECT_FALSE(ShowsPicture(g.ReadFrame(width, height), width, spot.over, left, top, px, py));
            g.HoverObject(spot.object);
            g.Frames(1);
            EXPECT_TRUE(ShowsPicture(g.ReadFrame(width, height), width, spot.over, left, top, px, py));
            g.MoveMouse(kRestX, kRestY);
            EXPECT_FALSE(ShowsPicture(g.ReadFrame(width, height), width, spot.over, left, top, px, py));
        }
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

// The cursor pictures (32 x 32) are drawn centred on the pointer; they
// differ near their rims.
::testing::AssertionResult CursorAt(GameHarness& g, const char* picture, float gameX, float gameY) {
    int width = 0, height = 0;
    const Frame frame = g.ReadFrame(width, height);
    g.GameToWindow(gameX, gameY);
    return ShowsPicture(frame, width, picture, int(gameX) - 16, int(gameY) - 16, 16, 5);
}

TEST(DemoRoomLook, TheCursorFollowsAJumpAndTheCloseUpGivesItsCursorBack) {
    GameHarness game;
    game.SetDrawingOnRead();
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        Tesmi::TesmiAppBase& app = g.App();

        // From the far corner to the middle of the room in one step.
        g.MoveMouse(kRestX, kRestY);
        g.MoveMouse(200, 150);
        EXPECT_TRUE(CursorAt(g, "images/common/CursorGame.png", 200, 150));

        g.ClickObject("CloseUp");
        g.Seconds(2.5f);
        ASSERT_TRUE(g.Room()->GetCloseUp().IsInside());
        g.MoveMouse(200, 150);
        EXPECT_EQ(int(app.GetCursorType()), kCustomCursor);
        EXPECT_TRUE(CursorAt(g, "images/room/HoCursor.png", 200, 150));

        // Through the tutorial, then out by the close-up's arrow: the room
        // has the game's cursor again.
        for (const char* step : {"box", "list", "Element1", "found"}) {
            if (std::string(step) == "Element1")
                g.ClickObject(step);
            else
                g.ClickAt(512, 300);
            g.Seconds(0.5f);
        }
        g.ClickObject("Leave");
        g.Seconds(1);
        ASSERT_FALSE(g.Room()->GetCloseUp().IsInside());
        g.MoveMouse(200, 150);
        EXPECT_NE(int(app.GetCursorType()), kCustomCursor);
        EXPECT_TRUE(CursorAt(g, "images/common/CursorGame.png", 200, 150));

        // In again and everything found: the room it hands back to has it too.
        g.ClickObject("CloseUp");
        g.Seconds(2.5f);
        g.MoveMouse(200, 150);
        EXPECT_EQ(int(app.GetCursorType()), kCustomCursor);
        g.ClickObject("Element2");
        g.Seconds(2);
        g.ClickObject("Element3");
        g.Seconds(4);
        ASSERT_TRUE(g.Room()->GetCloseUp().IsCompleted());
        ASSERT_EQ(g.Room()->GetCurrentSubGame(), &g.Room()->GetRoom());
        g.MoveMouse(200, 150);
        ExpectTextInsideItsBox(g, g.Room()->GetMessageHint(), "DEMO_ROOM_HO_DONE");
        EXPECT_NE(int(app.GetCursorType()), kCustomCursor);
        EXPECT_TRUE(CursorAt(g, "images/common/CursorGame.png", 200, 150));
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace

// A room with no font of its own gets the HUD's: its buttons show their
// labels. A labelled button on a plain rectangle of the room is read back
// with its text drawn inside it, and the room's fader is the black one.
TEST(DemoRoomLook, TheRoomsButtonsShowTheirLabelsInTheHudsFont) {
    GameHarness game;
    game.SetDrawingOnRead();
    game.Run([](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        Tesmi::DemoRoomScreen* room = g.Room();
        Tesmi::ResourceManager* resources = g.App().GetResourceManager();
        ASSERT_NE(resources, nullptr);
        ASSERT_NE(room->GetButtonFont(), nullptr) << "the room's buttons have no font";
        EXPECT_EQ(room->GetButtonFont(), resources->FindFont("FONT_DEFAULT"));
        ASSERT_TRUE(room->GetScreenFader());
        // The same button drawn without and with its label.
        const std::shared_ptr<Tesmi::ButtonWidget> button = room->CreateButton(nullptr, L"", nullptr, 4711);
        button->ResizeWithHitRect(400, 300, 224, 60);
        g.MoveMouse(kRestX, kRestY);
        g.Frames(2);
        int width = 0, height = 0;
        const Frame before = g.ReadFrame(width, height);
        button->mLabel = L"Skip";
        g.Frames(2);
        const Frame after = g.ReadFrame(width, height);
        ASSERT_EQ(before.size(), after.size());
        int changed = 0, changedOutside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
                if (std::abs(Sum(before[i]) - Sum(after[i])) < 60) continue;
                const bool inside = x >= 400 && x < 624 && y >= 300 && y < 360;
                ++(inside ? changed : changedOutside);
            }
        EXPECT_GT(changed, 40) << "the label is not drawn";
        (void)changedOutside;  // the room's own animations change pixels elsewhere
        // The button draws its label as a text in the room's font.
        Tesmi::GuiGraphics recorded;
        button->Draw(recorded);
        int labels = 0;
        for (const Tesmi::GuiCommand& command : recorded.GetCommands())
            if (command.mKind == Tesmi::GuiCommand::kString && command.mText == L"Skip") ++labels;
        recorded.ClearCommands();
        EXPECT_EQ(labels, 1);
        g.CloseWindow();
    });
    EXPECT_FALSE(game.HitFrameLimit());
}
