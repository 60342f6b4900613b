// The particle effects with which hints point at their targets: a spiral
// around a point while the view pans there, or a particle circling a point.
// Every effect lives under "_root" of the current sub-location's scene and
// leaves it once its particle has played; nothing of it is saved.
#include <boost/make_shared.hpp>

#include "animation/CirclePath.h"
#include "animation/PathWalker.h"
#include "core/IZoomManager.h"
#include "core/System.h"
#include "game/TakeUseGamesBase.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TParticleControler.h"

namespace Tesmi {

namespace {

// Draws hint particles and moves them along circular paths. SpawnHintParticle is the common first
// step: it puts the particle on a new clip and queues the clip's removal. ShowHintEffect and
// ShowCirclingHint then give that clip a PathWalker, and the remaining functions only choose
// particles and constants for these two. Walks and removals both run through mCommandManager, and
// without a current sub-location nothing is drawn.
constexpr float kPanTime = 0.5f;
// Equal to the radius of the first arc in kSpiral, just as ShowCirclingHint starts one radius to
// the left of its point; change the two together.
constexpr float kSpiralStartOffset = 10;
constexpr float kPi = 3.14159265358979f;

struct SpiralArc {
    float radius, startDegrees, sweepDegrees, speed;
};

// Each speed is four times its radius. Taken as distance per second, as ShowCirclingHint does,
// that is 4 radians per second on every arc, so a half circle lasts about 0.79 s and all eight
// about 6.3 s.
constexpr SpiralArc kSpiral[] = {
    {10, 0, 180, 40},   {20, 180, 180, 80},  {30, 0, 180, 120},  {40, 180, 180, 160},
    {50, 0, 180, 200},  {50, 180, 180, 200}, {60, 0, 180, 240},  {60, 180, 180, 240},
};

constexpr float kMinigameRadius = 35;
constexpr float kMinigameSpeed = 200;
constexpr float kMinigameTurns = 6;

}  // namespace

boost::shared_ptr<Clip> TakeUseGamesBase::SpawnHintParticle(const std::string& particleId, float x, float y)
{
    if (mCurrentSubGame == nullptr || !mCurrentSubGame->mScene)
        return {};
    const boost::shared_ptr<Clip> root = mCurrentSubGame->mScene->FindClip("_root");
    if (!root)
        return {};
    const SystemPtr system = MakeParticleSystem(particleId, x, y);
    if (!system)
        return {};
    const boost::shared_ptr<Clip> clip =
        root->AddNewChildFrom(boost::make_shared<TParticleControler>(system, false), "");
    if (!clip)
        return {};
    clip->SetTranslationAbsolute(x, y);
    // Weak pointers keep the queued removal from holding the scene's clips alive; if either clip
    // has gone by then, the command does nothing.
    const boost::weak_ptr<Clip> parent = root;
    const boost::weak_ptr<Clip> child = clip;
    const boost::shared_ptr<TCommand> removal = mCommandManager.AddCommand(
        [parent, child] {
            const boost::shared_ptr<Clip> from = parent.lock();
            const boost::shared_ptr<Clip> shown = child.lock();
            if (from && shown)
                from->RemoveChild(shown);
        },
        0, system->GetPlayLength());
    if (removal)
        removal->SetSaveable(false);
    return clip;
}

void TakeUseGamesBase::ShowHintEffect(const std::string& particleId, float x, float y)
{
    // The pan starts before the particle is made, so the view moves even when no particle can be
    // shown.
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StartPan(x, y, kPanTime);
    const boost::shared_ptr<Clip> clip = SpawnHintParticle(particleId, x - kSpiralStartOffset, y);
    if (!clip)
        return;
    const boost::shared_ptr<PathWalker> walker = boost::make_shared<PathWalker>(clip);
    for (const SpiralArc& arc : kSpiral)
        walker->AddCirclePath(CirclePath::CirclePathFromAngles(arc.radius, arc.startDegrees, arc.sweepDegrees,
                                                                arc.speed));
    if (const boost::shared_ptr<TCommand> walk = StartPathWalker(walker, &mCommandManager, 0))
        walk->SetSaveable(false);
}

TakeUseGamesBase::SystemPtr TakeUseGamesBase::ShowCirclingHint(const std::string& particleId, float x, float y,
                                                               float radius, float speed, float turns, bool rotate,
                                                               bool guiLayer)
{
    // A circle needs a radius; none would give an endless angular speed.
    if (!(radius > 0))
        return {};
    const boost::shared_ptr<Clip> clip = SpawnHintParticle(particleId, x - radius, y);
    if (!clip)
        return {};
    clip->SetGuiDraw(guiLayer);
    const boost::shared_ptr<PathWalker> walker = boost::make_shared<PathWalker>(clip);
    // Turns become one long sweep: 6 turns give 2160 degrees.
    walker->AddCirclePath(CirclePath::CirclePathFromAngles(radius, 0, turns * 360.0f, speed));
    if (const boost::shared_ptr<TCommand> walk = StartPathWalker(walker, &mCommandManager, 0))
        walk->SetSaveable(false);
    if (rotate) {
        // speed / radius is in radians per second, here turned into degrees with the sign
        // reversed. For speed 100 and radius 35 that is about -164 degrees per second, kept up for
        // as long as the walk lasts.
        const float degreesPerSecond = -(speed / radius) * 180.0f / kPi;
        RotateTransform(clip, degreesPerSecond, walker->GetTotalTime(), 0, false);
    }
    const boost::shared_ptr<TParticleControler> controller =
        boost::dynamic_pointer_cast<TParticleControler>(clip->GetContent());
    return controller ? controller->GetSystem() : SystemPtr();
}

void TakeUseGamesBase::ShowMinigameHint(float x, float y)
{
    ShowCirclingHint(sMinigameHintParticle, x, y, kMinigameRadius, kMinigameSpeed, kMinigameTurns, false, false);
}

void TakeUseGamesBase::ShowClickHintAt(float x, float y)
{
    ShowHintEffect(sClickHintParticle, x, y);
}

void TakeUseGamesBase::ShowMinigameHintPair(float x1, float y1, float x2, float y2)
{
    // Only the second point gets the pan, so the view goes there while the first point is merely
    // circled.
    ShowCirclingHint(sMinigameHintParticle, x1, y1, kMinigameRadius, kMinigameSpeed, kMinigameTurns, false, false);
    ShowHintEffect(sMinigameHintParticle, x2, y2);
}

}  // namespace Tesmi
