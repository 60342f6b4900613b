// The wheels screen's set-up: the scene and its values, the variant of the
// letter, the wheel objects, the fast-forward to the stored stage, the HUD's
// panel and the tutorial.
#include "minigames/Wheels/TMinigameWheels2D.h"

#include <boost/lexical_cast.hpp>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/TesmiAppBase.h"
#include "game/Inventory.h"
#include "minigames/rules/WheelsRules.h"
#include "scene/ActiveObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "shell/TMenuIntereface.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

constexpr int kFireCount = 12;
constexpr int kLavaBlows = 4;
// The first blow waits only for the random part of the delay. Later ones add kLavaBlowMin, so a
// blow does not repeat at once when the random part is near zero.
constexpr float kLavaBlowSpread = 3.0f;
constexpr float kLavaBlowMin = 1.0f;
constexpr float kPlaceObjectsDelay = 0.002f;
constexpr float kTutorialTextX = 512;
constexpr float kTutorialTextY = 365;

// The whole text must parse as T. If it does not, the failure is logged, out keeps its earlier
// value and the result is false.
template <class T>
bool ReadValue(const Scene& scene, const char* name, T& out)
{
    const std::string text = scene.GetVarString(name, "");
    try {
        out = boost::lexical_cast<T>(text);
        return true;
    } catch (const boost::bad_lexical_cast& e) {
        WriteLogLine(kLogWarning, (std::string("wheels: the scene value ") + name + " \"" + text + "\": " + e.what())
                                      .c_str());
        return false;
    }
}

}  // namespace

bool TMinigameWheels2D::ReadSceneValues()
{
    if (!mScene)
        return false;
    bool ok = ReadValue(*mScene, "MaxWheels", mMaxWheels);
    // The read stands before "&& ok" so that it runs even after a failure. One start of the scene
    // then logs every bad value, not just the first.
    ok = ReadValue(*mScene, "WheelsRotationTime", mWheelsRotationTime) && ok;
    ok = ReadValue(*mScene, "NextStageTime", mNextStageTime) && ok;
    ok = ReadValue(*mScene, "Complexity", mComplexity) && ok;
    ok = ReadValue(*mScene, "ResetTime", mResetTime) && ok;
    // Fewer positions than the first stage's wheels, or a scramble that never
    // turns a wheel, would leave no game to play.
    mMaxWheels = Wheels::EffectiveMaxWheels(mMaxWheels);
    mComplexity = Wheels::EffectiveComplexity(mComplexity);
    return ok;
}

// Loads the scene, starts at the first stage, replays the solved ones and then scrambles the
// current one. If the scene or its values cannot be read it leaves early, before mSetUp is set,
// and UseHint gives no hint without that flag.
void TMinigameWheels2D::SetUpScene()
{
    mReset();
    mScene->SetOwner(this);
    if (mApp)
        mApp->LoadTextTable(kTextTable, false);
    if (!mScene->Load(kSceneFile)) {
        WriteLogLine(kLogWarning, (std::string("wheels: cannot read ") + kSceneFile + ": " + mScene->GetLastError())
                                      .c_str());
        Leave();
        return;
    }
    if (mHud)
        mScene->ReplaceClipWithContent("_root.Menu", mHud, "Menu", false);
    if (mInventory)
        mScene->ReplaceClipWithContent("_root.Inventory", mInventory, "Inventory", true);
    mScene->ReplaceClipWithContent("_root.Items", mSubGame.mContainer, "Items", false);
    SetCurrentSubGame(&mSubGame);
    if (!ReadSceneValues()) {
        Leave();
        return;
    }
    mWheelCount = Wheels::kFirstWheels;
    mTargetIndex = Wheels::kFirstTarget;
    UpdateTargetColour();
    // Clamped once mMaxWheels is known, as it decides how many stages are replayed below.
    mStoredWheelCount = Wheels::ClampStoredCount(mStoredWheelCount, mMaxWheels);
    SetUpVariant();
    // Needs mMaxWheels and the first stage's mWheelCount. It also sizes mPositions, which the
    // scramble and the turns below work on.
    MakeWheelObjects();
    mResetButton = CreateActiveObjectFromScene("_root.Table", "ResetButton", "ResetButtonDef");
    if (mResetButton)
        mResetButton->mClickHandler = nsFunctionInfo::Bind(&TMinigameWheels2D::OnResetClick, this,
                                                           nsFunctionInfo::_1);
    // Each quick stage moves the stored count on with the wheels: count first.
    const int solvedStages = mStoredWheelCount - Wheels::kFirstWheels;
    // Each pass moves the target, adds a wheel and places the arms at once. With a first stage of
    // 3 wheels and a stored count of 5 it would run twice.
    for (int stage = 0; stage < solvedStages; ++stage)
        StageCompleted(true, true);
    // The quick stages move the arms but not the click objects, so this one call puts them over
    // their wheels.
    AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::PlaceWheelObjects, this), 0, kPlaceObjectsDelay);
    BuildLinks();
    Scramble(mComplexity);
    PlayTurnSounds("SOUND_WHEELS_ROTATE_LOOP", "SOUND_WHEELS_ROTATE_END", mWheelsRotationTime);
    TurnWheelsToPositions(mWheelsRotationTime);
    UpdateGoodGlows(false);
    StatsLevelStart();
    if (mHud) {
        // Mode 2, the countdown panel with the end button, needs skip mode.
        mHud->SetSkipModeAllowed(true);
        mHud->SetMode(0);
        // OnPanelReady starts the countdown only if the tutorial is already done. Otherwise the
        // tutorial's last step calls it again.
        mHud->ChangeMode(2, nsFunctionInfo::Bind(&TMinigameWheels2D::OnPanelReady, this));
        mHud->ShowSkipText(false);
    }
    CompleteSetUp(false);
    FadeIn();
    // The two calls below exist only on the widget type. A null mHud or another HUD type gives
    // null here and is skipped.
    if (auto* hud = dynamic_cast<TMenuWidget*>(mHud.get())) {
        hud->ShowMinigameExitButton(true);
        hud->TryLoadQuestionHints(kQuestionHints, false, 0);
    }
    // The flag keeps the sound from playing again if the set-up runs more than once.
    if (!mStartSoundPlayed) {
        PlaySoundByName("SND_COMMON_MG_START", 0, 1.0, false, -1, false);
        mStartSoundPlayed = true;
    }
    mSetUp = true;
    ShowTutorial(0);
}

// Switches off the parts of the scene that belong to the other variant. Any other letter leaves
// the scene as loaded.
void TMinigameWheels2D::SetUpVariant()
{
    if (mLocationLetter == "D") {
        mEnableImageA("_root.background2", false);
        mEnableImageA("_root.lava.img", false);
        mPauseParticleA("_root.lava.LavaFire_1", true);
        mPauseParticleA("_root.lava.LavaFire_2", true);
    } else if (mLocationLetter == "K") {
        mEnableImageA("_root.background1", false);
        for (int fire = 1; fire <= kFireCount; ++fire)
            mPauseParticleA("_root.Fire_" + std::to_string(fire), true);
        for (int blow = 1; blow <= kLavaBlows; ++blow)
            AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::LavaBlow, this, blow), 0,
                            RandFloat(kLavaBlowSpread));
    }
}

// Makes objects for all arms up to the maximum, not only those of the first stage, so later stages
// just enable them.
void TMinigameWheels2D::MakeWheelObjects()
{
    mWheelObjects.clear();
    mPositions.clear();
    for (int arm = 1; arm <= mMaxWheels; ++arm) {
        const std::string parent = ArmPath(arm);
        const boost::shared_ptr<ActiveObject> wheel =
            CreateActiveObjectFromScene(parent.c_str(), "Wheel", "WheelButtonDef");
        if (wheel) {
            wheel->mClickHandler = nsFunctionInfo::Bind(&TMinigameWheels2D::OnWheelClick, this, nsFunctionInfo::_1);
            wheel->mRightClickHandler =
                nsFunctionInfo::Bind(&TMinigameWheels2D::OnWheelRightClick, this, nsFunctionInfo::_1);
            // Enter and leave get the one-based arm number bound in, while the click handlers work
            // out the wheel from the object's parent path.
            wheel->mEnterHandler = nsFunctionInfo::Bind(&TMinigameWheels2D::OnWheelEnter, this, arm);
            wheel->mLeaveHandler = nsFunctionInfo::Bind(&TMinigameWheels2D::OnWheelLeave, this, arm);
            if (arm > mWheelCount)
                wheel->mSetActive(false);
        }
        // Pushed even when the object is null, so that index arm - 1 fits both vectors. Users of
        // mWheelObjects therefore test for null.
        mWheelObjects.push_back(wheel);
        mPositions.push_back(0);
    }
}

// Queues itself again after each blow, so one call per blow number keeps it going. A second call
// for the same number would start a second chain beside the first.
void TMinigameWheels2D::LavaBlow(int blow)
{
    mFireParticle("_root.lava.LavaBlow_" + std::to_string(blow));
    AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::LavaBlow, this, blow), 0,
                    RandFloat(kLavaBlowSpread) + kLavaBlowMin);
}

// Runs as a chain: the message box leads to step 1, pointing at the first wheel to step 2, and the
// reset text to step 3. Once the game is recorded as completed, every call returns at once.
void TMinigameWheels2D::ShowTutorial(int step)
{
    if (IsGameCompleted(kClassName))
        return;
    switch (step) {
    case 0:
        ShowMessageBox("WHEELS2D_TUT_LAUNCH", nsFunctionInfo::Bind(&TMinigameWheels2D::ShowTutorial, this, 1), true,
                       true);
        break;
    case 1:
        ShowTutorialText("WHEELS2D_TUT_MOVE_WHEEL", Callback(), false);
        if (!mWheelObjects.empty())
            PointAtPosition(mWheelObjects.front(),
                            nsFunctionInfo::Bind(&TMinigameWheels2D::OnTutorialWheelPointed, this), 0, 1.0f);
        break;
    case 2:
        ShowTutorialTextAt("WHEELS2D_TUT_RESET", kTutorialTextX, kTutorialTextY,
                           nsFunctionInfo::Bind(&TMinigameWheels2D::ShowTutorial, this, 3), true, false);
        break;
    case 3:
        // Must come before OnPanelReady, which starts the countdown only for a completed game.
        AddCompletedGame(kClassName);
        OnPanelReady();
        break;
    default:
        break;
    }
}

void TMinigameWheels2D::OnTutorialWheelPointed() { ShowTutorial(2); }

// Reached both from the HUD's mode change and from the end of the tutorial. On a first play the
// HUD's call does nothing, so the countdown waits until the tutorial is over.
void TMinigameWheels2D::OnPanelReady()
{
    if (IsGameCompleted(kClassName) && mHud)
        mHud->StartCountdown(3.0f, TMenuIntereface::Callback());
}

TESMI_REGISTER_CALLBACK(TMinigameWheels2D, LavaBlow);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, ShowTutorial);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, OnTutorialWheelPointed);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, OnPanelReady);

}  // namespace Tesmi
