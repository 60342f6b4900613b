// The riddle's hint, which places the right letter on one to three wrong
// teeth and locks them, its first-time tutorial and the HUD's skip timer.
#include "minigames/LetterRiddle/TRiddleGame.h"

#include <boost/make_shared.hpp>

#include "animation/CirclePath.h"
#include "animation/PathWalker.h"
#include "core/Random.h"
#include "graphics/widgets/ButtonWidget.h"
#include "minigames/MinigameShuffle.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"
#include "shell/TMenuIntereface.h"

namespace Tesmi {

namespace {

constexpr float kEffectShiftX = 30.0f;
constexpr float kEffectShiftY = 27.0f;
constexpr float kCircleSpeed = 40.0f;

// One stretch of the hint particle's walk around its tooth; both angles are in degrees.
struct HintArc {
    float radius, startDegrees, sweepDegrees;
};

// The angles join up: a half turn from 0 ends at 180, where the next one starts. The radius grows
// from 10 to 25, and the last two arcs share radius 25, so together they close a full circle.
constexpr HintArc kHintArcs[] = {{10, 0, 180}, {15, 180, 180}, {20, 0, 180}, {25, 180, 180}, {25, 0, 180}};

}  // namespace

bool TRiddleGame::ShowHint()
{
    if (mInputLocked)
        return false;
    RevealHints();
    return true;
}

// Chooses letters first and teeth second. The wrong letters are shuffled and cut to count, then
// the teeth are walked from one end and those showing a chosen letter get a hint. With wrong
// letters K, R, T, a count of 2 and the shuffled order T, K, R, the teeth showing T and K are
// hinted.
void TRiddleGame::RevealHints()
{
    std::wstring wrong = GetWrongLetters();
    const int count = RiddleHintCount(static_cast<int>(wrong.size()));
    RandomShuffle(wrong.begin(), wrong.end());
    const std::wstring chosen = wrong.substr(0, static_cast<std::size_t>(count));
    // The direction matters when two teeth show the same wrong letter: both match, and the walk
    // stops at count, so the end it starts from decides which one is hinted.
    const bool upwards = RandFloat(2.0f) >= 1.0f;
    int hinted = 0;
    for (int i = 0; i < mAnswerLength && hinted < count; ++i) {
        // For an answer of five letters, i = 0 is position 0 going up and position 4 going down.
        const int p = upwards ? i : mAnswerLength - 1 - i;
        const wchar_t shown = mLetters[0][static_cast<std::size_t>(p)];
        if (shown != mAnswer[static_cast<std::size_t>(p)] && chosen.find(shown) != std::wstring::npos) {
            HintLetter(p);
            ++hinted;
        }
    }
}

void TRiddleGame::HintLetter(int position)
{
    if (position < 0 || position >= mAnswerLength)
        return;
    const wchar_t letter = mAnswer[static_cast<std::size_t>(position)];
    // Scheduled before the effect, so the letter still arrives when no particle is spawned and the
    // method returns early. A click may solve the question within this second, which is why
    // SetLetter checks the state again.
    CallLater([this, letter, position] { SetLetter(letter, position, true); }, kHintLetterDelay);
    float ax = 0, ay = 0;
    AnswerOrigin(ax, ay);
    // Positions count from the answer's first tooth. If that is tooth 2, position 3 lies five
    // tooth widths right of the answer's origin, plus the shift.
    const float x =
        ax + ToothWidth() * static_cast<float>(RiddleFirstTooth(mAnswerLength) + position) + kEffectShiftX;
    const float y = ay + kEffectShiftY;
    const boost::shared_ptr<Clip> clip = SpawnHintParticle(kHintParticle, x, y);
    if (!clip)
        return;
    // The circling ends halfway through the particle's play.
    const auto controller = boost::dynamic_pointer_cast<TParticleControler>(clip->GetContent());
    if (const SystemPtr system = controller ? controller->GetSystem() : SystemPtr()) {
        // A weak pointer, so the pending removal does not keep the clip alive and does nothing if
        // the clip has gone by then.
        const boost::weak_ptr<Clip> shown = clip;
        CallLater(
            [shown] {
                if (const boost::shared_ptr<Clip> effect = shown.lock())
                    if (const auto parent = boost::dynamic_pointer_cast<Clip>(effect->GetParent()))
                        parent->RemoveChild(effect);
            },
            system->GetPlayLength() / 2);
    }
    const boost::shared_ptr<PathWalker> walker = boost::make_shared<PathWalker>(clip);
    for (const HintArc& arc : kHintArcs)
        walker->AddCirclePath(CirclePath::CirclePathFromAngles(arc.radius, arc.startDegrees, arc.sweepDegrees,
                                                                kCircleSpeed));
    if (const boost::shared_ptr<TCommand> walk = StartPathWalker(walker, &mCommandManager, 0))
        walk->SetSaveable(false);
}

void TRiddleGame::SetLetter(wchar_t c, int position, bool solved)
{
    // The question is closing, the riddle finishing, or the letter belongs to
    // an answer no longer shown.
    if (mInputLocked || position <= 0 || position >= mAnswerLength)
        return;
    PlaceRiddleLetter(mLetters, c, position);
    // Locked before the redraw, because BuildLetters picks the colour from this flag.
    // ButtonClicked ignores a locked tooth from here on.
    mLocked[static_cast<std::size_t>(position)] = true;
    RefreshAnswer();
    PlaySoundByName(kSwitchSound, 0, 1.0, false, -1, false);
    if (IsAnswerComplete())
        QuestionSolved(solved);
}

// Each step hands the next one to a callback: the box leads to step 1, the pointer at the tooth to
// step 2. A negative step shows the first box even when the tutorial counts as completed.
void TRiddleGame::TutorialStep(int step)
{
    if (step >= 0 && IsGameCompleted(kTutorialName))
        return;
    if (step <= 0) {
        ShowMessageBox(kTutorialText1, [this] { TutorialStep(1); }, true, true);
    } else if (step == 1) {
        ShowTutorialText(kTutorialText2, {}, false);
        // Points at the answer's second letter, since ButtonClicked does not turn the first.
        const auto index = static_cast<std::size_t>(RiddleFirstTooth(mAnswerLength) + 1);
        if (index < mLetterButtons.size())
            PointAtWidget(mLetterButtons[index], [this] { TutorialStep(2); }, 0, 1.0f);
    } else if (step == 2) {
        OnTutorialOk();
        // Must come before ResetSkipTimer, which starts no countdown until the tutorial is
        // completed.
        AddCompletedGame(kTutorialName);
        ResetSkipTimer();
    }
}

void TRiddleGame::ResetSkipTimer()
{
    if (IsGameCompleted(kTutorialName) && mHud)
        mHud->StartCountdown(kSkipTime, {});
}

}  // namespace Tesmi
