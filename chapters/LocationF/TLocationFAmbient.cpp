// The hall's ambient life: the masks flash one at a time, fish jump in the
// water, and the water's loop plays while the hall is on top. Each animation
// queues its next call as a one-shot command, which the saved game keeps.
#include "chapters/LocationF/TLocationF.h"

#include "core/Random.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

void TLocationF::mF1FlashAnim(float delay) {
    if (mCurrentSubGame != &mF1) delay = kAmbientRetry;
    if (delay > 0) {
        CallLater(nsFunctionInfo::Bind(&TLocationF::mF1FlashAnim, this, 0.0f), delay);
        return;
    }
    const int n = Rand() % 3 + 1;
    if (const boost::shared_ptr<TImageExRenderable> flash =
            FindSceneObject<TImageExRenderable>(mScene, "_root.MaskFlash" + std::to_string(n))) {
        flash->Rewind();
        flash->PlayFromStart();
    }
    mF1FlashAnim(RandFloat(4.0f) + 1.0f);
}

void TLocationF::mF1FishAnim(float delay) {
    while (mCurrentSubGame == &mF1 && delay <= 0) delay = AnimateFishJumps(this);
    if (mCurrentSubGame != &mF1) delay = kAmbientRetry;
    CallLater(nsFunctionInfo::Bind(&TLocationF::mF1FishAnim, this, 0.0f), delay);
}

void TLocationF::RestartWater() {
    StopSoundByName(kWaterSound, false);
    PlaySoundByName(kWaterSound, 0, 0.5, true, 3.4028235e38f, false);
}

}  // namespace Tesmi
