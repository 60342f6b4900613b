// The handlers the set-up attaches to the chapter's objects, slot, list and
// timed steps. The puzzles behind them are not built yet: a use handler
// takes no item (the item goes on to the next object), a click or step does
// nothing beyond what its name alone says.
#include "chapters/LocationE/TLocationE.h"

#include "game/Inventory.h"

namespace Tesmi {

#define TESMI_E_CLICK(member) \
    void TLocationE::member(ActiveObject&) {}
#define TESMI_E_USE(member) \
    eUseResult TLocationE::member(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
#define TESMI_E_STEP(member) \
    void TLocationE::member() {}

TESMI_E_CLICK(mE1StonesClick)
TESMI_E_CLICK(mE1ButtonClick)
TESMI_E_CLICK(mE1EndGateClick)
TESMI_E_CLICK(mE1FootprintsClick)
TESMI_E_CLICK(mE1ClickGate1)
TESMI_E_CLICK(mE1ClickGate3)
TESMI_E_CLICK(mE2RimClick)
TESMI_E_CLICK(mE3CabinetClick)
TESMI_E_USE(mE1TableUse)
TESMI_E_USE(mE1ButtonUse)
TESMI_E_USE(mE1StonesUse)
TESMI_E_USE(mE1TreeUse)
TESMI_E_USE(mE1LianasUse)
TESMI_E_USE(mE1GatesTest)
TESMI_E_USE(mE1BranchUse)
TESMI_E_USE(mE1RootUse)
TESMI_E_USE(mE2RootUse)
TESMI_E_USE(mE2StreamUse)
TESMI_E_USE(mE2Balance1Use)
TESMI_E_USE(mE2TreeUse)
TESMI_E_USE(mE3CabinetUse)
TESMI_E_USE(mE3Statute1Use)
TESMI_E_USE(mE3Statute2Use)
TESMI_E_USE(mE3PedestalUse)
TESMI_E_USE(mE4Shelf1Use)
TESMI_E_USE(mE4Shelf2Use)
TESMI_E_STEP(mE1FadeWallSigns)
TESMI_E_STEP(mE1AxeFinal)
TESMI_E_STEP(mE2RockHitLast)
TESMI_E_STEP(mE3EnableFigure)
TESMI_E_STEP(mE4OpenPostument)
TESMI_E_STEP(mE4SpawnAxe)

#undef TESMI_E_CLICK
#undef TESMI_E_USE
#undef TESMI_E_STEP

void TLocationE::mE1WinSliders(int) {}

void TLocationE::mE1ButSlotFun(ItemSlot&, boost::shared_ptr<Item>&, bool) {}

void TLocationE::mE1DepressButton(float) {}

void TLocationE::mE1FadeTableSigns(bool) {}

void TLocationE::mSetButtonPressed(bool pressed) { mButtonPressed = pressed; }

void TLocationE::mE2RockHit(int) {}

// Every thing of E5 is found: the list is done and the bar comes back.
void TLocationE::mE5Win() {
    mE5Finished = true;
    if (mInventory) mInventory->mSetActive(true);
}

}  // namespace Tesmi
