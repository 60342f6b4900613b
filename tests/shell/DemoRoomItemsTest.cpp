// The demo room's items played through the real program: both items picked
// into the bar, the gem taken out again and set on the pedestal, and a walk
// into the alcove and back.
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "profile/PlayerProfile.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "shell/DemoRoomScreen.h"
#include "shell/GameApp.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::GameHarness;

// The names of the items stacked in the bar, stack by stack.
std::vector<std::string> BarItems(Tesmi::DemoRoomScreen& room) {
    std::vector<std::string> names;
    for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
        for (const auto& item : room.GetInventory()->GetGroup(stack).mItems)
            names.push_back(item->GetName());
    return names;
}

TEST(DemoRoomItems, PickBothItemsSetTheGemOnThePedestalAndWalkThroughTheExit) {
    GameHarness game;
    const int code = game.Run([&](GameHarness& g) {
        ASSERT_TRUE(g.OpenRoom()) << g.App().GetRoomError();
        Tesmi::DemoRoomScreen* room = g.Room();
        ASSERT_NE(room, nullptr);
        g.Seconds(room->GetWelcomeSeconds() + 1.5f);
        const int start = g.Profile()->miPoints;

        g.ClickObject("Key");
        g.Seconds(1.5f);
        EXPECT_TRUE(g.SoundStarted("SND_DEMO_ROOM_GATHER"));
        g.ClickObject("Gem");
        g.Seconds(1.5f);
        EXPECT_EQ(g.Profile()->miPoints - start, 20) << "two picks at the first combo step";
        EXPECT_EQ(BarItems(*room), (std::vector<std::string>{"Key", "Gem"}));
        EXPECT_FALSE(room->GetHeldItem());

        // Out of the bar onto the cursor scores nothing; onto the pedestal it fits.
        g.ClickObject("Gem");
        ASSERT_TRUE(room->GetHeldItem());
        EXPECT_EQ(room->GetHeldItem()->GetName(), "Gem");
        EXPECT_EQ(BarItems(*room), std::vector<std::string>{"Key"});
        g.DropItemOnObject("Gem", "Pedestal");
        g.Frames(2);
        EXPECT_FALSE(room->GetHeldItem());
        ASSERT_FALSE(room->GetRoom().mItemSlots.empty());
        const auto gem = room->GetRoom().mItemSlots[0]->GetItem();
        ASSERT_TRUE(gem);
        EXPECT_EQ(gem->GetName(), "Gem");
        EXPECT_EQ(g.Profile()->miPoints - start, 30);

        // The exit's arrow lights up under the pointer; through it and back.
        g.HoverObject("Alcove");
        EXPECT_TRUE(room->GetRoom().mScene->FindClip("_root.Alcove.OVER")->IsVisible());
        g.ClickObject("Alcove");
        g.Frames(2);
        EXPECT_EQ(room->GetCurrentSubGame(), &room->GetAlcove());
        EXPECT_TRUE(g.SoundStarted("SND_COMMON_NEXT_LOCATION"));
        g.ClickObject("Back");
        g.Frames(2);
        EXPECT_EQ(room->GetCurrentSubGame(), &room->GetRoom());
        EXPECT_EQ(BarItems(*room), std::vector<std::string>{"Key"});
        g.CloseWindow();
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(game.HitFrameLimit());
}

}  // namespace
