// The registered callbacks of chapter L; each name is "TLocationL::" and the
// member, in this order after the export key.
#include "chapters/LocationL/TLocationL.h"

#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

// Registers chapter L's handlers under names made from the class and the member, so renaming a
// member also changes its registered name. The members of this class that the chapter binds
// through nsFunctionInfo::Bind, for delayed commands as well as for minigame and cutscene
// callbacks, have their entries here. Lambdas, such as the one that sends the rat home, have none.
TESMI_REGISTER_CALLBACK(TLocationL, mL1ToolboxClick);
TESMI_REGISTER_CALLBACK(TLocationL, mL1DoormatClick);
TESMI_REGISTER_CALLBACK(TLocationL, mL1ChestClick);
TESMI_REGISTER_CALLBACK(TLocationL, mL1ChestGameWin);
TESMI_REGISTER_CALLBACK(TLocationL, mL1SpawnDoorhandle);
TESMI_REGISTER_CALLBACK(TLocationL, mL1LaunchMinigame1);
TESMI_REGISTER_CALLBACK(TLocationL, mL1LaunchMinigame2);
TESMI_REGISTER_CALLBACK(TLocationL, mL1Doors2Click);
TESMI_REGISTER_CALLBACK(TLocationL, mL1DoorsClick);
TESMI_REGISTER_CALLBACK(TLocationL, mOnMinigameExit);
TESMI_REGISTER_CALLBACK(TLocationL, mL1TrapGameWin);
// mL1RatAnim queues itself again through this binding, so a next walk is normally pending while
// the courtyard runs.
TESMI_REGISTER_CALLBACK(TLocationL, mL1RatAnim);
TESMI_REGISTER_CALLBACK(TLocationL, mL1DoorsUse);
TESMI_REGISTER_CALLBACK(TLocationL, mL1Doors2Use);
TESMI_REGISTER_CALLBACK(TLocationL, mL1FenceUse);
TESMI_REGISTER_CALLBACK(TLocationL, mL1DoormatUse);
TESMI_REGISTER_CALLBACK(TLocationL, mL1FiguresUse);
TESMI_REGISTER_CALLBACK(TLocationL, mL1ChestUse);
TESMI_REGISTER_CALLBACK(TLocationL, mL1ToolboxUse);
TESMI_REGISTER_CALLBACK(TLocationL, mShowCutscene);
TESMI_REGISTER_CALLBACK(TLocationL, mFinalAction);
TESMI_REGISTER_CALLBACK(TLocationL, mShowCutsceneOnEnd);
TESMI_REGISTER_CALLBACK(TLocationL, mShowCredits);
TESMI_REGISTER_CALLBACK(TLocationL, mGoNextScene);
TESMI_REGISTER_CALLBACK(TLocationL, mDoors2Open);

}  // namespace Tesmi
