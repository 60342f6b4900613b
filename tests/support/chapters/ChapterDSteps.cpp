/*
 * Plays chapter D's first hall through clicks and timed waits, checking the chapter's own state
 * after the larger steps. Small steps (closing a message, walking, picking up, dropping from the
 * bar) are the parts from which the ruby and wheel sequences are built. The steps look up the
 * chapter's screen afresh and return false when they cannot go on, so a caller should stop at the
 * first false. Order matters towards the end: wheels go onto the axes, then the wheels game is
 * won, which opens the gate that the exit needs.
 */
#include "support/chapters/ChapterDSteps.h"
#include "support/chapters/TrophyPopups.h"
#include "support/ClickAim.h"

#include "chapters/LocationD/TLocationD.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "graphics/widgets/ButtonEx.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "resources/ResourceManager.h"
#include "scene/ObjectsContainer.h"
#include "shell/GameApp.h"
#include "support/chapters/MinigameMoves.h"

#include <gtest/gtest.h>

namespace TestSupport {
namespace ChapterD {

using Tesmi::Item;
using Tesmi::TLocationD;

namespace {

// The failure is recorded without ending the test, so callers must still check for null.
TLocationD* ChapterOrFail(const GameHarness& g) {
    TLocationD* d = Chapter(g);
    if (!d) ADD_FAILURE() << "chapter D is not among the screens";
    return d;
}

// Clicks the centre of the item's own button.
bool ClickItem(GameHarness& g, const boost::shared_ptr<Item>& item) {
    const auto button = item ? item->GetButton() : nullptr;
    if (!button) {
        ADD_FAILURE() << "the item has no button";
        return false;
    }
    g.ClickWidget(button.get());
    return true;
}

// Returns the first match, stack by stack, and stays silent when there is none, leaving the caller
// to word the failure.
boost::shared_ptr<Item> InBar(TLocationD& d, const std::string& name) {
    if (const auto& bar = d.GetInventory())
        for (int stack = 0; stack < Tesmi::Inventory::kStackCount; ++stack)
            for (const auto& item : bar->GetGroup(stack).mItems)
                if (item && item->GetName() == name) return item;
    return nullptr;
}

bool Held(TLocationD& d, const std::string& name) { return d.GetHeldItem() && d.GetHeldItem()->GetName() == name; }

}  // namespace

// Searches the whole stack, so the chapter is found even while another screen, such as a minigame,
// lies on top of it.
TLocationD* Chapter(const GameHarness& g) {
    for (const auto& screen : g.App().GetScreenStack())
        if (auto* chapter = dynamic_cast<TLocationD*>(screen.get())) return chapter;
    return nullptr;
}

// Adds the starts recorded under the id to those recorded under "#" and the sound's number; a
// sound numbered 57 is also counted as "#57". An id without a sound resource keeps just the first
// count.
long SoundCount(const GameHarness& g, const std::string& id) {
    long count = g.SoundCount(id);
    auto* resources = g.App().GetResourceManager();
    const auto* res = resources ? resources->GetRes(Tesmi::ResourceManager::kSound, id) : nullptr;
    if (const auto* sound = static_cast<const Tesmi::ResourceManager::SoundRes*>(res))
        count += g.SoundCount("#" + std::to_string(sound->mSoundId));
    return count;
}

bool CloseMessage(GameHarness& g) {
    TLocationD* d = ChapterOrFail(g);
    if (!d) return false;
    if (d->IsMessageShown()) {
        // A click anywhere closes it; the top left corner holds no object.
        g.ClickAt(8, 8);
        g.Seconds(0.5f);
    }
    if (d->IsMessageShown()) {
        ADD_FAILURE() << "the message stays";
        return false;
    }
    return true;
}

bool Walk(GameHarness& g, const std::string& arrow) {
    TLocationD* d = ChapterOrFail(g);
    if (!d || !CloseMessage(g)) return false;
    // Remembered before the click, because the switch is recognised by the current sub-game being
    // a different object afterwards. Having changed is not enough: the switch must also have
    // finished within the second allowed.
    const auto* before = d->GetCurrentSubGame();
    g.ClickObject(arrow);
    g.Seconds(1);
    if (d->GetCurrentSubGame() == before || !d->IsSwitchDone()) {
        ADD_FAILURE() << "the arrow " << arrow << " did not change the hall";
        return false;
    }
    return true;
}

bool PickLying(GameHarness& g, const std::string& name) {
    TLocationD* d = ChapterOrFail(g);
    if (!d || !d->GetCurrentSubGame()) return false;
    for (const auto& object : d->GetCurrentSubGame()->mContainer->GetObjects()) {
        const auto item = boost::dynamic_pointer_cast<Item>(object);
        if (!item || item->GetName() != name) continue;
        if (!ClickItem(g, item)) return false;
        // Time for the flight to the bar. Arrival is not checked here; a later DropFromBar fails
        // if the item is not there.
        g.Seconds(1.5f);
        return true;
    }
    ADD_FAILURE() << "no " << name << " lies in the hall";
    return false;
}

bool DropFromBar(GameHarness& g, const std::string& name, const std::string& onto) {
    TLocationD* d = ChapterOrFail(g);
    if (!d) return false;
    // An item already on the cursor is used as it is, since looking for it in the bar could miss
    // it or take another of the same name.
    if (!Held(*d, name)) {
        const boost::shared_ptr<Item> item = InBar(*d, name);
        if (!item) {
            ADD_FAILURE() << "no " << name << " in the bar";
            return false;
        }
        if (!ClickItem(g, item)) return false;
        g.Frames(1);
    }
    if (!Held(*d, name)) {
        ADD_FAILURE() << name << " is not on the cursor";
        return false;
    }
    float x = 0, y = 0;
    if (!g.ObjectCentre(onto, x, y)) return false;
    // The button is dereferenced unchecked, so ObjectCentre must have succeeded first. Whether the
    // object accepted the item is not tested here; callers look at the chapter's counters for
    // that.
    ClickOn(g, *Tesmi::FindBaseObject(onto.c_str()).Get()->GetButton(), x, y, onto);
    g.Seconds(1);
    return true;
}

// Without the chapter the loop does not run at all, and a refused item fails the test but does not
// stop the remaining ones.
void GiveItems(GameHarness& g, const Tesmi::sItemDef& def, int count) {
    TLocationD* d = ChapterOrFail(g);
    for (int i = 0; d && i < count; ++i) {
        boost::shared_ptr<Item> item;
        EXPECT_TRUE(d->GiveItemByNameOut(def, item)) << def.name;
    }
    g.Frames(1);
}

bool RubiesThroughFire(GameHarness& g) {
    TLocationD* d = ChapterOrFail(g);
    if (!d) return false;
    for (int i = 0; i < 3; ++i)
        if (!PickLying(g, TLocationD::kRuby.name)) return false;
    // A baseline, so that rubies taken earlier do not count: starting from 2, the end must be
    // exactly 5.
    const int before = d->GetBlackRubiesTaken();
    for (int slot = 1; slot <= 3; ++slot) {
        const std::string fire = "Fire" + std::to_string(slot);
        if (!DropFromBar(g, TLocationD::kRuby.name, fire)) return false;
        // The ruby turns black over 3 s; the machete takes it out 0.8 s after the cut.
        g.Seconds(2.5f);
        // The ruby has had 3.5 s by now, 1 s inside its own drop and 2.5 s here, which is past the
        // 3 s it needs. Shortening either wait can bring the machete in too early.
        if (!DropFromBar(g, TLocationD::kMachete.name, fire)) return false;
        g.Seconds(1.5f);
        // The machete, still held, back to the bar by the right button.
        g.RightClickAt(512, 300);
        // Lets the machete return, as the next round begins with a ruby on the cursor and later
        // looks for the machete again.
        g.Seconds(0.5f);
    }
    if (d->GetBlackRubiesTaken() != before + 3) {
        ADD_FAILURE() << "black rubies taken: " << d->GetBlackRubiesTaken() - before;
        return false;
    }
    return true;
}

bool WheelsOntoAxes(GameHarness& g) {
    TLocationD* d = ChapterOrFail(g);
    if (!d) return false;
    // The drops go to "Axis2", "Axis3" and "Axis4" in turn, each using up one wheel, so the bar
    // must hold three beforehand.
    for (int axis = 2; axis <= 4; ++axis)
        if (!DropFromBar(g, TLocationD::kWheel.name, "Axis" + std::to_string(axis))) return false;
    if (!d->IsWheelsGameReady()) {
        ADD_FAILURE() << "the wheels game is not ready with " << d->GetWheelsOnAxes() << " wheels";
        return false;
    }
    return true;
}

bool WinWheelsGame(ChapterDriver& driver, GameHarness& g) {
    TLocationD* d = ChapterOrFail(g);
    if (!d) return false;
    // The chapter's screen stays on the stack beneath the wheels game, which the pointer d relies
    // on when it is used again below.
    if (!driver.Walkthrough({TestSupport::Click("Table"),
                             TestSupport::FinishMinigame(Tesmi::TMinigameWheels2D::kClassName, WinWheelsByMoves, 1)}))
        return false;
    if (!driver.WaitForTopScreen(TLocationD::kClassName, 10)) return false;
    // The gate rises for 3 s; a trophy the win earns is announced meanwhile.
    g.Seconds(3.5f);
    if (!CloseQueuedTrophyPopups(g)) return false;
    if (!d->IsGateOpen()) {
        ADD_FAILURE() << "the gate did not open";
        return false;
    }
    return true;
}

bool LeaveByTheGate(ChapterDriver& driver, GameHarness& g) {
    TLocationD* d = ChapterOrFail(g);
    if (!d) return false;
    // The gate must be open already. The wait that follows polls in steps of 0.1, up to 300 times,
    // so it lasts at most about 30 s and ends as soon as the chapter is leaving.
    g.ClickObject("Exit");
    // The trace's bubble closes on its own; the hand-over follows.
    for (int i = 0; i < 300 && !d->IsLeaving(); ++i) g.Wait(0.1f);
    if (!d->IsLeaving()) {
        ADD_FAILURE() << "the exit did not start the hand-over";
        return false;
    }
    // The cutscene has to be waited out first, because the next location's screen comes after it.
    // The chapter pointer is not used from here on, as the hand-over replaces that screen.
    return driver.Walkthrough({TestSupport::WaitOutCutscene(), TestSupport::WaitForScreen(TLocationD::kNextLocation)});
}

}  // namespace ChapterD
}  // namespace TestSupport
