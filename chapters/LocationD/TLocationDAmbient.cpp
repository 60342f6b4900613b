// The ambient life of chapter D: a bat in the current scene, eyes in the dark
// of D2 and D3, a glow-worm across D1, a shadow past D1's closed gate with
// footsteps, and a spider in D2. Each plays once and schedules its next call.
#include "chapters/LocationD/TLocationD.h"
#include "chapters/BlinkingEyes.h"

#include <cmath>
#include <cstdlib>

#include <boost/make_shared.hpp>

#include "animation/CirclePath.h"
#include "animation/PathWalker.h"
#include "core/Random.h"
#include "core/StringUtils.h"
#include "resources/AnimDesc.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/ResourceRefs.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TImageExRenderable.h"
#include "scenegraph/TTransform.h"
#include "shell/TMenuWidget.h"

namespace Tesmi {

namespace {

// The glow-worm's way across D1, from off the right edge to off the left.
const TesmiVector2 kGlowWormPath[] = {
    {1030, 440}, {984, 440}, {960, 430}, {880, 450}, {880, 501}, {880, 580}, {880, 610},
    {870, 650},  {850, 705}, {820, 750}, {820, 760}, {241, 765}, {193, 694}, {148, 607},
    {155, 515},  {180, 480}, {151, 452}, {104, 457}, {51, 457},  {-10, 457}};
constexpr float kGlowWormSpeed = 25.0f;
constexpr float kGlowWormStartDelay = 3.0f;
// The shadow swings 240 px and 100 degrees, from one start point to the other.
constexpr float kShadowTravel = 240.0f;
constexpr float kShadowTurn = 100.0f;
constexpr float kFootstepInterval = 0.5f;

}  // namespace

void TLocationD::FillGlowWormPath() {
    mGlowWormPath.assign(std::begin(kGlowWormPath), std::end(kGlowWormPath));
}

void TLocationD::mMakeBat() {
    if (mCurrentSubGame && mScene)
        AnimateBats(this, "SND_COMMON_NETOPEREK", mScene->FindClip("_root.FlyingBat"),
                    FindResourceImage("IMAGE_NETOPEREK"), nullptr);
    mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationD::mMakeBat, this), 0, 10 + RandFloat(10));
}

void TLocationD::mMakeEyes() {
    // The C runtime's generator, not the program's own.
    const int r = std::rand();
    if ((mCurrentSubGame == &mSubD2 || mCurrentSubGame == &mSubD3) && mScene) {
        Image* eyesImage = FindResourceImage("IMAGE_MACRO_D_EYES");
        Image* glowImage = FindResourceImage("IMAGE_MACRO_D_EYES_2");
        // Without either picture the chain ends.
        if (!eyesImage || !glowImage) return;
        const boost::shared_ptr<Clip> clip = mScene->FindClip("_root.Eyes" + std::to_string(r % 3 + 1));
        if (clip)
            LayBlinkingEyes(*clip, eyesImage, glowImage,
                            [this](const boost::function<void()>& step, float delay) { RunLaterUnsaved(step, delay); });
    }
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationD::mMakeEyes, this), 0, static_cast<float>(std::rand() % 5 + 3));
}

void TLocationD::mMakeGlowWorm() {
    const boost::shared_ptr<Clip> clip = mSubD1.mScene ? mSubD1.mScene->FindClip("_root.GlowWorm") : nullptr;
    float total = 0;
    if (clip && !mGlowWormPath.empty()) {
        clip->GetTransform()->mTTransformSetTranslationAbsolute(mGlowWormPath[0].x, mGlowWormPath[0].y);
        const auto walker = boost::make_shared<PathWalker>(clip);
        for (std::size_t i = 1; i < mGlowWormPath.size(); ++i) {
            const float dx = mGlowWormPath[i].x - mGlowWormPath[i - 1].x;
            const float dy = mGlowWormPath[i].y - mGlowWormPath[i - 1].y;
            const float length = std::sqrt(dx * dx + dy * dy);
            // The arcs alternate in the direction in which they bend.
            walker->AddCirclePath(CirclePath::CirclePathAtSpeed(dx, dy, 0.85f * length, kGlowWormSpeed, i % 2 == 1, true));
        }
        StartPathWalker(walker, &mCommandManager, kGlowWormStartDelay);
        total = walker->GetTotalTime();
    }
    mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationD::mMakeGlowWorm, this), 0, total + 5 + RandFloat(10));
}

void TLocationD::mMakeMovingShadow() {
    const auto schedule = [this] {
        mShadowCommand = mCommandManager.AddCommand(nsFunctionInfo::Bind(&TLocationD::mMakeMovingShadow, this), 0,
                                                    7 + RandFloat(10));
    };
    // The first call of a chain only schedules.
    if (!mShadowCommand) {
        schedule();
        return;
    }
    mShadowCommand->Finish();
    mShadowCommand.reset();
    const float d = RandInt(2) == 0 ? -1.0f : 1.0f;
    const boost::shared_ptr<Clip> shadow = mSubD1.mScene ? mSubD1.mScene->FindClip("_root.Shadow") : nullptr;
    const float t = RandFloat(2) + 1;
    if (shadow) {
        const boost::shared_ptr<TTransform> transform = shadow->GetTransform();
        transform->SetTranslation(d < 0 ? 620.0f : 380.0f, 0);
        transform->SetRotationDegrees(d < 0 ? 50.0f : -50.0f);
        MoveTransform(transform, kShadowTravel * d / t, 0, t, 0, true);
        RotateTransform(transform, kShadowTurn * d / t, t, 0, true);
    }
    // The steps are not saved: entering D1 after a load starts a new shadow.
    for (float s = 0; s < t; s += kFootstepInterval)
        RunLaterUnsaved([this] { PlaySoundByName("SOUND_D_FOOTSTEP", 0, 1.0, false, -1.0f, false); }, s);
    schedule();
}

void TLocationD::mD2PlaySpider() {
    const boost::shared_ptr<Clip> clip = mSubD2.mScene ? mSubD2.mScene->FindClip("_root.Spider") : nullptr;
    if (clip) {
        const auto spider = boost::make_shared<TImageExRenderable>("IMAGE_SPIDER");
        clip->SetContent(spider);
        const AnimDesc* anim = GetImageAnimInfo(FindResourceImage("IMAGE_SPIDER"));
        const float length = anim ? 0.01f * static_cast<float>(anim->mTotalDuration) : 0.0f;
        spider->PlayFromStart();
        RunLaterUnsaved([clip] { clip->SetContent(boost::shared_ptr<TClipContent>()); }, length);
    }
    AddTimedCommand(nsFunctionInfo::Bind(&TLocationD::mD2PlaySpider, this), 0, RandomFloat(10, 15));
}

}  // namespace Tesmi
