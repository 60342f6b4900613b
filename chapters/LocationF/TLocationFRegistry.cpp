// The 26 registered callbacks of chapter F, in their fixed order; each name
// is "TLocationF::" and the member. The pattern hint's export key follows
// them (PatternHint.cpp).
#include "chapters/LocationF/TLocationF.h"

#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

// A handler that must pass through a saved game needs an entry here. FigureClick has none, which
// is why the save leaves it out and loading attaches it again.
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskClick1);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskClick2);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskClick3);
TESMI_REGISTER_CALLBACK(TLocationF, mF1Locker1Click);
TESMI_REGISTER_CALLBACK(TLocationF, mF1Locker2Click);
TESMI_REGISTER_CALLBACK(TLocationF, mF1GateClick);
TESMI_REGISTER_CALLBACK(TLocationF, mF1ChestClick);
TESMI_REGISTER_CALLBACK(TLocationF, mF1ChestUse);
TESMI_REGISTER_CALLBACK(TLocationF, mF1WebUse);
TESMI_REGISTER_CALLBACK(TLocationF, mF1GateUse);
TESMI_REGISTER_CALLBACK(TLocationF, mF1StatueUse);
TESMI_REGISTER_CALLBACK(TLocationF, mF1StairsUse);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskUse1);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskUse2);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MaskUse3);
TESMI_REGISTER_CALLBACK(TLocationF, mF1LaunchMatching);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MatchingWin);
// This may still be waiting when the game is saved. mLockerWon is already set by then, so losing
// the command would lose the prize for good.
TESMI_REGISTER_CALLBACK(TLocationF, mF1MatchingWinFin);
TESMI_REGISTER_CALLBACK(TLocationF, mF1MinigameExit);
// mChestRevealed is saved as true before this delayed call runs, so the reveal would not repeat to
// switch the chest on.
TESMI_REGISTER_CALLBACK(TLocationF, mF1SetProperChest);
TESMI_REGISTER_CALLBACK(TLocationF, mF1StartHo);
TESMI_REGISTER_CALLBACK(TLocationF, mF1HOWin);
TESMI_REGISTER_CALLBACK(TLocationF, mF1OpenGate);
TESMI_REGISTER_CALLBACK(TLocationF, mF1FlashAnim);
TESMI_REGISTER_CALLBACK(TLocationF, mF1FishAnim);
// The rotating flags are saved, so the command that clears them must be too; otherwise a mask
// saved in mid-turn would stay blocked.
TESMI_REGISTER_CALLBACK(TLocationF, mF1SetMaskRotating);

}  // namespace Tesmi
