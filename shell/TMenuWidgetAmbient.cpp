// The ambient bat and fish that locations send off again and again.
#include "shell/TMenuWidget.h"

#include <cmath>
#include <string>

#include <boost/make_shared.hpp>

#include "animation/CirclePath.h"
#include "animation/PathWalker.h"
#include "core/LookupLog.h"
#include "core/Random.h"
#include "core/TesmiAppBase.h"
#include "game/GamesBase.h"
#include "graphics/Image.h"
#include "platform/CRuntime.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageCellRenderable.h"

namespace Tesmi {

namespace {

const char* const kBatName = "BatTree";
constexpr float kBatScale = 2.0f;
constexpr float kBatPixelsPerSecond = 1000.0f;
constexpr float kBatVolume = 0.7f;

constexpr float kNoFishDelay = 10.0f;
constexpr float kFishSpeed = 150.0f;
constexpr float kFishTurn = 90.0f;
constexpr float kFishRightAngle = -45.0f;
constexpr float kFishLeftAngle = 225.0f;
// The arc's radius against the jump's length: a little flatter than a half circle.
constexpr float kFishArcRadius = 0.6f;
constexpr float kRingsSecond = 0.5f;
constexpr float kRingsThird = 1.5f;
constexpr float kFishGone = 1.6f;
constexpr float kFishHiddenAt = -100.0f;
constexpr float kMeanSpread = 3.0f;

const char* const kFishJump = "SND_COMMON_FISH_JUMP";
const char* const kFishJumpBack = "SND_COMMON_FISH_JUMP_BACK";

// A delayed step of an ambient animation; rebuilt by the location's own
// schedule, never part of a saved game.
void Later(GamesBase* screen, float delay, const TCommand::Callback& step)
{
    if (const boost::shared_ptr<TCommand> command = screen->CallLater(step, delay))
        command->SetSaveable(false);
}

}  // namespace

bool AnimateBats(GamesBase* screen, const std::string& sound, boost::shared_ptr<Clip> parent, Image* image,
                 float* flightTime)
{
    if (!parent || image == nullptr || screen == nullptr)
        return false;
    parent->RemoveChildByName(kBatName);
    const boost::shared_ptr<Clip> bat =
        parent->AddNewChildFrom(boost::make_shared<TImageCellRenderable>(image, true, false), kBatName);
    if (!bat)
        return false;

    TesmiAppBase* app = screen->GetApp();
    const float width = static_cast<float>(app != nullptr ? app->GetWidth() : screen->GetGameWidth());
    const float height = static_cast<float>(app != nullptr ? app->GetHeight() : screen->GetGameHeight());
    const float w = static_cast<float>(image->GetWidth());
    const float h = static_cast<float>(image->GetHeight());
    const int route = RandInt(2);
    const TesmiVector2 start(-w, RandFloat(2.0f * height / 3.0f));
    TesmiVector2 end;
    if (route == 0) {
        end.x = width + w;
        end.y = RandFloat(2.0f * height / 3.0f);
    } else {
        end.x = width - RandFloat(2.0f * width / 3.0f);
        end.y = -h;
    }
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float time = std::sqrt(dx * dx + dy * dy) / kBatPixelsPerSecond;

    bat->SetScale(kBatScale, kBatScale);
    bat->SetTranslation(start.x, start.y);
    const boost::shared_ptr<TCommand> flight = screen->MoveTransform(bat, dx / time, dy / time, time, 0, false);
    if (flight) {
        // Like the fish's steps, a flight is no part of a saved game.
        flight->SetSaveable(false);
        // Only this bat: a later one under the same name stays.
        const boost::weak_ptr<Clip> from = parent;
        const boost::weak_ptr<Clip> flown = bat;
        flight->AddFinishCallback([from, flown] {
            const boost::shared_ptr<Clip> live = from.lock();
            const boost::shared_ptr<Clip> child = flown.lock();
            if (live && child)
                live->RemoveChild(child);
        });
    }
    if (app != nullptr)
        app->PlaySoundByNameEx(sound, 0, kBatVolume, false);
    if (flightTime != nullptr)
        *flightTime = time;
    return true;
}

float AnimateFishJumps(GamesBase* screen)
{
    Scene* scene = screen != nullptr ? screen->GetScene() : nullptr;
    if (scene == nullptr)
        return kNoFishDelay;
    int count = 0;
    {
        // A scene without fish has no count.
        const LookupLog::Optional optional;
        scene->GetVarInt("FishJumpCount", count, 0);
    }
    if (count <= 0)
        return kNoFishDelay;
    const int place = Platform::CrtRand() % count + 1;
    TesmiVector2 at;
    bool left = false;
    float distance = 0;
    bool rings = true;
    float mean = 6.0f;
    scene->GetVarPoint(("FishJumpPos_" + std::to_string(place)).c_str(), at, TesmiVector2(100, 100));
    scene->GetVarBool(("FishJumpLeft_" + std::to_string(place)).c_str(), left, false);
    scene->GetVarFloat(("FishJumpDist_" + std::to_string(place)).c_str(), distance, 0.0f);
    scene->GetVarBool("FishShowRounds", rings, true);
    scene->GetVarFloat("FishJumpNextTime", mean, 6.0f);
    const float next = mean + RandFloat(2.0f * kMeanSpread) - kMeanSpread;

    const boost::shared_ptr<Clip> fish = scene->FindClip("_root.Fish");
    const boost::shared_ptr<Clip> body = scene->FindClip("_root.Fish.imClip");
    // A scene that names jump places but lacks the fish has nothing to jump.
    if (!fish || !body)
        return next;

    const float length = std::fabs(distance);
    const float endX = left ? -length : length;
    fish->SetTranslationAbsolute(at.x, at.y);
    body->SetTranslation(0, 0);
    body->SetRotationDegrees(left ? kFishLeftAngle : kFishRightAngle);
    if (const boost::shared_ptr<Clip> out = scene->FindClip("_root.Fish.jumpOut"))
        out->SetTranslation(0, 0);
    if (const boost::shared_ptr<Clip> in = scene->FindClip("_root.Fish.jumpIn"))
        in->SetTranslation(endX, 0);

    // Up and over: clockwise on the screen to the right, the other way to the left.
    const float radius = std::fmax(length * kFishArcRadius, 1.0f);
    const auto walker = boost::make_shared<PathWalker>(body);
    walker->AddCirclePath(CirclePath::CirclePathAtSpeed(endX, 0, radius, kFishSpeed, !left, true));
    const float t = walker->GetTotalTime();
    if (const boost::shared_ptr<TCommand> walk = StartPathWalker(walker, &screen->GetCommandManager(), 0))
        walk->SetSaveable(false);
    if (t > 0) {
        if (const boost::shared_ptr<TCommand> turn =
                screen->RotateTransform(body, (left ? -kFishTurn : kFishTurn) / t, t, 0, false))
            turn->SetSaveable(false);
    }

    // The later steps act on the scene the fish jumped in, which the screen
    // may have left meanwhile: the fish hides there, and its splashes and
    // rings are fired only while that scene is still the one shown.
    const boost::weak_ptr<Scene> home = scene->GetSharedPtr();
    const auto fire = [screen, home](const std::string& path) {
        const boost::shared_ptr<Scene> live = home.lock();
        if (live && screen->GetScene() == live.get())
            screen->mFireParticle(path);
    };
    screen->mEnableImageA("_root.Fish.imClip.im", true);
    Later(screen, t, [screen, home] { screen->mEnableImageB("_root.Fish.imClip.im", home, false); });
    fire("_root.Fish.jumpOut.parSplash");
    Later(screen, t, [fire] { fire("_root.Fish.jumpIn.parSplash"); });
    if (rings) {
        const float delays[] = {0.0f, kRingsSecond, kRingsThird};
        for (int k = 0; k < 3; ++k) {
            const std::string suffix = ".parRounds" + std::to_string(k + 1);
            const std::string out = "_root.Fish.jumpOut" + suffix;
            const std::string in = "_root.Fish.jumpIn" + suffix;
            if (delays[k] == 0.0f)
                fire(out);
            else
                Later(screen, delays[k], [fire, out] { fire(out); });
            Later(screen, t + delays[k], [fire, in] { fire(in); });
        }
    }
    screen->PlaySoundByName(kFishJump, 0, 1.0, false, -1.0f, false);
    // Through the ambient's own unsaved step: a saved game keeps no fish in flight.
    Later(screen, t, [screen] { screen->PlaySoundByName(kFishJumpBack, 0, 1.0, false, -1.0f, false); });
    const boost::weak_ptr<Clip> gone = fish;
    Later(screen, t + kFishGone, [gone] {
        if (const boost::shared_ptr<Clip> live = gone.lock())
            live->mTTransformSetTranslationAbsolute(kFishHiddenAt, kFishHiddenAt);
    });
    return next;
}

}  // namespace Tesmi
