// The demo room's HUD and hints played through the real program: the hint
// button points at what to do next and recharges for a minute, the hint
// advances as the player picks and uses, the alcove's exit leads back while
// the room has something to do, and the question button shows the start
// hint with its highlight. The trophy button opens the trophy room over the
// room, and the HUD takes clicks again once the player is back.
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/TMenuWidget.h"
#include "support/GameHarness.h"
#include "shell/ShellPlaySteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using TestSupport::GameHarness;
using Tesmi::DemoRoomScreen;
using Tesmi::TMenuWidget;
using Frame = std::vector<std::uint32_t>;

using ShellPlaySteps::kEscape;
using ShellPlaySteps::Pixel;
using ShellPlaySteps::ReadWelcome;

// A hint effect: an unnamed clip of "_root" holding a particle.
struct Effect {
    float x, y;
    bool gui;
};

std::vector<Effect> Effects(Tesmi::Scene& scene) {
    std::vector<Effect> effects;
    const auto root = scene.FindClip("_root");
    for (int i = 0; root && i < root->GetChildCount(); ++i) {
        const auto clip = boost::dynamic_pointer_cast<Tesmi::Clip>(root->GetChild(i));
        if (!clip || !clip->GetName().empty() ||
            !boost::dynamic_pointer_cast<Tesmi::TParticleControler>(clip->GetContent()))
            continue;
        const Tesmi::TesmiVector2 at = clip->GetTranslationAbsolute();
        effects.push_back({at.x, at.y, clip->IsGuiDraw()});
    }
    return effects;
}

// Whether an effect of that layer lies within `reach` of the point.
bool EffectNear(const std::vector<Effect>& effects, float x, float y, bool gui, float reach = 80) {
    return std::any_of(effects.begin(), effects.end(), [&](const Effect& e) {
        return e.gui == gui && std::hypot(e.x - x, e.y - y) < reach;
    });
}

int HintSounds(const GameHarness& g) {
    return static_cast<int>(std::count_if(g.Sounds().begin(), g.Sounds().end(),
                                          [](const GameHarness::SoundStart& s) { return s.id == "SND_COMMON_HINT"; }));
}

int Brightness(std::uint32_t pixel) {
    return int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF);
}

TEST(DemoRoomHints, TheHintButtonLeadsThroughTheRoomAndRechargesForAMinute) {
    GameHarness game;
    game.SetDrawingOnRead();
    Frame frame;
    int width = 0, height = 0;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        DemoRoomScreen* room = g.Room();
        ReadWelcome(g);
        TMenuWidget* hud = g.Hud();
        ASSERT_NE(hud, nullptr) << "the room has the HUD";
        ASSERT_TRUE(hud->GetHintButton() && hud->GetQuestionButton() && hud->GetTrophyButton());
        frame = g.ReadFrame(width, height);

        // In the alcove the hint points back at its exit: the room has work
        // left. The HUD sounds its effect but does not recharge.
        g.ClickObject("Alcove");
        g.Frames(2);
        ASSERT_EQ(room->GetCurrentSubGame(), &room->GetAlcove());
        int sounds = HintSounds(g);
        g.ClickHudButton("_root.Hint");
        EXPECT_EQ(HintSounds(g), sounds + 1);
        EXPECT_TRUE(EffectNear(Effects(*room->GetAlcove().mScene), 64, 620, false)) << "the effect at the exit";
        EXPECT_TRUE(hud->IsHintReady());

        // In the room: the key first.
        g.ClickObject("Back");
        g.Frames(2);
        sounds = HintSounds(g);
        g.ClickHudButton("_root.Hint");
        EXPECT_EQ(HintSounds(g), sounds + 1);
        auto effects = Effects(*room->GetRoom().mScene);
        EXPECT_TRUE(EffectNear(effects, 560, 540, false)) << "the effect at the key";
        EXPECT_FALSE(EffectNear(effects, 700, 340, false)) << "only the first hint shows";
        EXPECT_GT(hud->GetHintRecharge(), 59.0f);

        // Refused while it recharges.
        g.ClickHudButton("_root.Hint");
        EXPECT_EQ(HintSounds(g), sounds + 1);
        EXPECT_EQ(Effects(*room->GetRoom().mScene).size(), effects.size());

        // Picking counts the key's and the gem's hints down.
        g.ClickObject("Key");
        g.Seconds(1.5f);
        g.ClickObject("Gem");
        g.Seconds(1.5f);
        const std::uint8_t* done = room->GetHintDoneFlags();
        EXPECT_EQ(done[DemoRoomScreen::kKeyHint], 1);
        EXPECT_EQ(done[DemoRoomScreen::kGemHint], 1);
        EXPECT_EQ(done[DemoRoomScreen::kPedestalHint], 0);

        // A minute after the last hint the button takes a press again, and
        // the next hint is the gem in the bar for the pedestal.
        g.Wait(54);
        EXPECT_FALSE(hud->IsHintReady());
        g.ClickHudButton("_root.Hint");
        EXPECT_EQ(HintSounds(g), sounds + 1);
        g.Seconds(3);
        ASSERT_TRUE(hud->IsHintReady());
        g.ClickHudButton("_root.Hint");
        EXPECT_EQ(HintSounds(g), sounds + 2);
        effects = Effects(*room->GetRoom().mScene);
        EXPECT_TRUE(EffectNear(effects, 360, 420, false)) << "the spiral at the pedestal";
        EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](const Effect& e) { return e.gui && e.y > 650; }))
            << "the circling over the bar";

        // Used: nothing is left to hint at, even from the alcove.
        g.ClickObject("Gem");
        g.DropItemOnObject("Gem", "Pedestal");
        g.Frames(2);
        EXPECT_EQ(done[DemoRoomScreen::kPedestalHint], 1);
        EXPECT_FALSE(room->ShowHint());
        g.ClickObject("Alcove");
        g.Frames(2);
        EXPECT_FALSE(room->ShowHint());

        g.ExitToMainMenu();
        g.Seconds(1);
        g.QuitFromMenu();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
    // The buttons are drawn in their colours: the hint's yellow, the
    // question's blue, the trophy's purple (below their labels).
    ASSERT_EQ(width, 1024);
    const std::uint32_t hint = Pixel(frame, width, 930, 690), question = Pixel(frame, width, 144, 74),
                        trophy = Pixel(frame, width, 960, 74);
    EXPECT_GT((hint >> 16) & 0xFF, hint & 0xFF);
    EXPECT_GT((hint >> 8) & 0xFF, hint & 0xFF);
    EXPECT_GT(question & 0xFF, (question >> 16) & 0xFF);
    EXPECT_GT(trophy & 0xFF, (trophy >> 8) & 0xFF);
    EXPECT_GT((trophy >> 16) & 0xFF, (trophy >> 8) & 0xFF);
}

TEST(DemoRoomHints, TheQuestionButtonShowsTheStartHintThenHighlightsThePedestal) {
    GameHarness game;
    game.SetDrawingOnRead();
    Frame plain, highlighted;
    int width = 0, height = 0;
    game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        ReadWelcome(g);
        g.MoveMouse(40, 740);
        plain = g.ReadFrame(width, height);
        g.ClickHudButton("_root.Question");
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_MENUCLICK"));
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_HMMM_01")) << "the start hint's sound";
        EXPECT_EQ(g.MessageText(), "DEMO_ROOM_START_HINT");
        // The message, then its highlight, hide the HUD's buttons.
        EXPECT_TRUE(g.Hud()->AreButtonsHidden());
        while (!g.MessageText().empty() && g.Frame() < 3000) g.Seconds(0.5f);
        g.MoveMouse(40, 740);
        g.Seconds(0.3f);
        highlighted = g.ReadFrame(width, height);
        EXPECT_TRUE(g.Hud()->AreButtonsHidden());
        g.Seconds(3);
        EXPECT_FALSE(g.Hud()->AreButtonsHidden());
        g.CloseWindow();
    });
    ASSERT_EQ(plain.size(), highlighted.size());
    ASSERT_FALSE(plain.empty());
    // Dark away from the pedestal, clear over it.
    EXPECT_LT(Brightness(Pixel(highlighted, width, 860, 720)), Brightness(Pixel(plain, width, 860, 720)) / 2);
    EXPECT_EQ(Pixel(highlighted, width, 360, 400), Pixel(plain, width, 360, 400));
}

TEST(DemoRoomHints, TheTrophyButtonOpensTheTrophyRoomAndTheHudTakesClicksAgainAfter) {
    GameHarness game;
    Tesmi::DemoRoomScreen* roomBelow = nullptr;
    game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        ReadWelcome(g);
        roomBelow = g.Room();
        TMenuWidget* hud = g.Hud();
        g.ClickHudButton("_root.Reset");
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_MENUCLICK"));
        // Locked until the room goes: no second room.
        EXPECT_FALSE(hud->OnTrophyButton());
        g.Seconds(1);
        EXPECT_EQ(g.Room(), nullptr) << "the trophy room is on top";
        EXPECT_TRUE(hud->IsLocked());
        g.PressKey(kEscape);
        g.Seconds(2);
        ASSERT_EQ(g.Room(), roomBelow);
        EXPECT_FALSE(hud->IsLocked()) << "unlocked as the trophy room went";
        g.CloseWindow();
    });
    const auto& log = game.ScreenLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push TTrophyRoom"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "remove TTrophyRoom"), 1);
}

}  // namespace
