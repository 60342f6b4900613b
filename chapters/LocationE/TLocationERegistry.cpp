// The registered callbacks of chapter E; each name is "TLocationE::" and the
// member, in this order after the export key.
#include "chapters/LocationE/TLocationE.h"

#include "game/Item.h"
#include "game/ItemSlot.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

// Gives chapter E's bound member functions a name, so that a callback kept in a saved game can be
// found again when it is loaded. The members fall into click and use handlers of scene objects,
// exits between sub-scenes, minigame wins, list endings and delayed steps. Since the name contains
// the member's own name, renaming a member also changes what a saved callback has to match. Steps
// written as lambdas, such as the axe's release, have no entry here.
TESMI_REGISTER_CALLBACK(TLocationE, mGotoE1);
TESMI_REGISTER_CALLBACK(TLocationE, mGotoE2);
TESMI_REGISTER_CALLBACK(TLocationE, mGotoE3);
TESMI_REGISTER_CALLBACK(TLocationE, mGotoE4);
TESMI_REGISTER_CALLBACK(TLocationE, mGotoE5);
TESMI_REGISTER_CALLBACK(TLocationE, mE1StonesClick);
TESMI_REGISTER_CALLBACK(TLocationE, mE1ButtonClick);
TESMI_REGISTER_CALLBACK(TLocationE, mE1EndGateClick);
TESMI_REGISTER_CALLBACK(TLocationE, mE1FootprintsClick);
TESMI_REGISTER_CALLBACK(TLocationE, mE1ClickGate1);
TESMI_REGISTER_CALLBACK(TLocationE, mE1ClickGate3);
// Bound with an extra gate index from 0 to 2, so this one entry covers the wins of all three
// minigames.
TESMI_REGISTER_CALLBACK(TLocationE, mE1WinSliders);
TESMI_REGISTER_CALLBACK(TLocationE, mE1TableUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE1ButtonUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE1StonesUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE1TreeUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE1LianasUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE1GatesTest);
TESMI_REGISTER_CALLBACK(TLocationE, mE1BranchUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE1RootUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE1ButSlotFun);
TESMI_REGISTER_CALLBACK(TLocationE, mE1DepressButton);
TESMI_REGISTER_CALLBACK(TLocationE, mE1FadeTableSigns);
TESMI_REGISTER_CALLBACK(TLocationE, mSetButtonPressed);
TESMI_REGISTER_CALLBACK(TLocationE, mE1FadeWallSigns);
TESMI_REGISTER_CALLBACK(TLocationE, mE1AxeFinal);
TESMI_REGISTER_CALLBACK(TLocationE, mE2RockHit);
TESMI_REGISTER_CALLBACK(TLocationE, mE2RockHitLast);
TESMI_REGISTER_CALLBACK(TLocationE, mE2RimClick);
TESMI_REGISTER_CALLBACK(TLocationE, mE3CabinetClick);
TESMI_REGISTER_CALLBACK(TLocationE, mE2RootUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE2StreamUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE2Balance1Use);
TESMI_REGISTER_CALLBACK(TLocationE, mE2TreeUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE3CabinetUse);
TESMI_REGISTER_CALLBACK(TLocationE, mE3Statute1Use);
TESMI_REGISTER_CALLBACK(TLocationE, mE3Statute2Use);
TESMI_REGISTER_CALLBACK(TLocationE, mE3PedestalUse);
// Reached through a timed command rather than a click, like mE4SpawnAxe and mE1AxeFinal.
TESMI_REGISTER_CALLBACK(TLocationE, mE3EnableFigure);
TESMI_REGISTER_CALLBACK(TLocationE, mE4Shelf1Use);
TESMI_REGISTER_CALLBACK(TLocationE, mE4Shelf2Use);
TESMI_REGISTER_CALLBACK(TLocationE, mE4OpenPostument);
TESMI_REGISTER_CALLBACK(TLocationE, mE5Win);
TESMI_REGISTER_CALLBACK(TLocationE, mE4SpawnAxe);

}  // namespace Tesmi
