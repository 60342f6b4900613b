// The handlers of H2 (the chests and the stairs) and H3 (the gem search,
// the gate, the paintings, the trace and the end) are bound from the start
// and registered, and answer nothing until those halls are built; the held
// item's name for the stairs, and the bats and eyes, are here already.
#include "chapters/LocationH/TLocationH.h"

#include "platform/CRuntime.h"

#include "core/Random.h"
#include "game/HiddenObjectsList.h"
#include "game/Item.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

void TLocationH::mH3Trace(ActiveObject&) {}
void TLocationH::mH3Observation2(ActiveObject&) {}
void TLocationH::mGateClick(ActiveObject&) {}
void TLocationH::mChest1Minigame(ActiveObject&) {}
void TLocationH::mChest2Minigame(ActiveObject&) {}
void TLocationH::mChest3Minigame(ActiveObject&) {}
eUseResult TLocationH::mGateTest(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationH::mStairsTest(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationH::mGateKeyTest1(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationH::mGateKeyTest2(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationH::mGateKeyTest3(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationH::mH2ChestsTest1(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationH::mH2ChestsTest2(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
eUseResult TLocationH::mH2ChestsTest3(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }
void TLocationH::mChestCallback1(bool) {}
void TLocationH::mChestCallback2() {}
void TLocationH::mChestCallback3(int, bool) {}
void TLocationH::mH2SpawnFigure(float, float) {}
void TLocationH::mOnHiddenCompleted() {}
void TLocationH::mSpawnItemsAfterHO() {}
void TLocationH::mFinalAction() {}
void TLocationH::mShowCutsceneOnEnd() {}
void TLocationH::mGoNextScene() {}

void TLocationH::CheckHeldItemOnHOLists() {
    if (!mHeldItem) return;
    // The four stones lie under names of their own; held, each is "Stone",
    // which every step of the stairs asks for.
    if (mHeldItem->GetType() == "Stone") mHeldItem->SetName("Stone");
    if (mCurrentSubGame == &mH3 && mGemList && GemSearchRunning()) OfferHeldItemTo(*mGemList);
}

void TLocationH::mMakeBat(float delay) {
    if (delay > 0) {
        mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationH::mMakeBat, this, 0.0f), 0, delay);
        return;
    }
    // A flight that does not start takes no time.
    float flight = 0;
    if (!mScene || !AnimateBats(this, "SND_COMMON_NETOPEREK", mScene->FindClip("_root.Bat"),
                                FindResourceImage("IMAGE_NETOPEREK"), &flight))
        flight = 0;
    mMakeBat(flight + 10 + RandFloat(10));
}

void TLocationH::mMakeEyes() {
    // The eyes look out in H3 only; without their pictures they never come
    // again. Their look comes with the gate hall.
    if (mCurrentSubGame == &mH3 &&
        (!FindResourceImage("IMAGE_CAVES_3_EYES") || !FindResourceImage("IMAGE_CAVES_3_EYES_2")))
        return;
    // The C runtime's generator, not the program's own.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationH::mMakeEyes, this), 0, float(Platform::CrtRand() % 5 + 3));
}

}  // namespace Tesmi
