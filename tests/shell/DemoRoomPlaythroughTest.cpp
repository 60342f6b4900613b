// The demo room played through the real program as a player would: hovering
// and clicking its objects, what a frame shows, and the same script giving
// the same logs and frames.
#include "animation/flarnParticleSystem.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/TParticleControler.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "support/GameHarness.h"
#include "shell/ShellPlaySteps.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestSupport::GameHarness;
using Frame = std::vector<std::uint32_t>;
using Log = std::vector<std::string>;

using ShellPlaySteps::kEscape;
using ShellPlaySteps::Pixel;
using ShellPlaySteps::ReadWelcome;

struct Region {
    int x, y, width, height;
};

// How many pixels of the region differ between two frames of the same size.
int ChangedPixels(const Frame& a, const Frame& b, int frameWidth, const Region& r) {
    int changed = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            changed += a[std::size_t(y) * std::size_t(frameWidth) + std::size_t(x)] !=
                       b[std::size_t(y) * std::size_t(frameWidth) + std::size_t(x)];
    return changed;
}

TEST(DemoRoom, PlaythroughReadsLikeAPlayersScript) {
    GameHarness game;
    game.SetDrawingOnRead();
    Frame litFrame, darkFrame;
    int width = 0, height = 0;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        ASSERT_NE(g.Room(), nullptr);
        ReadWelcome(g);
        EXPECT_EQ(g.MessageText(), "");

        const auto sparkle =
            Tesmi::FindSceneObject<Tesmi::TParticleControler>(g.Room()->GetScene(), Tesmi::DemoRoomScreen::kSparkle);
        ASSERT_TRUE(sparkle && sparkle->GetSystem());
        EXPECT_FALSE(sparkle->GetSystem()->IsEmitting()) << "the sparkle of the scene's start still runs";

        g.HoverObject("Chest");
        EXPECT_EQ(g.HoverText(), "DEMO_ROOM_CHEST_CONTEXT");
        g.ClickObject("Chest");
        EXPECT_EQ(g.DescriptionText(), "DEMO_ROOM_CHEST_HINT");
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_CLICK"));
        EXPECT_TRUE(sparkle->GetSystem()->IsEmitting()) << "the chest fires the sparkle";

        darkFrame = g.ReadFrame(width, height);
        g.ClickObject("Lamp");
        g.Frames(2);
        EXPECT_TRUE(g.Room()->IsLampLit());
        litFrame = g.ReadFrame(width, height);

        g.ExitToMainMenu();
        g.Seconds(1);
        EXPECT_EQ(g.Room(), nullptr);
        g.QuitFromMenu();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    // The glow lies over the lamp; the pointer rests on the lamp too, so the
    // region is the glow's rim above it.
    ASSERT_EQ(litFrame.size(), darkFrame.size());
    ASSERT_FALSE(litFrame.empty());
    EXPECT_GT(ChangedPixels(darkFrame, litFrame, width, {760, 340, 120, 30}), 500);
    const Log expected = GameHarness::AfterRoad({"push DemoRoomScreen", "push LoadingScreen", "remove LoadingScreen", "remove DemoRoomScreen", "remove TMenuScreen"});
    EXPECT_EQ(game.ScreenLog(), expected);
}

// What one run of a fixed script gives: its logs and the frames' checksums.
struct Transcript {
    Log screens;
    Log sounds;
    Log texts;
    std::vector<std::uint32_t> checksums;
};

Transcript PlayFixedScript() {
    GameHarness game;
    game.SetDrawingOnRead();
    Transcript seen;
    game.Run([&](GameHarness& g) {
        if (!g.OpenRoom()) return;
        g.Seconds(0.5f);
        seen.checksums.push_back(g.FrameChecksum());
        ReadWelcome(g);
        for (const char* object : {"Painting", "Chest", "Lamp"}) {
            g.HoverObject(object);
            seen.texts.push_back(g.HoverText());
            g.ClickObject(object);
            g.Seconds(0.3f);
            seen.texts.push_back(g.DescriptionText());
            seen.checksums.push_back(g.FrameChecksum());
        }
        g.ExitToMainMenu();
        g.Seconds(1);
        seen.checksums.push_back(g.FrameChecksum());
        g.QuitFromMenu();
    });
    seen.screens = game.ScreenLog();
    for (const auto& sound : game.Sounds())
        seen.sounds.push_back(sound.id + (sound.looping ? " loop " : " once ") + std::to_string(sound.volume));
    return seen;
}

TEST(DemoRoom, SameScriptTwiceGivesIdenticalLogsAndFrames) {
    const Transcript first = PlayFixedScript();
    const Transcript second = PlayFixedScript();
    ASSERT_EQ(first.checksums.size(), 5u);
    EXPECT_EQ(first.screens, second.screens);
    EXPECT_EQ(first.sounds, second.sounds);
    EXPECT_EQ(first.texts, second.texts);
    EXPECT_EQ(first.checksums, second.checksums);
    const Log texts = {"DEMO_ROOM_PAINTING_CONTEXT", "DEMO_ROOM_PAINTING_REVEALED", "DEMO_ROOM_CHEST_CONTEXT",
                       "DEMO_ROOM_CHEST_HINT", "DEMO_ROOM_LAMP_CONTEXT", "DEMO_ROOM_LAMP_HINT"};
    EXPECT_EQ(first.texts, texts);
}

TEST(DemoRoom, FrameShowsBackgroundObjectsAndBothBubbles) {
    GameHarness game;
    game.SetDrawingOnRead();
    Frame plain, hovered, described;
    int width = 0, height = 0;
    float pointerX = 0, pointerY = 0;
    game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom());
        ReadWelcome(g);
        g.MoveMouse(40, 740);  // over bare background
        plain = g.ReadFrame(width, height);
        g.HoverObject("Painting");
        hovered = g.ReadFrame(width, height);
        pointerX = 512, pointerY = 250;
        g.GameToWindow(pointerX, pointerY);
        g.ClickObject("Painting");
        g.Seconds(0.6f);  // past the bubble's fade-in
        described = g.ReadFrame(width, height);
        g.CloseWindow();
    });
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    // Background: the room's dark brown gradient, not the engine demo's blue.
    const std::uint32_t corner = Pixel(plain, width, 8, 760);
    EXPECT_GT((corner >> 16) & 0xFF, corner & 0xFF);
    // Objects: the chest's and the painting's centres carry their own colours.
    const std::uint32_t chest = Pixel(plain, width, 260, 580);
    EXPECT_GT((chest >> 16) & 0xFF, 0x60u);
    const std::uint32_t painting = Pixel(plain, width, 470, 270);
    EXPECT_GT(painting & 0xFF, (painting >> 16) & 0xFF);
    // The hover bubble sits just above the pointer.
    EXPECT_GT(ChangedPixels(plain, hovered, width,
                            {int(pointerX) - 40, int(pointerY) - 60, 80, 50}),
              200);
    // The description bubble lies centred below the anchor at the top.
    EXPECT_GT(ChangedPixels(hovered, described, width, {412, 55, 200, 30}), 1000);
    EXPECT_EQ(ChangedPixels(hovered, described, width, {0, 600, 100, 100}), 0);
}

}  // namespace

namespace {

// The key T opens the demo profile's trophy room over the room; Escape
// takes it away again.
TEST(DemoRoom, TrophyRoomOpensOverTheRoomAndLeaves) {
    GameHarness game;
    std::size_t trophies = 0;
    Tesmi::DemoRoomScreen* roomBelow = nullptr;
    game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        ReadWelcome(g);
        roomBelow = g.Room();
        trophies = g.Profile() ? g.Profile()->mTrophies.size() : 0;
        g.PressKey('T');
        g.Seconds(1);
        EXPECT_EQ(g.Room(), nullptr) << "the trophy room is on top";
        g.PressKey(kEscape);
        g.Seconds(2);
        EXPECT_EQ(g.Room(), roomBelow);
        g.CloseWindow();
    });
    EXPECT_EQ(trophies, 19u) << "the new demo profile carries the catalogue";
    const auto& log = game.ScreenLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "push TTrophyRoom"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "remove TTrophyRoom"), log.end());
}

}  // namespace
