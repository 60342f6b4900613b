// The pair-matching board's animations: the glow of a selected element, the
// select effect, the found pair's flight into the stage counter with its
// particles, the counter pictures and the wobble of a wrong pair.
#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "animation/PathWalker.h"
#include "animation/TFader.h"
#include "animation/cFaderControler2.h"
#include "minigames/TwoMatching/TwoMatchingMinigame.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"

namespace Tesmi {

using TwoMatchingGame = TwoMatchingMinigame::TwoMatchingGame;

// Animates the pair-matching board through timed commands handed to the owner and its command
// manager. A selected element gets a pulsing glow and a circling particle effect; a found pair
// swells, shrinks back and flies to the counter slot of its stage, where PutIntoSlot fades in a
// picture; a wrong pair swings by this table. Most steps are only scheduled here and run later, so
// delays and durations must fit together. The pulses of all glows share mGlowCommands, which is
// what lets StopGlows end them.
const TwoMatchingGame::Swing TwoMatchingGame::kWobble[8] = {
    {0, 0.05f, 300}, {0.1f, 0.1f, -300}, {0.2f, 0.1f, 300}, {0.3f, 0.1f, -300},
    {0.4f, 0.1f, 300}, {0.5f, 0.1f, -300}, {0.6f, 0.1f, 300}, {0.7f, 0.05f, -300},
};

namespace {

constexpr const char* kGlowClip = "Glow";
// The select effect starts this far left of the element and crosses twice the distance, 150. An
// arc between points 150 apart needs a radius of at least 75, so kSelectRadius can't go below this
// offset.
constexpr float kSelectOffset = 75;
constexpr float kSelectRadius = 90;
constexpr float kGrowSpeed = 0.5f;
constexpr float kGrowTime = 0.8f;
constexpr float kArrivalScale = 0.5f;
// The flight's radius as a share of its length: a flight of 200 gets a radius of 160. Below 0.5 no
// circle could pass through both ends.
constexpr float kArcShare = 0.8f;
constexpr float kSlotFadeTime = 0.3f;

}  // namespace

void TwoMatchingGame::AddGlow(Elem& element)
{
    if (!element.clip)
        return;
    const boost::shared_ptr<Clip> glow = element.clip->AddNewChild(boost::shared_ptr<TClipContent>(), kGlowClip);
    if (!glow)
        return;
    // The glow is added after the support and the picture, so it has to be moved behind them or it
    // would cover them.
    element.clip->SendChildToBack(glow);
    const auto a = boost::make_shared<TImageExRenderable>(std::string(kGlowImage));
    const auto b = boost::make_shared<TImageExRenderable>(std::string(kGlowImage));
    glow->AddNewChild(a, "");
    glow->AddNewChild(b, "");
    // The two copies start at opposite ends, because PulseGlow only swaps the fades it finds;
    // equal values would give no pulse.
    a->GetFader()->SetFade(0);
    b->GetFader()->SetFade(1.0f);
    PulseGlow(a->GetFader(), b->GetFader());
}

// Fades each copy to the value the other has now, then schedules itself with the two exchanged.
// This goes on until StopGlows removes the waiting call.
void TwoMatchingGame::PulseGlow(const boost::shared_ptr<TFader>& a, const boost::shared_ptr<TFader>& b)
{
    // The pulses that ended need no stopping.
    mGlowCommands.erase(std::remove_if(mGlowCommands.begin(), mGlowCommands.end(),
                                       [](const boost::shared_ptr<TCommand>& c) { return !c || c->IsFinished(); }),
                        mGlowCommands.end());
    TCommandManager& commands = mOwner->GetCommandManager();
    // Both values are read before either fade starts, so that 0 and 1 become 1 and 0.
    const float fadeA = a->GetFade();
    const float fadeB = b->GetFade();
    mGlowCommands.push_back(FadeFaderTo(a, commands, fadeB, kGlowPulse, 0));
    mGlowCommands.push_back(FadeFaderTo(b, commands, fadeA, kGlowPulse, 0));
    // The repeat is kept in the list along with the fades; without it there, StopGlows would stop
    // the current fades but the pulse would start again.
    mGlowCommands.push_back(mOwner->CallLater([this, a, b] { PulseGlow(b, a); }, kGlowRepeat));
}

// Stops the pulses of every glow on the board but leaves the glow images in place; RemoveGlow also
// takes the image away.
void TwoMatchingGame::StopGlows()
{
    for (const boost::shared_ptr<TCommand>& command : mGlowCommands)
        if (command)
            mOwner->GetCommandManager().RemoveCommand(command);
    mGlowCommands.clear();
}

void TwoMatchingGame::RemoveGlow(Elem& element)
{
    StopGlows();
    if (element.clip)
        element.clip->RemoveChildByName(kGlowClip);
}

void TwoMatchingGame::ShowSelectEffect(const Elem& element)
{
    const SystemPtr system = TGameBaseWidget::MakeParticleSystem(kSelectParticle, 0, 0);
    const boost::shared_ptr<Clip> board = ScreenClip("_root.Board");
    if (!system || !board)
        return;
    const boost::shared_ptr<Clip> clip =
        board->AddNewChild(boost::make_shared<TParticleControler>(system, false), "");
    if (!clip)
        return;
    clip->SetTranslation(element.x - kSelectOffset, element.y);
    // Half the play length goes to the way right and half to the way back, so the effect ends
    // where it began. A system that plays for 2 seconds spends 1 on each arc.
    const float half = system->GetPlayLength() / 2;
    const auto walker = boost::make_shared<PathWalker>(clip);
    walker->AddCirclePath(CirclePath(half, 2 * kSelectOffset, 0, kSelectRadius, true, true));
    walker->AddCirclePath(CirclePath(half, -2 * kSelectOffset, 0, kSelectRadius, true, true));
    StartPathWalker(walker, &mOwner->GetCommandManager(), 0);
    // Weak pointers let the board or the effect go away before the delayed removal, which then
    // does nothing.
    const boost::weak_ptr<Clip> weakBoard = board;
    const boost::weak_ptr<Clip> weakClip = clip;
    mOwner->CallLater(
        [weakBoard, weakClip] {
            const boost::shared_ptr<Clip> parent = weakBoard.lock();
            const boost::shared_ptr<Clip> effect = weakClip.lock();
            if (parent && effect)
                parent->RemoveChild(effect);
        },
        system->GetPlayLength());
}

// Returns the same time whether or not a slot or clip was found, so the calls that
// OnElementPressed schedules by it still happen.
float TwoMatchingGame::AnimatePair(Elem& first, Elem& second)
{
    // Slots are numbered from one, stages from zero: stage 0 flies to slot 1.
    const boost::shared_ptr<Clip> slot = ScreenClip(kSlotPrefix + std::to_string(mCurrentStage + 1));
    Elem* const pair[] = {&first, &second};
    for (Elem* element : pair) {
        const boost::shared_ptr<Clip>& clip = element->clip;
        if (!clip)
            continue;
        // Brings the element in front of its siblings, so the flight passes over the rest of the
        // board.
        if (const boost::shared_ptr<ClipBase> parent = clip->GetParent())
            if (const auto parentClip = boost::dynamic_pointer_cast<Clip>(parent))
                parentClip->BringChildToFront(clip);
        // The x speeds carry the sign of the scale, so mirrored pictures stay mirrored.
        const float magnitude = std::fabs(element->scale);
        const float sign = element->scale < 0 ? -1.0f : 1.0f;
        // The speed that brings the size to kArrivalScale in kFlightTime. From 0.8 it is -0.3 /
        // kFlightTime; a size below 0.5 gives a positive speed and grows instead.
        const float settle = (magnitude - kArrivalScale) / -kFlightTime;
        // Growing at 0.5 for 0.8 seconds adds 0.4, and the next call takes the same 0.4 away. The
        // settling speed can therefore be worked out from the original size.
        mOwner->ScaleTransformXYEx(clip->GetTransform(), sign * kGrowSpeed, kGrowSpeed, kGrowTime, 0, false);
        mOwner->ScaleTransformXYEx(clip->GetTransform(), -sign * kGrowSpeed, -kGrowSpeed, kGrowTime, kGrowTime,
                                   false);
        mOwner->ScaleTransformXYEx(clip->GetTransform(), sign * settle, settle, kFlightTime, kFlightStart, false);
        if (slot) {
            // The element and the slot have different parents, so the path is taken from their
            // absolute positions.
            const TesmiVector2 from = clip->GetTranslationAbsolute();
            const TesmiVector2 to = slot->GetTranslationAbsolute();
            const float distance = std::hypot(to.x - from.x, to.y - from.y);
            // An element already on the slot has no path to follow, and its arc would have a
            // radius of zero.
            if (distance > 0) {
                const auto walker = boost::make_shared<PathWalker>(clip);
                // The comparison gives the two elements opposite flags, so they don't share the
                // same kind of arc.
                walker->AddCirclePath(CirclePath(kFlightTime, to.x - from.x, to.y - from.y, kArcShare * distance,
                                                 element == &first, true));
                StartPathWalker(walker, &mOwner->GetCommandManager(), kFlightStart);
            }
        }
        AttachParticle(kMatchedParticle, clip, kFlightStart, kFlightTime);
    }
    return kPairTime;
}

void TwoMatchingGame::AttachParticle(const std::string& id, const boost::shared_ptr<Clip>& clip, float delay,
                                     float duration)
{
    // A delayed start calls this method again with a delay of zero. The id and clip are captured
    // by value, so they are still valid then.
    if (delay > 0) {
        mOwner->CallLater([this, id, clip, duration] { AttachParticle(id, clip, 0, duration); }, delay);
        return;
    }
    const SystemPtr system = TGameBaseWidget::MakeParticleSystem(id, 0, 0);
    if (!system || !clip)
        return;
    clip->AddNewChild(boost::make_shared<TParticleControler>(system, false), "");
    // Only the emission ends after the duration; the particle clip itself stays under the
    // element's clip.
    mOwner->CallLater([system] { system->StopEmission(); }, duration);
}

void TwoMatchingGame::PutIntoSlot(const Elem& element, bool withEffects)
{
    const boost::shared_ptr<Clip> slot = ScreenClip(kSlotPrefix + std::to_string(mCurrentStage + 1));
    if (!slot)
        return;
    const boost::shared_ptr<Clip> clip = slot->AddNewChild(boost::shared_ptr<TClipContent>(), "");
    if (!clip)
        return;
    const auto fader = boost::make_shared<TFader>();
    // The picture starts at fade 0 and is brought in over kSlotFadeTime; the fader sits on the
    // outer clip, so backing and picture appear together.
    fader->SetFade(0);
    mSlotFaders.push_back(fader);
    clip->SetFader(fader);
    FadeFaderInOut(fader, mOwner->GetCommandManager(), true, kSlotFadeTime, 0);
    clip->AddNewChild(boost::make_shared<TImageExRenderable>(std::string(kCounterImage)), "");
    if (const boost::shared_ptr<Clip> image =
            clip->AddNewChild(boost::make_shared<TImageExRenderable>(element.picture), "ElemImage"))
        image->Translate(0, -5);
    // StartAtStage passes false here, so refilling the counter for earlier stages makes no sound.
    if (withEffects)
        mOwner->PlaySoundByName(kSlotSound, 0, 1.0, false, -1, false);
}

void TwoMatchingGame::WobblePair(Elem& a, Elem& b)
{
    Wobble(a);
    Wobble(b);
}

void TwoMatchingGame::Wobble(Elem& element)
{
    if (!element.clip)
        return;
    // The first swing turns 0.05 * 300 = 15 degrees, the next six turn 30 each way in turn, and
    // the last turns 15 back. The sum is zero, so the element ends at its starting angle; a
    // changed row must keep that balance.
    for (const Swing& swing : kWobble)
        mOwner->RotateTransform(element.clip->GetTransform(), swing.degreesPerSecond, swing.duration, swing.delay,
                                false);
}

}  // namespace Tesmi
