// The hidden-matching board's effects: a found pair fading with its
// particles, the points flying in arcs to the stage counter, the counter
// lighting up, and the board dropping in and falling away.
#include <cmath>

#include <boost/make_shared.hpp>

#include "animation/PathWalker.h"
#include "animation/TFader.h"
#include "animation/flarnParticleSystem.h"
#include "core/Random.h"
#include "minigames/HiddenMatching/HiddenMatchingElements.h"
#include "scene/Scene.h"
#include "scene/TSimplePhysic.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TParticleControler.h"

namespace Tesmi {

namespace {

constexpr float kFadeTime = 1.0f;
constexpr float kFlightTime = 1.5f;
constexpr float kArcExtra = 100.0f;
constexpr float kCounterUpdateDelay = 2.0f;
constexpr float kBlinkLength = 0.3f;
constexpr float kBlinks[] = {0.5f, 1.0f, 1.5f};
constexpr float kGravity = 20.0f;
constexpr float kFloor = 2000.0f;
constexpr float kBodySize = 2.0f;

std::string CounterPath(int n)
{
    return "_root.StageCounter." + std::to_string(n);
}

// A new unnamed child of the clip showing the system; empty without the clip.
boost::shared_ptr<Clip> AddParticleChild(const boost::shared_ptr<Clip>& parent,
                                         const TGameBaseWidget::SystemPtr& system)
{
    if (!parent)
        return nullptr;
    // A missing system still yields an empty child, so FlyToCounter can move it along the path and
    // keep its usual timing.
    if (!system)
        return parent->AddNewChild(boost::shared_ptr<TClipContent>(), "");
    return parent->AddNewChildFrom(boost::make_shared<TParticleControler>(system, false), "");
}

// Without a system the length is 0, so whatever waits for the effect follows without a pause
// instead of being lost.
float PlayLength(const TGameBaseWidget::SystemPtr& system)
{
    return system ? system->GetPlayLength() : 0.0f;
}

}  // namespace

// Called with a delay, so the indices are checked against the present board again. The fading
// content and the particles are only for show; the chain that leads to the points goes on through
// FlyToCounter.
void HiddenMatchingElements::PlayMatchEffect(int first, int second)
{
    const int count = static_cast<int>(mElements.size());
    if (first < 0 || second < 0 || first >= count || second >= count)
        return;
    const ElementPtr pair[] = {mElements[static_cast<std::size_t>(first)], mElements[static_cast<std::size_t>(second)]};
    for (const ElementPtr& element : pair)
        if (element->symbolClip)
            element->symbolClip->SetContentFrom(boost::make_shared<TImageExRenderable>(
                AddImageFader(GetSymbolImageId(element->symbol), 0, kFadeTime, 0, 1.0f, 1.0f, nullptr, nullptr)));
    for (const ElementPtr& element : pair) {
        if (!element->plate)
            continue;
        // The open plate, its last cell, fading away.
        const auto plate = boost::make_shared<TImageExRenderable>(
            AddImageFader(kPlateImage, 0, kFadeTime, 0, 1.0f, 1.0f, nullptr, nullptr));
        // The last frame is the open plate: 10 frames give frame 9. The lower bound keeps an image
        // without frames from asking for frame -1.
        plate->SetCurrentFrame(static_cast<std::int16_t>(std::max(0, plate->GetFrameCount() - 1)));
        element->plate->SetContentFrom(plate);
    }
    SystemPtr last;
    for (const ElementPtr& element : pair) {
        last = MakeParticleSystem(kMatchParticle, 0, 0);
        if (last)
            AddParticleChild(element->symbolClip, last);
    }
    // Waits for the second element's system; both elements use the same particle. If none could be
    // made, the points set off at once.
    CallLater([this, first, second] { FlyToCounter(first, second); }, PlayLength(last));
}

// Sends one points effect from each of the two symbols to the stage counter. The points themselves
// are counted once per pair, by the single OnPointsArrived at the end.
void HiddenMatchingElements::FlyToCounter(int first, int second)
{
    const int count = static_cast<int>(mElements.size());
    if (first < 0 || second < 0 || first >= count || second >= count)
        return;
    // The first stage flies to counter 1, any later one to counter 2.
    const int counter = mStage == 0 ? 1 : 2;
    const boost::shared_ptr<Clip> target = SceneClip(CounterPath(counter));
    const TesmiVector2 to = target ? target->GetTranslationAbsolute() : TesmiVector2(0, 0);
    const std::string image = CounterPath(counter) + ".image";
    const boost::shared_ptr<Clip> root = SceneClip("_root");
    float arrival = 0;
    bool sound = true;
    for (int index : {first, second}) {
        const SystemPtr system = MakeParticleSystem(kPointsParticle, 0, 0);
        if (sound)
            PlaySoundByName(kFlySound, 0, 1.0, false, -1, false);
        const boost::shared_ptr<Clip> points = AddParticleChild(root, system);
        // Once per pair, not per flying effect: otherwise the blinks and the counter update would
        // be queued twice.
        if (index == first) {
            for (float t : kBlinks) {
                EnableImageALater(image, t, true);
                EnableImageALater(image, t + kBlinkLength, false);
            }
            CallLater([this] { UpdateStageCounter(); }, kCounterUpdateDelay);
        }
        sound = false;
        if (!points)
            continue;
        const boost::shared_ptr<Clip>& symbol = mElements[static_cast<std::size_t>(index)]->symbolClip;
        if (symbol) {
            const TesmiVector2 from = symbol->GetTranslationAbsolute();
            points->SetTranslationAbsolute(from.x, from.y);
        }
        // Read back from the clip because an element without a symbol clip leaves the effect where
        // it was created; the path then starts there.
        const TesmiVector2 from = points->GetTranslationAbsolute();
        const float distance = std::hypot(to.x - from.x, to.y - from.y);
        const auto walker = boost::make_shared<PathWalker>(points);
        // A circle through both ends needs a radius of at least half their distance, and the extra
        // keeps it above that. For an offset of 300 by 400 the distance is 500 and the value
        // passed is 250 + 100 = 350.
        walker->AddCirclePath(CirclePath(kFlightTime, to.x - from.x, to.y - from.y, distance / 2 + kArcExtra, true, true));
        StartPathWalker(walker, &mCommandManager, 0);
        arrival = walker->GetTotalTime();
        // Weak pointers, so that the waiting call does not keep the clips alive; if either is gone
        // by then, nothing is left to remove.
        const boost::weak_ptr<Clip> weakRoot = root;
        const boost::weak_ptr<Clip> weakPoints = points;
        CallLater(
            [weakRoot, weakPoints] {
                const boost::shared_ptr<Clip> parent = weakRoot.lock();
                const boost::shared_ptr<Clip> child = weakPoints.lock();
                if (parent && child)
                    parent->RemoveChild(child);
            },
            arrival);
    }
    // Without the root nothing flies, but the points still arrive after the normal flight time.
    if (!root)
        arrival = kFlightTime;
    CallLater([this, to] { OnPointsArrived(to); }, arrival);
}

// Lights the counters of the finished stages. At stage 0 the loop does not run, so the blinking
// counter goes dark again; OnStageFinished raises mStage before it calls this.
void HiddenMatchingElements::UpdateStageCounter()
{
    // Only the two counters the scene has; a stage beyond lights both.
    for (int n = 1; n <= std::min(mStage, HiddenMatching::kStageCount); ++n) {
        const std::string path = CounterPath(n);
        mEnableImageA(path + ".image", true);
        // Lit a second time after 1 s, so a switch-off still queued by a blink within that second
        // does not leave the counter dark.
        EnableImageALater(path + ".image", 1.0f, true);
        AddParticleChild(SceneClip(path + ".particle"), MakeParticleSystem(kCounterParticle, 0, 0));
    }
}

namespace {

// These are static settings shared by the bodies, so both drops set them before starting any.
void SetUpPhysics(float width)
{
    TSimplePhysic::SetGravity(kGravity);
    TSimplePhysic::SetLeftWallX(0);
    TSimplePhysic::SetRightWallX(width);
    TSimplePhysic::SetFloorY(kFloor);
}

}  // namespace

// Lifts each clip above its place and lets it fall back for exactly the time the fall takes. The
// return value is the longest fall, also when there is no board.
float HiddenMatchingElements::DropBoardIn()
{
    SetUpPhysics(static_cast<float>(GetGameWidth()));
    const boost::shared_ptr<Clip> board = SceneClip("_root.Board");
    // The height of the game counts as 20 physics units: at 600 pixels one unit is 30 pixels.
    const float pixelsPerUnit = static_cast<float>(GetGameHeight()) / 20.0f;
    for (int k = 0; board && k < board->GetChildCount(); ++k) {
        const boost::shared_ptr<Clip> clip = boost::dynamic_pointer_cast<Clip>(board->GetChild(k));
        if (!clip)
            continue;
        // Each clip falls for 1.5 to 2.5 s from as high as that fall takes.
        const float t = kDropTime - RandFloat(1.0f);
        // The distance fallen from rest, half of g times t squared. With t = 2 this is 0.5 * 20 *
        // 4 = 40 units, or 1200 pixels at 30 pixels per unit.
        const float d = 0.5f * kGravity * t * t * pixelsPerUnit;
        clip->Translate(0, -d);
        // The body runs for the same t that set the height, which ends the fall at the clip's own
        // place. Another duration would stop it short of that place or beyond it.
        StartSimplePhysic(TSimplePhysic::TSimplePhysicFromClip(kBodySize, kBodySize, clip), mCommandManager, t);
    }
    return kDropTime;
}

// Only moves the clips away; they remain children of the board until ClearBoard runs. The caller
// waits for the returned time before going on.
float HiddenMatchingElements::DropBoardOut()
{
    SetUpPhysics(static_cast<float>(GetGameWidth()));
    const boost::shared_ptr<Clip> board = SceneClip("_root.Board");
    for (int k = 0; board && k < board->GetChildCount(); ++k) {
        const boost::shared_ptr<Clip> clip = boost::dynamic_pointer_cast<Clip>(board->GetChild(k));
        if (!clip)
            continue;
        const boost::shared_ptr<TSimplePhysic> body = TSimplePhysic::TSimplePhysicFromClip(kBodySize, kBodySize, clip);
        // Gives a start speed between -12 and -8. Up is negative, so each clip first hops up and
        // then falls; at -12 and a gravity of 20 it turns after 0.6 s.
        body->SetVelocity(0, RandFloat(4.0f) - 10 - 2);
        StartSimplePhysic(body, mCommandManager, kDropTime);
    }
    return kDropTime;
}

}  // namespace Tesmi
