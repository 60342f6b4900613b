// The handlers of K2 and K3: the essences burnt on the K2 altar and their
// shots, the wheels minigame of the K3 altar that turns the stone heads, the
// explosion that brings the bridge down, the capture and the hand-over to
// chapter L, the balloons, the observations, the machete warnings and the
// timed lava blows and kidnapper's hand.
#include "chapters/LocationK/TLocationK.h"

#include <string>

#include <boost/make_shared.hpp>

#include "animation/CirclePath.h"
#include "animation/PathWalker.h"
#include "animation/cBezierPath.h"
#include "animation/flarnParticleSystem.h"
#include "chapters/ChapterHandOver.h"
#include "core/Random.h"
#include "core/TesmiAppBase.h"
#include "game/ChangeLocationPtr.h"
#include "shell/GameApp.h"
#include "game/Item.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "minigames/Wheels/TMinigameWheels2D.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"

namespace Tesmi {

namespace {

// Runs the end of the chapter as chains of delayed callbacks that turn on one switch,
// mHeadsRotated. Winning the wheels opened from the K3 altar turns the heads and sets it, and from
// then on fire on the K2 altar hits instead of missing. A hit goes from mK2Altar through
// mK2LaunchParticles to mK2Explosion, whose timed steps end in mK2FinishScene and the next
// chapter. A miss or another essence ends in effects, a balloon and a text, with the essence
// spent. Bridge and target are changed in both scenes together, so the two rooms agree. The lava
// and hand timers run beside this and rebook themselves.
void SetHintCount(const TakeUseGamesBase::HintPtr& hint, int count) {
    if (hint) hint->SetCount(count);
}

// Water, earth, air: the sound each plays (earth and air play the other's).
const char* const kEffectSounds[3] = {"SND_MK_WATER_BLOW", "SND_MK_AIR_BLOW", "SND_MK_EARTH_BLOW"};

const char* const kNextLocation = "TLocationL";

}  // namespace

// --- The K2 altar ---

void TLocationK::ShowTextLaterUnsaved(const std::string& text) {
    // The text is captured by value because the lambda runs kTextDelay later, when the caller's
    // string may be gone. Being a lambda and not a bound member, it has no entry among the
    // registered callbacks.
    RunLaterUnsaved([this, text] { ShowDescriptionText(text, 0.2f); }, kTextDelay);
}

// Hands over the held item by reference, so the reset inside mK2Altar empties the hand itself.
// With nothing held, mK2Altar refuses at its first check.
void TLocationK::mmK2AltarClick(ActiveObject&) { mK2Altar(mHeldItem); }

eUseResult TLocationK::mK2AltarUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    // The type covers all four essences; mK2Altar then tells them apart by name. Everything else,
    // an empty item included, goes to RefuseMachete.
    if (item && item->GetType() == "Essence") return mK2Altar(item);
    return RefuseMachete(item, "MacheteAltarWarning");
}

// Gives eUseDone only for fire after the heads have turned. The other essences and a fire miss
// give eUseRefused although the item has been reset, so the result does not tell whether the
// essence was spent.
eUseResult TLocationK::mK2Altar(boost::shared_ptr<Item>& item) {
    if (!item) return eUseRefused;
    const std::string name = item->GetName();
    // Essence and particle share the element's name: i = 1 gives WaterEssence and
    // _root.WaterParticle. The particle set going here is paused again by mK2ClearEssence, called
    // with the same index after kEssenceClearDelay.
    for (int i = 0; i < 4; ++i) {
        if (name != std::string(kElements[i]) + "Essence") continue;
        mPauseParticleA(std::string("_root.") + kElements[i] + "Particle", false);
        AddTimedCommand(nsFunctionInfo::Bind(&TLocationK::mK2ClearEssence, this, i), 0, kEssenceClearDelay);
    }
    if (name == "FireEssence") {
        // On a hit both the way back and its arrow go off, so the player cannot walk to K1 while
        // the shot and the explosion run on towards the hand-over.
        if (mHeadsRotated) {
            if (mK2GotoK1) mK2GotoK1->mSetActive(false);
            if (mK2LocationPointer) mK2LocationPointer->Enable(false);
        } else {
            mShowBaloonK2(1, true);
            ShowTextLaterUnsaved("K2_FIRE_ON_ALTAR");
        }
        const bool hit = mHeadsRotated;
        mK2LaunchParticles(hit);
        item.reset();
        return hit ? eUseDone : eUseRefused;
    }
    if (name == "WaterEssence")
        mK2LaunchParticles2(0);
    else if (name == "EarthEssence")
        mK2LaunchParticles2(1);
    else if (name == "AirEssence")
        mK2LaunchParticles2(2);
    // A burnt water, earth or air essence has to be fetched again, so the hint for taking one in
    // K1 gets one more use.
    SetHintCount(mEssenceHint, 1);
    item.reset();
    return eUseRefused;
}

void TLocationK::mK2ClearEssence(int element) {
    // The range check guards only the array access; the carried flag below is cleared even for an
    // index out of range.
    if (element >= 0 && element < 4)
        mPauseParticleB(std::string("_root.") + kElements[element] + "Particle", mSubGameK2.mScene, true);
    mEssenceCarried = false;
}

void TLocationK::mK2ClearEssences() {
    for (int i = 0; i < 4; ++i) mK2ClearEssence(i);
}

// --- The shots ---

std::string TLocationK::EffectName(int k) const {
    // Before the heads turn, k = 0 gives _root.EffectUp1; afterwards it gives _root.Effect1.
    return std::string("_root.Effect") + (mHeadsRotated ? "" : "Up") + std::to_string(k + 1);
}

void TLocationK::PauseEffects(const boost::shared_ptr<Scene>& scene) {
    // Pauses all six clips of both sets, so an effect started before the heads turned is stopped
    // as well.
    for (const char* kind : {"_root.Effect", "_root.EffectUp"})
        for (int n = 1; n <= 3; ++n) mPauseParticleB(kind + std::to_string(n), scene, true);
}

// Both shots start together, but only the second one's walker carries a finish callback. The end
// of its path therefore brings on the explosion after a hit, or the pausing of both shots after a
// miss.
void TLocationK::mK2LaunchParticles(bool hit) {
    mPauseParticleA("_root.Projectile1", false);
    mPauseParticleA("_root.Projectile2", false);
    PauseEffects(mCurrentSubGame ? mCurrentSubGame->mScene : boost::shared_ptr<Scene>());
    // Both rooms' targets go off at launch, not on impact. IsShotHit reads the K2 target's state
    // as the mark of a hit, and the targets are part of the saved state.
    if (hit)
        for (const auto& target : mTargets)
            if (target) target->mSetActive(false);
    const boost::shared_ptr<Scene>& k2 = mSubGameK2.mScene;
    const boost::shared_ptr<Clip> shots[2] = {k2 ? k2->FindClip("_root.Projectile1") : nullptr,
                                              k2 ? k2->FindClip("_root.Projectile2") : nullptr};
    if (!shots[0] || !shots[1]) {
        // Without both shots nothing flies: a hit goes on to the explosion
        // at once (else the chapter could never end), a miss stops here.
        if (hit) mK2Explosion();
        return;
    }
    // An earlier miss leaves the clips where their paths ended, so both return to the places
    // recorded in set-up. This has to come before the Bezier offset, which is taken from the first
    // shot's position.
    for (std::size_t n = 0; n < 2; ++n) shots[n]->SetTranslationV(mProjectileStart[n]);
    PlaySoundByName("SND_MK_FIRE_BLOW", 0, 1.0, false, 0, false);
    const auto first = boost::make_shared<PathWalker>(shots[0]);
    const auto second = boost::make_shared<PathWalker>(shots[1]);
    if (hit) {
        first->AddCirclePath(CirclePath::CirclePathFromAngles(450, -45, 60, -500));
        second->AddCirclePath(CirclePath::CirclePathFromAngles(350, -135, 44, 300));
    } else {
        const boost::shared_ptr<cBezierPath> bezier = FindSceneObject<cBezierPath>(k2, "_root.Bezier1");
        if (bezier) {
            bezier->mDuration = 1.0f;
            const TesmiVector2 at = shots[0]->GetTranslation();
            // The offset is the negated start, so a shot standing at (100, 40) gives (-100, -40).
            // Duration and offset are set before ClonePath so that the walker's copy has them.
            bezier->mOffset = TesmiVector2(-at.x, -at.y);
            first->AddPath(boost::shared_ptr<Path>(bezier->ClonePath()));
        } else {
            first->AddCirclePath(CirclePath::CirclePathFromAngles(450, -110, 50, -500));
        }
        second->AddCirclePath(CirclePath::CirclePathFromAngles(550, -40, 26, 300));
        PlaySoundLaterUnsaved("SND_MK_FIRE_TO_LAVA", 1.0f);
    }
    StartPathWalker(first, &mCommandManager, 0);
    if (const boost::shared_ptr<TCommand> command = StartPathWalker(second, &mCommandManager, 0)) {
        // The flight bears the same name as the wait in mK2Explosion, so IsCapturePending holds
        // during the flight and again until the hand-over.
        if (hit) command->SetName(kCaptureCommand);
        command->AddFinishCallback(hit ? nsFunctionInfo::Bind(&TLocationK::mK2Explosion, this)
                                       : nsFunctionInfo::Bind(&TLocationK::mK2PauseParticles, this));
    }
}

void TLocationK::mK2LaunchParticles2(int k) {
    // The index follows kEffectSounds, with 0 for water, 1 for earth and 2 for air. It is not the
    // index of kElements, where water is 1 and earth is 3.
    if (k < 0 || k > 2) return;
    PauseEffects(mSubGameK2.mScene);
    PlaySoundByName(kEffectSounds[k], 0, 1.0, false, 0, false);
    mPauseParticleB(EffectName(k), mSubGameK2.mScene, false);
    CallLater(nsFunctionInfo::Bind(&TLocationK::mK2StopParticles2, this, k), kTextDelay);
    mShowBaloonK2(1, true);
    const std::string text =
        mSubGameK2.mScene ? mSubGameK2.mScene->GetVarString("NothingHappened", "") : std::string();
    ShowTextLaterUnsaved(text);
}

void TLocationK::mK2StopParticles2(int k) {
    if (k < 0 || k > 2) return;
    mPauseParticleB(EffectName(k), mSubGameK2.mScene, true);
}

void TLocationK::mK2PauseParticles() {
    mPauseParticleB("_root.Projectile1", mSubGameK2.mScene, true);
    mPauseParticleB("_root.Projectile2", mSubGameK2.mScene, true);
}

// --- The explosion, the capture and the hand-over ---

void TLocationK::mK2Explosion() {
    const boost::shared_ptr<Scene>& k2 = mSubGameK2.mScene;
    // After a hit the second walker's callback leads here and not to mK2PauseParticles, so the
    // shots have to be stopped by this call.
    mK2PauseParticles();
    mPauseParticleB("_root.Explosion", k2, false);
    for (const boost::shared_ptr<Scene>& scene : {k2, mSubGameK3.mScene}) {
        mEnableImageB("_root.Target", scene, false);
        mEnableImageB("_root.TargetAnim", scene, true);
        if (const auto anim = FindSceneObject<TImageExRenderable>(scene, "_root.TargetAnim")) anim->Rewind();
    }
    mPauseParticleB("_root.SnakeFire", k2, false);
    // The speeds are distance over time: -40 / 0.8 = -50 and 400 / 0.8 = 500 per second. Over 0.8
    // seconds this moves the fire by (-40, 400), ending just when mK2ExplosionActions1 pauses it.
    if (k2 && k2->FindClip("_root.SnakeFire"))
        MoveTransform(k2->GetTransform("_root.SnakeFire"), -40.0f / 0.8f, 400.0f / 0.8f, 0.8f, 0, true);
    // Counted from the explosion, the bridge sounds at 0.1 seconds, its fader starts at 0.8, the
    // target falls with a splash at 1.0, the second balloon shows at 1.5, the capture sounds at
    // 2.0 and the hand-over follows at kCaptureTime.
    CallLater(nsFunctionInfo::Bind(&TLocationK::mK2ExplosionActions1, this), 0.8f);
    CallLater(nsFunctionInfo::Bind(&TLocationK::mK2ExplosionActions2, this), 1.0f);
    PlaySoundLaterUnsaved("SND_MK_BRIDGE_CRUSH", 0.1f);
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationK::mShowBaloonK2, this, 2, true), 0, 1.5f);
    PlaySoundLaterUnsaved("SND_MK_CAPTURED", 2.0f);
    if (const boost::shared_ptr<TCommand> wait =
            AddTimedCommand(nsFunctionInfo::Bind(&TLocationK::mK2FinishScene, this), 0, kCaptureTime))
        wait->SetName(kCaptureCommand);
}

void TLocationK::mK2ExplosionActions1() {
    mPauseParticleB("_root.SnakeFire", mSubGameK2.mScene, true);
    for (const boost::shared_ptr<Scene>& scene : {mSubGameK2.mScene, mSubGameK3.mScene})
        mStartFaderB("_root.Bridge", scene, 0.0f, false);
}

void TLocationK::mK2ExplosionActions2() {
    for (const boost::shared_ptr<Scene>& scene : {mSubGameK2.mScene, mSubGameK3.mScene}) {
        mEnableImageB("_root.TargetAnim", scene, false);
        mEnableImageB("_root.TargetDown", scene, true);
        mStartFaderB("_root.TargetDown", scene, 0.0f, false);
        mPauseParticleB("_root.Splash", scene, false);
    }
}

void TLocationK::mK2FinishScene() {
    // One hand-over per screen, whatever starts it.
    if (mHandOverStarted) return;
    // The early returns leave mHandOverStarted false, so a later call can try again. The flag is
    // set only once the command that carries the hand-over exists.
    if (!HandOverCanStart(mApp, kClassName, kNextLocation)) return;
    const std::shared_ptr<Widget> next = MakeHandOverLocation(mApp, kClassName, kNextLocation);
    if (!next) return;
    // The command has no work of its own. It waits out the time returned by BeginTransition, and
    // the real steps hang on it as finish callbacks.
    boost::shared_ptr<TCommand> command = RunLaterUnsaved(TCommand::Callback(), BeginTransition());
    if (!command) return;
    mHandOverStarted = true;
    auto* app = dynamic_cast<GameApp*>(mApp);
    // Requests made later run first: chapter L is pushed before this screen goes.
    command->AddFinishCallback([this, app] {
        if (app) app->RemoveScreenLater(app->FindScreen(this));
    });
    // The lambda shares ownership of the new location, which keeps it alive from here until it is
    // pushed.
    command->AddFinishCallback([app, next] {
        if (app) app->PushScreenLater(next);
    });
    command->AddFinishCallback([this] { StatsGameFinished(true); });
}

bool TLocationK::IsShotHit() const {
    return mHeadsRotated && mTargets[0] && !mTargets[0]->mActive;
}

bool TLocationK::IsCapturePending() const {
    // A command still in the list may already have finished, so the name alone is not enough.
    for (const auto& command : mCommandManager.GetCommands())
        if (command && command->GetName() == kCaptureCommand && !command->IsFinished()) return true;
    return false;
}

// --- The K3 altar and the wheels ---

void TLocationK::mK3AltarClick(ActiveObject&) {
    if (!mHeadsRotated) mK3LaunchWheelsgame();
}

void TLocationK::mK3LaunchWheelsgame() {
    // Made at the first click and kept, so opening the altar again shows the same game object with
    // the callbacks set here.
    if (!mWheelsGame) {
        mWheelsGame = std::make_shared<TMinigameWheels2D>(mApp, "K");
        mWheelsGame->SetWinCallback(nsFunctionInfo::Bind(&TLocationK::mK3WheelsGameWon, this));
        mWheelsGame->SetExitCallback(nsFunctionInfo::Bind(&TLocationK::mK3WheelsGameExit, this, nsFunctionInfo::_1));
        mWheelsGame->SetOnClose(nsFunctionInfo::Bind(&TLocationK::mKReturnFromMinigame, this));
    }
    PushAfterTransition(mWheelsGame);
}

void TLocationK::mK3WheelsGameExit(int solved) {
    // The eyes add up: solved = 3 starts the faders of 4, 3 and 2, solved = 2 those of 3 and 2,
    // and solved = 1 only that of 2. Values outside 1 to 3 change nothing.
    if (solved == 3) mStartFaderA("_root.CatEyes4", 0.0f, false);
    if (solved >= 2 && solved <= 3) mStartFaderA("_root.CatEyes3", 0.0f, false);
    if (solved >= 1 && solved <= 3) mStartFaderA("_root.CatEyes2", 0.0f, false);
}

void TLocationK::mK3WheelsGameWon() {
    for (const char* eyes : {"_root.CatEyes2", "_root.CatEyes3", "_root.CatEyes4"}) mStartFaderA(eyes, 0.0f, false);
    mKRotateHeads();
    // This hint is made with 9999 uses, so opening the altar repeatedly does not use it up; the
    // win brings it to zero.
    SetHintCount(mK3AltarHint, 0);
    if (mK3MinigamePointer) mK3MinigamePointer->mMinigamePointerEnable(false);
    mWheelsWon = true;
    // With an essence already carried, the hint to fetch one from K1 is not needed.
    if (mEssenceCarried) SetHintCount(mEssenceHint, 0);
}

void TLocationK::mKRotateHeads() {
    const boost::shared_ptr<Scene>& k2 = mSubGameK2.mScene;
    const boost::shared_ptr<Scene>& k3 = mSubGameK3.mScene;
    // The K2 scene supplies the angle for both rooms, or 30 without one. Dividing it by
    // kHeadTurnTime gives the speed, so the whole turn stays r whatever the time; the K3 head
    // turns by -r.
    const float r = k2 ? k2->GetVarFloat("Rotation", 30.0f) : 30.0f;
    mStartFaderB("_root.HeadR1", k2, 0.0f, false);
    mStartFaderB("_root.HeadR2", k2, 0.0f, false);
    if (k2 && k2->FindClip("_root.HeadL1"))
        RotateTransform(k2->GetTransform("_root.HeadL1"), r / kHeadTurnTime, kHeadTurnTime, 0, true);
    mStartFaderB("_root.HeadL1", k3, 0.0f, false);
    mStartFaderB("_root.HeadL2", k3, 0.0f, false);
    if (k3 && k3->FindClip("_root.HeadR1"))
        RotateTransform(k3->GetTransform("_root.HeadR1"), -r / kHeadTurnTime, kHeadTurnTime, 0, true);
    // Hovered, the big heads read as turned, as their pictures show.
    for (const sSubGame* sub : {&mSubGameK2, &mSubGameK3})
        for (const boost::shared_ptr<ActiveObject>& object : sub->mObjects) {
            // The room prefix is cut off, so K3BigHead2 is compared as BigHead2. The length check
            // also keeps substr from throwing on an empty name.
            const std::string name = object ? object->GetName() : std::string();
            if (name.size() > 2 && (name.substr(2) == "BigHead" || name.substr(2) == "BigHead2"))
                object->SetContext(kTurnedHeadContext);
        }
    PlaySoundByName("SND_MK_STATUTE_MOVE", 0, 1.0, false, 0, false);
    // From here mK2Altar treats fire as a hit, EffectName picks the other set of clips and a click
    // on the K3 altar no longer opens the wheels.
    mHeadsRotated = true;
    mShowBaloonK3(true);
}

// --- The balloons ---

void TLocationK::mShowBaloonK2(int n, bool show) {
    mEnableImageB("_root.Baloon" + std::to_string(n), mSubGameK2.mScene, show);
    // Only showing books another call, and that call passes false, so the chain ends with the
    // hiding.
    if (show) AddTimedCommand(nsFunctionInfo::Bind(&TLocationK::mShowBaloonK2, this, n, false), 0, kBalloonTime);
}

void TLocationK::mShowBaloonK3(bool show) {
    mEnableImageB("_root.Baloon", mSubGameK3.mScene, show);
    if (show) {
        mPauseParticleB("_root.HeadParticle", mSubGameK3.mScene, false);
        AddTimedCommand(nsFunctionInfo::Bind(&TLocationK::mShowBaloonK3, this, false), 0, kBalloonTime);
    } else if (const auto controller = FindSceneObject<TParticleControler>(mScene, "_root.HeadParticle")) {
        if (controller->GetSystem()) controller->GetSystem()->Stop(false);
    }
}

// --- The observations ---

void TLocationK::ObserveK2(ActiveObject& object, const char* variable) {
    // The text is read from the K2 scene even when the object stands in K3, since both rooms bind
    // the same handlers.
    const std::string text =
        mSubGameK2.mScene ? mSubGameK2.mScene->GetVarString(variable, "") : std::string();
    // Targets and heads share one flag. The first click on either reveals the note; later clicks
    // only show the text of the object clicked.
    if (mK2ObservationSeen) {
        ShowDescriptionText(text, 0.2f);
        return;
    }
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, "K2", "K2_NOTE_OBS_1", "K2_NOTE_OBS_1", text, 0.2f);
    mK2ObservationSeen = true;
}

void TLocationK::mK23TargetClick(ActiveObject& object) { ObserveK2(object, "Observation2"); }

void TLocationK::mK23HeadDecoClick(ActiveObject& object) { ObserveK2(object, "Observation1"); }

void TLocationK::mK23GateClick(ActiveObject& object) {
    // The gates of both rooms share this flag too, but once the note is revealed further clicks
    // show nothing.
    if (mK2GateObserved) return;
    const TesmiVector2 at = object.GetTranslationAbsolute();
    RevealObservable(at.x, at.y, "K2", "K2_OmbrakelGates", "K2_NOTE_OBS_GATE", "K2_GATE_HINT1", 0.2f);
    mK2GateObserved = true;
}

// --- The machete warnings ---

eUseResult TLocationK::mK3AltarUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return RefuseMachete(item, "MacheteAltarWarning");
}

eUseResult TLocationK::mK23TargetUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return RefuseMachete(item, "MacheteTargetWarning");
}

eUseResult TLocationK::mK23BigHeadUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return RefuseMachete(item, "MacheteBigheadWarning");
}

eUseResult TLocationK::mK23HeadDecoUse(ActiveObject&, boost::shared_ptr<Item>& item) {
    return RefuseMachete(item, "MacheteHeadsWarning");
}

// --- The timed scenery ---

bool TLocationK::InLavaChamber() const {
    return mCurrentSubGame == &mSubGameK2 || mCurrentSubGame == &mSubGameK3;
}

void TLocationK::mShowLavaBlow(float delay) {
    // Outside K2 and K3 the given delay is dropped and the check repeats every kSceneryWait with
    // 0. The first blow then comes at the first check after the player enters, with no further
    // delay.
    if (!InLavaChamber()) {
        CallLater(nsFunctionInfo::Bind(&TLocationK::mShowLavaBlow, this, 0.0f), kSceneryWait);
        return;
    }
    // Waiting means booking a call with 0, which checks the room again before anything fires.
    if (delay > 0) {
        CallLater(nsFunctionInfo::Bind(&TLocationK::mShowLavaBlow, this, 0.0f), delay);
        return;
    }
    // One of four blows is picked at random. The next try follows 3 to 10 seconds later, or after
    // 1 second if the clip was not found. Each pass books one successor, so a second outside start
    // would run a second chain.
    const bool found = mFireParticle("_root.lavaBlow_" + std::to_string(Rand() % 4 + 1));
    mShowLavaBlow(found ? RandFloat(7.0f) + 3.0f : 1.0f);
}

void TLocationK::mMoveKidnapperHand(float delay) {
    if (!InLavaChamber()) {
        CallLater(nsFunctionInfo::Bind(&TLocationK::mMoveKidnapperHand, this, 0.0f), kSceneryWait);
        return;
    }
    if (delay > 0) {
        CallLater(nsFunctionInfo::Bind(&TLocationK::mMoveKidnapperHand, this, 0.0f), delay);
        return;
    }
    if (mScene && mScene->FindClip("_root.KidnapperHand")) {
        const boost::shared_ptr<TTransform> hand = mScene->GetTransform("_root.KidnapperHand");
        // The hand turns 90 over half a second, at 180 per second, and the second command, delayed
        // by that half second, turns it back to where it was.
        RotateTransform(hand, 90.0f / 0.5f, 0.5f, 0, true);
        RotateTransform(hand, -90.0f / 0.5f, 0.5f, 0.5f, true);
    }
    // At least 4 seconds pass before the next swing, longer than the one second a swing takes, so
    // turns do not overlap and the angle does not drift. The timer goes on even if this scene has
    // no such clip.
    mMoveKidnapperHand(RandFloat(4.0f) + 4.0f);
}

}  // namespace Tesmi
