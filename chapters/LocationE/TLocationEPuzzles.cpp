// The handlers of E3, E4 and E5 that the set-up attaches. The puzzles
// behind most of them are not built yet: a use handler takes no item (the
// item goes on to the next object), a click or step does nothing beyond what
// its name alone says. E1 and E2 have their own files.
#include "chapters/LocationE/TLocationE.h"

#include "game/Inventory.h"

namespace Tesmi {

#define TESMI_E_CLICK(member) \
    void TLocationE::member(ActiveObject&) {}
#define TESMI_E_USE(member) \
    eUseResult TLocationE::member(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
#define TESMI_E_STEP(member) \
    void TLocationE::member() {}

TESMI_E_CLICK(mE3CabinetClick)
TESMI_E_USE(mE4Shelf2Use)
TESMI_E_STEP(mE3EnableFigure)
TESMI_E_STEP(mE4OpenPostument)
TESMI_E_STEP(mE4SpawnAxe)

// Until their puzzle branches come, these handlers are their refusal runs.
eUseResult TLocationE::mE3CabinetUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Hammer", "HammerCabinetWarning"},
                         {"Machete", "MacheteCabinetWarning"},
                         {"Axe", "AxeCabinetWarning"}});
}

eUseResult TLocationE::mE3PedestalUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Machete", "MachetePedestalWarning"}, {"Statute", "StatutePedestalWarning"}});
}

eUseResult TLocationE::mE3Statute1Use(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Bowl", "EmptyBowlWarning"},
                         {"Hat", "WrongMatchWarning"},
                         {"Hammer", "HammerStatuteWarning"},
                         {"Machete", "MacheteStatuteWarning"},
                         {"Fruits", "FruitsStatuteWarning"}});
}

eUseResult TLocationE::mE3Statute2Use(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Statute", "WrongMatchWarning"},
                         {"BowlWater", "WaterStatuteBWarning"},
                         {"Bowl", "WaterStatuteBWarning"},
                         {"Machete", "MacheteStatuteWarning"}});
}

eUseResult TLocationE::mE4Shelf1Use(ActiveObject&, boost::shared_ptr<Item>& item) {
    return Refuse(item, {{"Machete", "MacheteShelf1Warning"}});
}

#undef TESMI_E_CLICK
#undef TESMI_E_USE
#undef TESMI_E_STEP

// Every thing of E5 is found: the list is done and the bar comes back.
void TLocationE::mE5Win() {
    mE5Finished = true;
    if (mInventory) mInventory->mSetActive(true);
}

}  // namespace Tesmi
