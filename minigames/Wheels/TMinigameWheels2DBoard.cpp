// The wheels screen's board: clicks, the reset button, the links and the
// scramble, the solved stage and the next one with its new wheel, and the
// turns of wheels and arms.
#include "minigames/Wheels/TMinigameWheels2D.h"

#include <cmath>

#include "minigames/rules/WheelsRules.h"
#include "platform/CRuntime.h"
#include "scene/ActiveObject.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"

namespace Tesmi {

namespace {

// One position of a wheel is a quarter turn, so this factor turns position numbers into degrees.
constexpr float kQuarterDegrees = 90.0f;
// Added to mNextStageTime so that the click objects are placed and enabled just after the arms
// have stopped, not in the same instant.
constexpr float kObjectsAfterStage = 0.01f;
constexpr float kSpinStep = 0.1f;

// Indexed by the wrapped target index, so the order of the colours is the order in which the
// targets come up.
const unsigned kTargetColours[Wheels::kPositions] = {0xFFFCD25A, 0xFFDC00EF, 0xFF21FAF2, 0xFF8AE106};

std::string Numbered(const char* prefix, int number, const char* suffix = "")
{
    return prefix + std::to_string(number) + suffix;
}

}  // namespace

// Arms count from one in the scene, while mPositions, mLinks and mWheelObjects count from zero.
// Callers holding an index pass index + 1.
std::string TMinigameWheels2D::ArmPath(int arm) { return Numbered("_root.Table.Arm", arm); }

std::string TMinigameWheels2D::WheelPath(int arm) { return ArmPath(arm) + ".Wheel"; }

boost::shared_ptr<Clip> TMinigameWheels2D::FindClipOfScene(const std::string& path) const
{
    return mScene ? mScene->FindClip(path) : nullptr;
}

// Has to run after each change of mTargetIndex, because the good glows read the stored
// mTargetColour and do not look the colour up themselves.
void TMinigameWheels2D::UpdateTargetColour()
{
    mTargetColour = kTargetColours[Wheels::WrapPosition(mTargetIndex)];
}

// The direction travels to WheelClicked in mTurnForward. WheelClicked sets it back to true on both
// of its paths, so a right click affects one turn and the next left click goes forward again.
void TMinigameWheels2D::OnWheelRightClick(ActiveObject& object)
{
    mTurnForward = false;
    WheelClicked(object);
}

void TMinigameWheels2D::OnWheelClick(ActiveObject& object) { WheelClicked(object); }

void TMinigameWheels2D::WheelClicked(ActiveObject& object)
{
    // The whole arm number: arm 10 and above name their own wheel.
    const int wheel = Wheels::WheelOfArmPath(object.mParentPath);
    // Arms of later stages have objects and positions too, so the index is checked against the
    // current wheel count as well as the vector's size.
    if (wheel < 0 || wheel >= mWheelCount || static_cast<std::size_t>(wheel) >= mPositions.size()) {
        mTurnForward = true;
        return;
    }
    // Clicks stay off until the turn has been shown. Otherwise a second click could start another
    // rotation on a clip that is still moving.
    DisableWheels();
    // This changes mPositions at once and only the clips lag behind, so the glows and IsSolved
    // below already see the result of the click.
    RotateWheel(mTurnForward, wheel, true);
    mTurnForward = true;
    UpdateGoodGlows(true);
    if (IsSolved()) {
        // The stage counts as solved from this click on, while its wheels still turn.
        KeepStageSolved();
        // No EnableWheels is queued on this path: the wheels stay off through the stage effects,
        // and AddWheel switches them on again for the next stage.
        AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::StageCompleted, this, false, true), 0,
                        mWheelsRotationTime);
    } else
        AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::EnableWheels, this), 0, mWheelsRotationTime);
}

// Turns the wheel and its linked partner, first in the rules and then on screen. Without animation
// only mPositions changes and the clips keep their angle.
void TMinigameWheels2D::RotateWheel(bool forward, int wheel, bool animated)
{
    Wheels::TurnWheel(mPositions, mLinks, wheel, forward);
    if (!animated)
        return;
    const float degrees = (forward ? 1.0f : -1.0f) * kQuarterDegrees;
    // mLinks holds for each wheel the index of its partner. A wheel with no entry counts as its
    // own partner.
    const int partner = static_cast<std::size_t>(wheel) < mLinks.size() ? mLinks[static_cast<std::size_t>(wheel)]
                                                                        : wheel;
    for (int k : {wheel, partner})
        if (const boost::shared_ptr<Clip> clip = FindClipOfScene(WheelPath(k + 1)))
            RotateTransform(clip->GetTransform(), degrees / mWheelsRotationTime, mWheelsRotationTime, 0, true);
    PlayTurnSounds("SOUND_WHEELS_ROTATE_LOOP", "SOUND_WHEELS_ROTATE_END", mWheelsRotationTime);
}

// Uses the current mWheelCount, so it must run after the count has changed and before Scramble,
// which works through the links.
void TMinigameWheels2D::BuildLinks() { Wheels::BuildLinks(mLinks, mWheelCount, Platform::CrtRand); }

void TMinigameWheels2D::Scramble(int complexity)
{
    Wheels::Scramble(mPositions, mLinks, mWheelCount, mTargetIndex, complexity, Platform::CrtRand);
}

// Asks about mPositions, not about the angles of the clips, so it can be true while the wheels are
// still turning.
bool TMinigameWheels2D::IsSolved() const { return Wheels::IsSolved(mPositions, mTargetIndex); }

void TMinigameWheels2D::DisableWheels()
{
    for (const boost::shared_ptr<ActiveObject>& wheel : mWheelObjects)
        if (wheel)
            wheel->mSetActive(false);
    if (mResetButton)
        mResetButton->mSetActive(false);
}

void TMinigameWheels2D::EnableWheels()
{
    // A finished game takes no more clicks.
    if (mFinished)
        return;
    // Only the wheels of the current stage become clickable. DisableWheels goes over all objects,
    // so those of later stages stay off.
    for (int i = 0; i < mWheelCount && static_cast<std::size_t>(i) < mWheelObjects.size(); ++i)
        if (mWheelObjects[static_cast<std::size_t>(i)])
            mWheelObjects[static_cast<std::size_t>(i)]->mSetActive(true);
    if (mResetButton)
        mResetButton->mSetActive(true);
}

// Scrambles the same stage again: wheel count, links and target stay as they are. The running
// statistics level ends as not successful and a new one starts.
void TMinigameWheels2D::OnResetClick(ActiveObject&)
{
    DisableWheels();
    Scramble(mComplexity);
    TurnWheelsToPositions(mResetTime);
    // Runs over the same time as the turn to the new positions. It adds only whole turns, so the
    // wheels should still end at their scrambled angles.
    SpinWheels(mResetTime);
    UpdateGoodGlows(true);
    AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::EnableWheels, this), 0, mResetTime);
    PlaySoundByName("SOUND_WHEELS_RESET", 0, 1.0, false, -1, false);
    StatsLevelEnd(false);
    StatsLevelStart();
}

// Ends a stage in two ways. After a click it plays the effects and leaves NextStage to a timed
// command. SetUpScene calls it quickly to replay solved stages, and then NextStage runs before it
// returns.
void TMinigameWheels2D::StageCompleted(bool quickly, bool success)
{
    // Taken before the target moves on, since the glow, sign and eyes below belong to the target
    // just reached.
    const int sign = Wheels::SignOfTarget(mTargetIndex);
    mStartFaderA(Numbered("_root.Table.CenterGlow", sign), 0, false);
    if (!quickly) {
        for (const char* part : {"a", "b", "c"})
            mFireParticle(Numbered("_root.Table.Sign", sign, part));
        PlaySoundByName("SOUND_WHEELS2D_LEVEL_FINISHED", 0, 1.0, false, -1, false);
    }
    mStartFaderA(Numbered("_root.Eyes", sign), 0, false);
    mTargetIndex = Wheels::WrapPosition(mTargetIndex + 1);
    UpdateTargetColour();
    if (quickly)
        NextStage(true, success);
    else
        AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::NextStage, this, false, success), 0,
                        kStageEffectsTime);
}

// Expects mTargetIndex to be advanced already. It raises the wheel count and either finishes the
// game or builds the next stage.
void TMinigameWheels2D::NextStage(bool quickly, bool success)
{
    ++mWheelCount;
    mStoredWheelCount = mWheelCount;
    // The target has moved on, so its index equals the one-based number of the sign just solved:
    // index 2 means sign 2. Index 0 comes after the wrap and stands for the last sign.
    const int solvedSign = mTargetIndex == 0 ? Wheels::kPositions : mTargetIndex;
    for (const char* part : {"a", "b", "c"})
        mPauseParticleA(Numbered("_root.Table.Sign", solvedSign, part), true);
    // The count is raised first, so with a maximum of 5 the game ends when the five-wheel stage is
    // solved and the count becomes 6.
    if (mWheelCount > mMaxWheels) {
        FinishGame();
        return;
    }
    mStartFaderA(Numbered("_root.Table.CenterWheel", Wheels::SignOfTarget(mTargetIndex)), 0, false);
    // The quick replay skips this, as SetUpScene builds links and scrambles once for the final
    // wheel count. The links come first because the scramble turns wheels through them.
    if (!quickly) {
        BuildLinks();
        Scramble(mComplexity);
    }
    AddWheel(mWheelCount, quickly);
    if (quickly) {
        UpdateGoodGlows(false);
        return;
    }
    // The old glows fade while the wheels travel. They are worked out again only when the wheels
    // have reached their new positions.
    FadeOutGoodGlows();
    AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::UpdateGoodGlows, this, true), 0, mNextStageTime);
    StatsLevelEnd(success);
    StatsLevelStart();
}

// Makes room for one more arm. The earlier arms close up, the new one appears in the last place,
// and clicks stay off until everything has settled. Quickly, all of this happens in the call
// itself.
void TMinigameWheels2D::AddWheel(int count, bool quickly)
{
    mWheelCount = count;
    DisableWheels();
    // Arms of stages still to come are not drawn.
    for (int arm = 1; arm <= mMaxWheels; ++arm)
        if (const boost::shared_ptr<Clip> clip = FindClipOfScene(ArmPath(arm)))
            clip->SetVisible(arm <= count);
    if (!quickly)
        for (int arm = 1; arm < count; ++arm)
            mPauseParticleA(WheelPath(arm) + ".Dust", false);
    for (int arm = 1; arm < count; ++arm)
        PlaceArm(arm, quickly);
    // The same angle that PlaceArm's formula gives for the last arm: with 4 wheels 360 - 45 = 315,
    // and (4 - 0.5) * 90 = 315.
    if (const boost::shared_ptr<Clip> arm = FindClipOfScene(ArmPath(count)))
        arm->SetRotationDegrees(360.0f - 180.0f / static_cast<float>(count));
    const std::string wheel = WheelPath(count);
    if (quickly) {
        SpawnWheel(wheel, true);
        EnableWheels();
        return;
    }
    PlayTurnSounds("SOUND_WHEELS_MOVE_LOOP", "SOUND_WHEELS_MOVE_END", mNextStageTime);
    // The new wheel appears when the arms arrive. The three commands after it wait slightly
    // longer, so that the click objects copy final positions before they matter.
    AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::SpawnWheel, this, wheel, false), 0, mNextStageTime);
    const float settled = mNextStageTime + kObjectsAfterStage;
    AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::PlaceWheelObjects, this), 0, settled);
    AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::EnableWheels, this), 0, settled);
    AddTimedCommand(nsFunctionInfo::Bind(&TMinigameWheels2D::PauseAllDust, this), 0, settled);
    TurnWheelsToPositions(mNextStageTime);
}

void TMinigameWheels2D::SpawnWheel(std::string path, bool quietly)
{
    mStartFaderA(path + ".WheelFader", 0, false);
    if (quietly)
        return;
    mFireParticle(path + ".CreateEffect");
    PlaySoundByName("SOUND_WHEELS_WHEEL_SPAWN", 0, 1.0, false, -1, false);
}

// The click objects do not follow the turning arms, so each one is put where its wheel clip now
// stands. Call it after the arms have stopped, or the clicks land beside the wheels.
void TMinigameWheels2D::PlaceWheelObjects()
{
    for (const boost::shared_ptr<ActiveObject>& wheel : mWheelObjects) {
        if (!wheel)
            continue;
        if (const boost::shared_ptr<Clip> clip = FindClipOfScene(wheel->mParentPath + ".Wheel")) {
            const TesmiVector2 at = clip->GetTranslationAbsolute();
            wheel->SetPosition(at.x, at.y);
        }
    }
}

void TMinigameWheels2D::PauseAllDust()
{
    for (int arm = 1; arm <= mMaxWheels; ++arm)
        mPauseParticleA(WheelPath(arm) + ".Dust", true);
}

// Spreads the arms evenly, each in the middle of its sector. Going from 3 to 4 wheels, arm 1 moves
// from 60 to 45 degrees and arm 3 from 300 to 225. Targets only fall as the count grows, so the
// turn is the size of the difference, taken backwards.
void TMinigameWheels2D::PlaceArm(int arm, bool immediately)
{
    const boost::shared_ptr<Clip> clip = FindClipOfScene(ArmPath(arm));
    if (!clip || mWheelCount < 1)
        return;
    const float target = (static_cast<float>(arm) - 0.5f) * 360.0f / static_cast<float>(mWheelCount);
    const float d = std::fabs(target - clip->GetRotationDegrees());
    if (immediately)
        clip->RotateDegrees(-d);
    else if (mNextStageTime > 0)
        RotateTransform(clip->GetTransform(), -d / mNextStageTime, mNextStageTime, 0, true);
    else
        clip->RotateDegrees(-d);
}

// Brings each clip to the middle of its position's quarter: position 0 is 45 degrees and position
// 3 is 315. A time of zero or less turns it at once, which also avoids dividing by zero.
void TMinigameWheels2D::TurnWheelsToPositions(float seconds)
{
    for (int i = 0; i < mWheelCount && static_cast<std::size_t>(i) < mPositions.size(); ++i) {
        const boost::shared_ptr<Clip> clip = FindClipOfScene(WheelPath(i + 1));
        if (!clip)
            continue;
        const float target = (static_cast<float>(mPositions[static_cast<std::size_t>(i)]) + 0.5f) * kQuarterDegrees;
        float difference = target - clip->GetRotationDegrees();
        // Takes the shorter way round: from 315 to 45 the difference is -270, which becomes +90.
        if (difference > 180.0f && difference < 360.0f)
            difference -= 360.0f;
        else if (difference < -180.0f && difference > -360.0f)
            difference += 360.0f;
        if (seconds > 0)
            RotateTransform(clip->GetTransform(), difference / seconds, seconds, 0, true);
        else
            clip->RotateDegrees(difference);
    }
}

// Piles up overlapping full turns. For 2 seconds h is 1, and a turn of 360 degrees in 1 second
// starts every 0.1 seconds up to about second 1, so the last one ends at about second 2 and the
// speed rises and then falls.
void TMinigameWheels2D::SpinWheels(float seconds)
{
    const float h = seconds * 0.5f;
    // Written so that zero, negative and NaN times all leave, before h is used as a divisor.
    if (!(h > 0))
        return;
    for (int i = 0; i < mWheelCount; ++i) {
        const boost::shared_ptr<Clip> clip = FindClipOfScene(WheelPath(i + 1));
        if (!clip)
            continue;
        for (float t = 0; t <= h; t += kSpinStep)
            RotateTransform(clip->GetTransform(), 360.0f / h, h, t, true);
    }
}

TESMI_REGISTER_CALLBACK(TMinigameWheels2D, OnWheelClick);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, OnWheelRightClick);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, OnWheelEnter);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, OnWheelLeave);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, OnResetClick);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, StageCompleted);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, NextStage);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, EnableWheels);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, SpawnWheel);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, PlaceWheelObjects);
TESMI_REGISTER_CALLBACK(TMinigameWheels2D, PauseAllDust);

}  // namespace Tesmi
