// The registered callbacks of chapter J; each name is "TLocationJ::" and the
// member, in this order after the export key.
#include "chapters/LocationJ/TLocationJ.h"

#include "game/Item.h"
#include "scene/ActiveObject.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

TESMI_REGISTER_CALLBACK(TLocationJ, mJ1Observation);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1StatUse);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1HandheldItemUse);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1PieceFun);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1GateClick);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1TraceClick);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1ShowTrace);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1GateUse);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1OnHoCompletedDel);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1OnHoCompleted);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1NextLevelTry);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1NextLevel);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1ReliefClick);
TESMI_REGISTER_CALLBACK(TLocationJ, mJ1StartButtonFader);

}  // namespace Tesmi
