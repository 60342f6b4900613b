// The stalactite hall (H1): the machete's cut of the thin stalactites with
// the falling fragments, the melody game that brings them down stage by
// stage, the thick stalactites, the small chest, the relief, the pedestals
// whose figures open the corridor, and the corridor's trap game.
#include "chapters/LocationH/TLocationH.h"

#include <cmath>
#include <cstdio>
#include "platform/CRuntime.h"

#include <boost/make_shared.hpp>

#include "animation/TWaver.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/Melody/TH1OrderGame.h"
#include "minigames/Trap/TrapMiniGame.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

// Puts the number into a clip path, so "_root.Stal%d" with 2 gives "_root.Stal2". The format must
// hold exactly one %d, and a result longer than 63 characters is cut off.
std::string Numbered(const char* format, int n) {
    char path[64];
    std::snprintf(path, sizeof path, format, n);
    return path;
}

// An empty item matches neither a name nor a type, so the handlers below can test item without a
// null check of their own.
bool NameIs(const boost::shared_ptr<Item>& item, const char* name) { return item && item->GetName() == name; }
bool TypeIs(const boost::shared_ptr<Item>& item, const char* type) { return item && item->GetType() == type; }

// A missing scene or image is passed over silently.
void ShowImage(Scene* scene, const std::string& path, bool visible) {
    if (const auto image = scene ? FindSceneObject<TImageExRenderable>(scene, path) : nullptr)
        image->mSetVisible(visible);
}

}  // namespace

// mStalactitesLeft also serves as the state of the step: 4 means uncut, 3 to 1 cut with stages
// still to play, 0 cleared. The machete therefore works only at 4, and any other item gets
// eUseNone.
eUseResult TLocationH::mStalactitesTest(ActiveObject& object, boost::shared_ptr<Item>& item) {
    if (!NameIs(item, "Machete") || mStalactitesLeft != 4) return eUseNone;
    // From 3, the three stages of the melody game bring the count to 0, and mStalactitesClick
    // starts to answer.
    mStalactitesLeft = 3;
    PlaySoundByName("SND_MH_MACHETTE_STALS", 0, 1.0, false, 0, false);
    Say(mScene, "StalHit");
    object.SetHint("");
    object.mUseHandler.clear();
    // Off until mLaunchOrderMinigame first makes the game and turns the object on again.
    if (mThinStal) mThinStal->mSetActive(false);

    Scene* h1 = mH1.mScene.get();
    const auto waver = boost::make_shared<TWaver>();
    waver->mSpeedX = h1->GetVarFloat("StalWaveXSpeed", 1.0f);
    waver->mAmplitudeX = h1->GetVarFloat("StalWaveXScale", 1.0f);
    // One waver is shared by all the clips, so they sway together. The timed call below passes an
    // empty pointer, which takes it off again after kWaverTime.
    mSetStalWaver(waver);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationH::mSetStalWaver, this, boost::shared_ptr<TWaver>()), 0,
                    kWaverTime);

    const float waterLevel = h1->GetVarFloat("WaterLevel", 400.0f);
    for (int i = 1; i <= 4; ++i) {
        const std::string path = Numbered("_root.Fragment%d", i);
        const boost::shared_ptr<Clip> clip = h1->FindClip(path);
        if (!clip) continue;
        // The C runtime's generator, not the program's own.
        const float t = float(Platform::CrtRand() % 3) * 0.15f + 0.2f;
        // The delay t is 0.2, 0.35 or 0.5 s and the speed v is 200, 210, 220 or 230, drawn anew
        // for each fragment so that they don't drop in step. The sparkle is timed as distance over
        // speed plus delay: a fragment at y 300 over water at 400, with v 200 and t 0.35, sparkles
        // after 100 / 200 + 0.35 = 0.85 s.
        const float v = float(Platform::CrtRand() % 4) * 10.0f + 200.0f;
        const float y = clip->GetTranslationAbsolute().y;
        // The sparkle and the sway's end are redone by nothing after a
        // Continue; a saved game has no form for them and goes without.
        RunLaterUnsaved([this, path] { SpawnParticleAtClip("PARTICLE_DORVEL_H_WATER_SPARKLE", path, true); },
                        std::fabs(y - waterLevel) / v + t);
        PlaySoundByNameLater(t, "SND_ORDER_COUNTER", 0, 1.0, false, 0, false);
        MoveTransform(clip->GetTransform(), 0, v, kFragmentFallTime, t, true);
        // The fragment loses its sway as it starts to fall. The shared sway ends only at 1 s,
        // later than the longest delay of 0.5 s, so without this it would still sway while
        // falling.
        RunLaterUnsaved([clip] { clip->SetTransModifier(boost::shared_ptr<TTransModifer>()); }, t);
    }
    if (mScene)
        if (const boost::shared_ptr<Clip> spot = mScene->FindClip("_root.HighlightPos")) {
            const TesmiVector2 at = spot->GetTranslationAbsolute();
            ShowHighlightAt(at.x, at.y, 2.0f, 192, 192, 0.5f);
        }
    // The last fragment stops after 0.5 + 0.6 = 1.1 s at the latest, well before the game is
    // launched.
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationH::mLaunchOrderMinigame, this), 0, kOrderGameDelay);
    return eUseDone;
}

// Sets the waver on the back, the three stalactites and the four fragments; an empty pointer
// removes it. Clips that the scene lacks are skipped.
void TLocationH::mSetStalWaver(boost::shared_ptr<TWaver> waver) {
    Scene* h1 = mH1.mScene.get();
    if (!h1) return;
    std::vector<std::string> paths{"_root.Stalback"};
    for (int i = 1; i <= 3; ++i) paths.push_back(Numbered("_root.Stal%d", i));
    for (int i = 1; i <= 4; ++i) paths.push_back(Numbered("_root.Fragment%d", i));
    for (const std::string& path : paths)
        if (const boost::shared_ptr<Clip> clip = h1->FindClip(path)) clip->SetTransModifier(waver);
}

void TLocationH::mStalactitesClick(ActiveObject&) {
    // Lets the player return to a game left unfinished. At 4 the machete must come first, and at 0
    // there is nothing left to bring down.
    if (mStalactitesLeft >= 1 && mStalactitesLeft <= 3) mLaunchOrderMinigame();
}

// Reached both from the timed command after the cut and from a click. The game object is made once
// and kept, so a later launch pushes the same one.
void TLocationH::mLaunchOrderMinigame() {
    ReturnHeldItemToInventory();
    // The 3 s launch and a click on the stalactites within the transition push the game once.
    if (mOrderPushPending) return;
    if (!mOrderGame) {
        if (mThinStal) mThinStal->mSetActive(true);
        mOrderGame = std::make_shared<TH1OrderGame>(mApp);
        mOrderGame->SetProgressCallback(nsFunctionInfo::Bind(&TLocationH::mStalProgressFun, this, nsFunctionInfo::_1));
    }
    StopSoundByName("SOUND_GATE_MOVE", false);
    // The command itself does nothing: it only waits out the transition, and its finish callback
    // pushes the screen. The pending flag is set only once a command exists, since otherwise
    // nothing would clear it and no later launch would get through. The callback holds its own
    // pointer to the game, which keeps it alive until the push even if mOrderGame is emptied.
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    mOrderPushPending = true;
    const std::shared_ptr<TH1OrderGame> game = mOrderGame;
    command->AddFinishCallback([this, game] {
        mOrderPushPending = false;
        if (mApp && game) mApp->PushScreen(game, false);
    });
}

void TLocationH::mStalProgressFun(int stage) {
    // The stalactites are numbered 1 to 3; a skip reports 0 as well, which hides none.
    if (stage >= 1 && stage <= 3) ShowImage(mH1.mScene.get(), Numbered("_root.Stal%d", stage), false);
    // Every report takes one off, whatever its stage number. From 3 the third report clears the
    // hall; a further one would give -1, which the test below also catches and
    // OnStalactitesCleared sets back to 0.
    --mStalactitesLeft;
    if (mStalactitesLeft <= 0) OnStalactitesCleared();
}

// Opens the way to H2 through the thick stalactites. It only sets fixed values, so a second run
// changes nothing more.
void TLocationH::OnStalactitesCleared() {
    mStalactitesLeft = 0;
    mStalactitesCleared = true;
    if (mThickStal) {
        mThickStal->SetHint("");
        mThickStal->SetContext("H1_GO_TO_H2");
    }
    // The hint was made with a count of 99999 and would otherwise still be offered after the step
    // is done.
    if (mThinStalHint) mThinStalHint->SetCount(0);
    mEnableImageA("_root.StarsOnStalactites", false);
    if (mArrowH2) mArrowH2->Enable(true);
    if (mThinStal) mThinStal->SetHint(mH1.mScene->GetVarString("PlayStalsHint2", ""));
}

// eUseRefused goes with a remark of this object's own, while eUseNone leaves the answer to the
// base.
eUseResult TLocationH::mThickStalactitesTest(ActiveObject&, boost::shared_ptr<Item>& item) {
    if (NameIs(item, "Machete")) {
        Say(mH1.mScene.get(), "ThickStalWarning1");
        return eUseRefused;
    }
    if (TypeIs(item, "Stone")) {
        Say(mH1.mScene.get(), "ThickStalWarning2");
        return eUseRefused;
    }
    return eUseNone;
}

void TLocationH::mH1ChestClick(ActiveObject&) {
    if (!mH1ChestOpened) PlaySoundByName("SND_COMMON_CHEST_TRY", 0, 1.0, false, 0, false);
}

eUseResult TLocationH::mChestH1Test(ActiveObject& object, boost::shared_ptr<Item>& item) {
    Scene* h1 = mH1.mScene.get();
    if (NameIs(item, "Machete")) {
        Say(h1, mH1ChestOpened ? "ChestOpeWarning" : "ChestCloWarning");
        return eUseRefused;
    }
    if (NameIs(item, "SmallKey")) {
        // This text is read from H2's scene although the chest stands in H1, so H2's scene must
        // exist by now.
        object.SetHint(mH2.mScene->GetVarString("EmptyChest", ""));
        mH1ChestOpened = true;
        ShowImage(h1, "_root.ChestOpened", true);
        // item is the caller's own pointer, so emptying it uses the key up. mSmallKey is a second
        // reference to the chapter's small key and has to go too, or it would keep the object
        // alive.
        item.reset();
        mSmallKey.reset();
        const TesmiVector2 at = object.GetTranslationAbsolute();
        // The key appears at the chest, with the coordinates cut to whole units: 312.7 becomes
        // 312.
        SpawnAndPickItemByName(kKey, float(int(at.x)), float(int(at.y)), false);
        PlaySoundByName("SND_COMMON_CHEST_OPEN_01", 0, 1.0, false, 0, false);
        return eUseDone;
    }
    if (NameIs(item, "Key")) {
        PlaySoundByName("SND_COMMON_WRONG_KEY", 0, 1.0, false, 0, false);
        Say(h1, mH1ChestOpened ? "WrongKey2" : "WrongKey");
        return eUseRefused;
    }
    return eUseNone;
}

// Every item falls through to the base's default answer.
eUseResult TLocationH::mRelicsTestFunc(ActiveObject&, boost::shared_ptr<Item>&) { return eUseNone; }

eUseResult TLocationH::mReliefTest(ActiveObject&, boost::shared_ptr<Item>& item) {
    if (NameIs(item, "Machete") || TypeIs(item, "Stone")) {
        Say(mH1.mScene.get(), "ReliefWarning1");
        return eUseRefused;
    }
    return eUseNone;
}

void TLocationH::mH1Observation1(ActiveObject& object) {
    // Cleared first, so the observation can be found only once.
    object.mClickHandler.clear();
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, "H1", "H_Observation1", "H_NOTE_OBS_1",
                     mScene ? mScene->GetVarString("Observation1", "") : std::string(), 0.2f);
}

// The four handlers differ only in the pedestal number, which picks the image to show; the shared
// work is in TestPedestalUse.
eUseResult TLocationH::mPedestalTst1(ActiveObject& object, boost::shared_ptr<Item>& item) {
    return TestPedestalUse(object, item, 1);
}
eUseResult TLocationH::mPedestalTst2(ActiveObject& object, boost::shared_ptr<Item>& item) {
    return TestPedestalUse(object, item, 2);
}
eUseResult TLocationH::mPedestalTst3(ActiveObject& object, boost::shared_ptr<Item>& item) {
    return TestPedestalUse(object, item, 3);
}
eUseResult TLocationH::mPedestalTst4(ActiveObject& object, boost::shared_ptr<Item>& item) {
    return TestPedestalUse(object, item, 4);
}

eUseResult TLocationH::TestPedestalUse(ActiveObject& object, boost::shared_ptr<Item>& item, int pedestal) {
    Scene* h1 = mH1.mScene.get();
    // The test is by type, so any figure fits any pedestal.
    if (TypeIs(item, "Statute")) {
        // A filled pedestal takes no second figure, which would raise the count again.
        object.mUseHandler.clear();
        ShowImage(h1, Numbered("_root.Pedestal%dImg", pedestal), true);
        // The count starts at 1, so three placed figures take it to 2, 3 and 4, and the third
        // opens the corridor.
        if (++mFiguresPlaced >= 4) OpenCorridor();
        item.reset();
        PlaySoundByName("SND_MH_FIGURE_INSERT", 0, 1.0, false, 0, false);
        object.SetHint(h1->GetVarString("PedestalOk", ""));
        object.SetContext(kFigureOnPedestalContext);
        return eUseDone;
    }
    if (TypeIs(item, "Stone")) {
        Say(h1, "PedestalWarning1");
        return eUseRefused;
    }
    if (TypeIs(item, "Machete")) {
        Say(h1, "PedestalWarning2");
        return eUseRefused;
    }
    return eUseNone;
}

void TLocationH::OpenCorridor() {
    if (mCorridorOpen) return;
    ShowMajorHintScreen(mCriticalScene);
    if (const boost::shared_ptr<Clip> doors = mH1.mScene->FindClip("_root.Doors")) {
        // Negative y is upwards: at 65 units a second for 3 s the doors rise 195 units.
        MoveTransform(doors->GetTransform(), 0, -65, 3.0f, 0, true);
        PlaySoundByName("SOUND_GATE_MOVE", 0, 1.0, true, 3.0f, false);
    }
    if (mCorridorPointer) mCorridorPointer->mMinigamePointerEnable(true);
    mCorridorOpen = true;
}

// A click does nothing while the corridor is shut, starts the trap game once it is open, and leads
// straight to H3 after the game is won.
void TLocationH::mCheesTrigger(ActiveObject& object) {
    if (!mCorridorOpen) return;
    if (mTrapWon) {
        GoToSubScene(&mH3);
        return;
    }
    // A second click within the transition pushes nothing more.
    if (mTrapPushPending) return;
    // The doors may still be moving when the player clicks, and their sound should not run on into
    // the game.
    StopSoundByName("SOUND_GATE_MOVE", false);
    FadeOutAllSounds(true);
    if (!mTrapGame) {
        mTrapGame = std::make_shared<TrapMiniGame>(mApp, kTrapLevel);
        mTrapGame->SetWinCallback(nsFunctionInfo::Bind(&TLocationH::mCheesWin, this));
        mTrapGame->SetExitCallback(nsFunctionInfo::Bind(&TLocationH::mHReturnFromMinigame, this));
    }
    object.SetHint("");
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    mTrapPushPending = true;
    const std::shared_ptr<TrapMiniGame> game = mTrapGame;
    command->AddFinishCallback([this, game] {
        mTrapPushPending = false;
        if (mApp && game) mApp->PushScreen(game, false);
    });
}

void TLocationH::mCheesWin() {
    // A repeated win must not make a second arrow.
    if (mTrapWon) return;
    if (mCorridor) mCorridor->SetHint("");
    mTrapWon = true;
    Say(mH1.mScene.get(), "CheesWin");
    if (mCorridorPointer) mCorridorPointer->mMinigamePointerEnable(false);
    // The pointer stands in H1, over the corridor, whichever hall is current.
    sSubGame* current = mCurrentSubGame;
    // The arrow is created in the current sub-location, so H1 is made current just for that call
    // and the former one is put back afterwards.
    if (current != &mH1) SetCurrentSubGame(&mH1);
    mArrowH3 = CreateChangeLocationPtr("ArrowH3", "Arrow", "SND_COMMON_LOCATION_PTR", mCorridor, false);
    if (current != &mH1) SetCurrentSubGame(current);
    if (mArrowH3) mArrowH3->Enable(true);
    // The game still runs its leave: it goes with the stack, not here.
    mTrapGame.reset();
}

void TLocationH::mHReturnFromMinigame() {
    // The inventory goes off at once and comes back through the callback handed to ChangeMode, not
    // directly from here.
    if (mInventory) mInventory->mSetActive(false);
    if (!mHud) return;
    mHud->SetMode(2);
    mHud->ChangeMode(0, nsFunctionInfo::Bind(&Inventory::mSetActive, mInventory, true));
}

}  // namespace Tesmi
