// The demo room's hot spots and discoveries played through the real program:
// the minigame hot spot opens the stand-in minigame, the door's indicator
// leads back to the engine demo, the painting and the footprint give points
// and notebook entries.
#include "game/MinigamePointer.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "shell/NotebookInfo.h"
#include "support/GameHarness.h"
#include "shell/ShellPlaySteps.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using TestSupport::GameHarness;

using ShellPlaySteps::kEscape;
using ShellPlaySteps::Logged;

// Names come back in the notebook's own order, so a comparison with a list checks the order of the
// notes as well as their presence.
std::vector<std::string> NoteNames(GameHarness& g) {
    std::vector<std::string> names;
    for (const Tesmi::sNotebookNote& note : g.App().GetNotebookInfo()->GetNotes()) names.push_back(note.mName);
    return names;
}

// The steps build on each other: the minigame has to be left again before the door, an object of
// the room, can be clicked. A failed ASSERT inside the lambda leaves only the lambda, not the test
// body.
TEST(DemoRoomHotSpots, TheMinigameOpensAndTheDoorLeadsBack) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        EXPECT_TRUE(g.SoundStarted(Tesmi::MinigamePointer::kEnableSound));
        // Waits out the welcome message and a little longer before the pointer goes to the room's
        // objects.
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);

        g.HoverObject(Tesmi::DemoRoomScreen::kMinigameSpot);
        EXPECT_EQ(g.HoverText(), "COMMON_MINIGAME_POINTER_CONTEXT");
        const auto over = g.Room()->GetScene()->FindClip("_root.MinigameSpot.OVER");
        ASSERT_TRUE(over);
        EXPECT_TRUE(over->IsVisible());
        g.ClickObject(Tesmi::DemoRoomScreen::kMinigameSpot);
        g.Frames(2);
        EXPECT_TRUE(Logged(g, "push DemoMinigameScreen"));
        // Room() gives null while another screen lies on top, so nothing may be called through it
        // until the minigame is gone.
        EXPECT_EQ(g.Room(), nullptr) << "the minigame covers the room";
        g.PressKey(kEscape);
        g.Seconds(1);
        EXPECT_TRUE(Logged(g, "remove DemoMinigameScreen"));
        ASSERT_NE(g.Room(), nullptr);

        g.ClickObject("Door");
        g.Seconds(1.5f);
        EXPECT_TRUE(Logged(g, "remove DemoRoomScreen"));
        EXPECT_EQ(g.Room(), nullptr);
        // The door has already removed the room, so the run ends from the menu.
        g.QuitFromMenu();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

TEST(DemoRoomHotSpots, ThePaintingAndTheFootprintGoIntoTheNotebookWithTheirPoints) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        g.Seconds(g.Room()->GetWelcomeSeconds() + 1.5f);
        // The finds are measured against this starting score, not against fixed totals.
        const int points = g.Profile()->miPoints;

        g.ClickObject("Painting");
        EXPECT_EQ(g.DescriptionText(), "DEMO_ROOM_PAINTING_REVEALED");
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_HMMM_02"));
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_HINT"));
        EXPECT_EQ(g.Profile()->miPoints, points + 50);
        EXPECT_TRUE(g.Room()->GetScene()->FindClip("_root.__ObsParticleClipPainting"));
        g.Seconds(6);

        g.ClickObject("Footprint");
        EXPECT_EQ(g.DescriptionText(), "DEMO_ROOM_FOOTPRINT_REVEALED");
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_HMMM_01"));
        // Counted from the same start: 50 for the painting plus 100 for the footprint makes 150.
        EXPECT_EQ(g.Profile()->miPoints, points + 150);
        EXPECT_EQ(NoteNames(g), (std::vector<std::string>{"Painting", "DEMO_TRACE_FOOTPRINT"}));
        // The profile's note keys count from 0, so the footprint, found second, is note 1.
        EXPECT_EQ(g.Profile()->GetString("NOTEBOOK_NOTE_1_NAME", ""), "DEMO_TRACE_FOOTPRINT");
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
