// The registered callbacks of chapter K; each name is "TLocationK::" and the
// member, in this order after the export key.
#include "chapters/LocationK/TLocationK.h"

#include "game/Item.h"
#include "game/ItemSlot.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

// Registers the chapter's click and use handlers, timed steps and minigame callbacks, so that
// members bound through nsFunctionInfo::Bind in the set-up and the K2 and K3 handlers are known by
// name. Renaming a member also changes its registered name.
TESMI_REGISTER_CALLBACK(TLocationK, mGoToK1);
TESMI_REGISTER_CALLBACK(TLocationK, mGoToK2);
TESMI_REGISTER_CALLBACK(TLocationK, mGoToK3);
// Differs from mGoToK1 above only in the case of one letter, yet is a separate member. This is the
// one that the K2 and K3 objects bind as their click handler.
TESMI_REGISTER_CALLBACK(TLocationK, mGotoK1);
TESMI_REGISTER_CALLBACK(TLocationK, mGotoK2);
TESMI_REGISTER_CALLBACK(TLocationK, mGotoK3);
TESMI_REGISTER_CALLBACK(TLocationK, mK2K3CutscenFinished);
// This and the next member book themselves again with a bound delay of 0, so one call of each is
// normally waiting.
TESMI_REGISTER_CALLBACK(TLocationK, mShowLavaBlow);
TESMI_REGISTER_CALLBACK(TLocationK, mMoveKidnapperHand);
TESMI_REGISTER_CALLBACK(TLocationK, mK1GateClick);
TESMI_REGISTER_CALLBACK(TLocationK, mK1DoorClick);
TESMI_REGISTER_CALLBACK(TLocationK, mK1PaintingClick);
TESMI_REGISTER_CALLBACK(TLocationK, mK1OnFigureOK);
TESMI_REGISTER_CALLBACK(TLocationK, mK1OnAnyFigure);
TESMI_REGISTER_CALLBACK(TLocationK, mK1PostumentClick);
TESMI_REGISTER_CALLBACK(TLocationK, mK1GateUse);
TESMI_REGISTER_CALLBACK(TLocationK, mK1Pylon1Use);
TESMI_REGISTER_CALLBACK(TLocationK, mK1Pylon2Use);
TESMI_REGISTER_CALLBACK(TLocationK, mK1PedestalUse);
TESMI_REGISTER_CALLBACK(TLocationK, mK1DecoUse);
TESMI_REGISTER_CALLBACK(TLocationK, mK1OrnamentsUse);
TESMI_REGISTER_CALLBACK(TLocationK, mK1PaintingsUse);
TESMI_REGISTER_CALLBACK(TLocationK, mK1DisableLightning);
TESMI_REGISTER_CALLBACK(TLocationK, mK1EndLightning);
TESMI_REGISTER_CALLBACK(TLocationK, mK1StartDoorMinigame);
TESMI_REGISTER_CALLBACK(TLocationK, mK1DoorMinigameWin);
TESMI_REGISTER_CALLBACK(TLocationK, mK1DestroyPylons);
TESMI_REGISTER_CALLBACK(TLocationK, mK23HeadDecoClick);
TESMI_REGISTER_CALLBACK(TLocationK, mK23TargetClick);
TESMI_REGISTER_CALLBACK(TLocationK, mK23GateClick);
TESMI_REGISTER_CALLBACK(TLocationK, mK23HeadDecoUse);
TESMI_REGISTER_CALLBACK(TLocationK, mK23BigHeadUse);
TESMI_REGISTER_CALLBACK(TLocationK, mK23TargetUse);
TESMI_REGISTER_CALLBACK(TLocationK, mmK2AltarClick);
TESMI_REGISTER_CALLBACK(TLocationK, mK2AltarUse);
// Takes only the item, unlike the two handlers above it, which both pass their item on to it.
TESMI_REGISTER_CALLBACK(TLocationK, mK2Altar);
TESMI_REGISTER_CALLBACK(TLocationK, mK2FinishScene);
TESMI_REGISTER_CALLBACK(TLocationK, mK2ClearEssence);
TESMI_REGISTER_CALLBACK(TLocationK, mK2ClearEssences);
TESMI_REGISTER_CALLBACK(TLocationK, mK2LaunchParticles);
TESMI_REGISTER_CALLBACK(TLocationK, mK2LaunchParticles2);
// Booked with the effect's index as its bound argument, as mK2ClearEssence is with the element's.
TESMI_REGISTER_CALLBACK(TLocationK, mK2StopParticles2);
TESMI_REGISTER_CALLBACK(TLocationK, mK2PauseParticles);
TESMI_REGISTER_CALLBACK(TLocationK, mK2Explosion);
TESMI_REGISTER_CALLBACK(TLocationK, mK2ExplosionActions1);
TESMI_REGISTER_CALLBACK(TLocationK, mK2ExplosionActions2);
TESMI_REGISTER_CALLBACK(TLocationK, mKRotateHeads);
TESMI_REGISTER_CALLBACK(TLocationK, mShowBaloonK3);
// Bound with two arguments, the balloon's number and whether to show it, where mShowBaloonK3 has
// only the second.
TESMI_REGISTER_CALLBACK(TLocationK, mShowBaloonK2);
TESMI_REGISTER_CALLBACK(TLocationK, mK3AltarClick);
TESMI_REGISTER_CALLBACK(TLocationK, mK3AltarUse);
TESMI_REGISTER_CALLBACK(TLocationK, mK3LaunchWheelsgame);
TESMI_REGISTER_CALLBACK(TLocationK, mK3WheelsGameWon);
TESMI_REGISTER_CALLBACK(TLocationK, mK3WheelsGameExit);
// Bound as the close callback of the wheels game, beside the separate win and exit callbacks.
TESMI_REGISTER_CALLBACK(TLocationK, mKReturnFromMinigame);

}  // namespace Tesmi
