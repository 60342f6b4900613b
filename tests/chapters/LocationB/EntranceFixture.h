#pragma once
// Helpers of the temple entrance's tests: the entrance continued from a
// profile seeded at it, its objects, slots and items by name, and the
// puzzle played by its handlers up to the four locked eyes.
#include "chapters/LocationB/TLocationB.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "game/ItemSlot.h"
#include "graphics/widgets/ButtonEx.h"
#include "graphics/widgets/Hint.h"
#include "shell/TMenuWidget.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "shell/GameApp.h"
#include "support/ChapterDriver.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace EntranceTest {

using TestSupport::ChapterDriver;
using TestSupport::GameHarness;
using Tesmi::TLocationB;

inline TLocationB* Entrance(GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* entrance = dynamic_cast<TLocationB*>(screen.get())) return entrance;
    return nullptr;
}

// Frames until the entrance is set up and its saved game, if any, was read.
inline TLocationB* WaitForEntrance(GameHarness& g) {
    for (int i = 0; i < 600; ++i) {
        TLocationB* entrance = Entrance(g);
        if (entrance && entrance->IsReady() && !entrance->IsLoadPending() && entrance->GetGateButton())
            return entrance;
        g.Frames(1);
    }
    ADD_FAILURE() << "the entrance was not set up";
    return nullptr;
}

inline TLocationB* OpenEntrance(GameHarness& g, ChapterDriver& driver) {
    if (!driver.ContinueAt("TLocationB")) return nullptr;
    return WaitForEntrance(g);
}

inline boost::shared_ptr<Tesmi::ActiveObject> Object(TLocationB& entrance, const std::string& name) {
    for (const auto& object : entrance.GetEntrance().mObjects)
        if (object && object->GetName() == name) return object;
    ADD_FAILURE() << "no entrance object " << name;
    return nullptr;
}

inline bool LiesInScene(TLocationB& entrance, const std::string& item) {
    for (const auto& object : entrance.GetEntrance().mContainer->GetObjects())
        if (object && object->GetName() == item) return true;
    return false;
}

inline boost::shared_ptr<Tesmi::Item> MakeItem(TLocationB& entrance, const std::string& name) {
    const std::string type = name.find("Crys") != std::string::npos ? "Crystal" : "Game";
    boost::shared_ptr<Tesmi::Item> item = entrance.CreateItemByName(Tesmi::sItemDef{name, type, name + "Def"});
    EXPECT_TRUE(item) << name;
    return item;
}

// The item used on the object through its use handler.
inline Tesmi::eUseResult Use(TLocationB& entrance, const std::string& object, const std::string& item) {
    const boost::shared_ptr<Tesmi::ActiveObject> target = Object(entrance, object);
    if (!target || !target->mUseHandler) return Tesmi::eUseNone;
    boost::shared_ptr<Tesmi::Item> held = MakeItem(entrance, item);
    return target->mUseHandler(*target, held);
}

// The crystal put into the eye; the crystal handed back by a swap, if any.
inline boost::shared_ptr<Tesmi::Item> PutCrystal(TLocationB& entrance, int eye, const std::string& crystal) {
    const boost::shared_ptr<Tesmi::ItemSlot>& slot = entrance.GetEyeSlot(eye);
    EXPECT_TRUE(slot) << "eye " << eye;
    boost::shared_ptr<Tesmi::Item> item = MakeItem(entrance, crystal);
    if (slot) slot->PutItem(item);
    return item;
}

// Both snakes completed: all four eye slots exist.
inline void CompleteSnakes(TLocationB& entrance) {
    EXPECT_EQ(Use(entrance, "Tooth_Place", "StoneK"), Tesmi::eUseDone);
    EXPECT_EQ(Use(entrance, "Scale", "StoneL"), Tesmi::eUseDone);
}

inline void LockAllEyes(TLocationB& entrance) {
    CompleteSnakes(entrance);
    PutCrystal(entrance, TLocationB::kBlueEye, "BlCrys");
    PutCrystal(entrance, TLocationB::kOrangeEye, "OrCrys");
    PutCrystal(entrance, TLocationB::kWhiteEye, "WhCrys");
}

// All eyes locked, the gate clicked, its search done and the sliding-block
// game won, each step given the time it takes.
inline void WinTheSlidingBlocks(GameHarness& g, TLocationB& entrance) {
    LockAllEyes(entrance);
    g.Seconds(4);
    entrance.gateclick(*entrance.GetGateButton());
    g.Seconds(2);
    entrance.mOnHoCompleted();
    g.Seconds(4.2f);
    entrance.OnSlidersWon();
}

inline bool InInventory(TLocationB& entrance, const std::string& name) {
    if (!entrance.GetInventory()) return false;
    for (const auto& group : entrance.GetInventory()->mGroups)
        for (const auto& item : group.mItems)
            if (item && item->GetName() == name) return true;
    return false;
}

// The location pointer lights the gate's arrow while it is enabled.
inline bool MacroEnabled(TLocationB& entrance) {
    const auto& pointer = entrance.GetMacroPointer();
    return pointer && pointer->mObject && !pointer->mObject->mEnterHandler.empty();
}

// The HUD's question and trophy buttons take clicks.
inline bool HudTraceButtonsEnabled(TLocationB& entrance) {
    auto* hud = dynamic_cast<Tesmi::TMenuWidget*>(entrance.GetHud().get());
    return hud && hud->GetQuestionButton() && hud->GetTrophyButton() && !hud->GetQuestionButton()->mDisabled &&
           !hud->GetTrophyButton()->mDisabled;
}

inline std::string Shown(const std::shared_ptr<Tesmi::Hint>& hint) {
    return hint && hint->IsShowing() ? hint->GetText() : std::string();
}

// The gate clicked, as its button does.
inline void ClickGate(TLocationB& entrance) { entrance.gateclick(*entrance.GetGateButton()); }

}  // namespace EntranceTest
