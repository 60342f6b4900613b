// The registered callbacks of chapter F; each name is "TLocationF::" and the
// member. The handlers of the chest, the gold search and the gate join them
// with that part of the chapter.
#include "chapters/LocationF/TLocationF.h"

#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskClick1);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskClick2);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskClick3);
TESMI_REGISTER_CALLBACK(TLocationF, mF1Locker1Click);
TESMI_REGISTER_CALLBACK(TLocationF, mF1Locker2Click);
TESMI_REGISTER_CALLBACK(TLocationF, mF1WebUse);
TESMI_REGISTER_CALLBACK(TLocationF, mF1StatueUse);
TESMI_REGISTER_CALLBACK(TLocationF, mF1StairsUse);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskUse1);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskUse2);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskUse3);
TESMI_REGISTER_CALLBACK(TLocationF, mF1LaunchMatching);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MatchingWin);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MatchingWinFin);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MinigameExit);
TESMI_REGISTER_CALLBACK(TLocationF, mF1SetProperChest);
TESMI_REGISTER_CALLBACK(TLocationF, mF1FlashAnim);
TESMI_REGISTER_CALLBACK(TLocationF, mF1FishAnim);
TESMI_REGISTER_CALLBACK(TLocationF, mF1SetMaskRotating);

}  // namespace Tesmi
