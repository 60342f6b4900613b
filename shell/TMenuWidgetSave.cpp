// The HUD's record in a saved game: the panel mode, an unfinished panel
// change with its completion, and the hint recharge shared by every HUD.
#include "shell/TMenuWidget.h"

#include <cmath>
#include <cstdint>

#include "scenegraph/CallbackSaving.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/SaveArchive.h"

namespace Tesmi {

void TMenuWidget::Save(SaveOArchive& ar)
{
    const std::int32_t mode = mMode;
    const bool changeRunning = mChangeRunning;
    const float recharge = sHintRecharge;
    ar << mode << changeRunning << recharge;
    if (!changeRunning)
        return;
    // Only a completion bound to a registered member can be written; the
    // HUD's own steps (a countdown waiting for its panel) are not.
    const bool named = !mPendingDone.empty() && nsFunctionInfo::FindFunctionInfo(mPendingDone) != nullptr;
    SaveCallback(ar, named ? mPendingDone : Callback());
}

void TMenuWidget::Load(SaveIArchive& ar)
{
    mHintTextShown = false;
    ResetHintState();
    std::int32_t mode = 0;
    bool changeRunning = false;
    float recharge = 0;
    ar >> mode >> changeRunning >> recharge;
    if (mode < 0 || mode > 2)
        mode = 0;
    // A recharge that never ends would keep the compass from ever being ready.
    sHintRecharge = std::isnan(recharge) ? 0.0f : std::fmin(std::fmax(recharge, 0.0f), kHintRecharge);
    if (changeRunning)
        LoadCallback(ar, mOneShot);
    SetMode(mode);
    if (sHintRecharge > 0)
        ShowRechargeState();
}

}  // namespace Tesmi
