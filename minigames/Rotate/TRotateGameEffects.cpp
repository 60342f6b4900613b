// What a solved rotation level does to the machine in the scene: the final
// tube lights, oil pours from the spout and the outlet, the hinge is oiled
// and the glow moves on to the next one.
#include "minigames/Rotate/TRotateGame.h"

#include <cstdio>

#include "animation/TFaderInf.h"
#include "core/LookupLog.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

namespace {

constexpr float kOilTime = 0.4f;
constexpr float kOutOilDelay = 0.75f;
constexpr float kHingeDelay = 1.5f;
constexpr float kOilSoundTime = 3.0f;
constexpr float kFinishSoundDelay = 0.5f;

std::string Numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

}  // namespace

void TRotateGame::PlayStageEffects()
{
    const int n = mLevelIndex;
    if (mAllSolved)
        PlaySoundByNameLater(kFinishSoundDelay, "SND_COMMON_MG_FINISH", 0, 1.0, false, -1, false);
    else
        PlaySoundByName("SND_ROT_STAGE_FINISH", 0, 1.0, false, -1, false);
    SetTubeColor(Numbered("_root.Rotate.FinalTubes.Tube%d", n), Color::FromRGBA(180, 230, 50, 255));
    AddTimedCommand(nsFunctionInfo::Bind(&TRotateGame::SetHingeOiled, this, n, false), 0, kHingeDelay);
    AddTimedCommand(nsFunctionInfo::Bind(&TRotateGame::PlayOutOil, this), 0, kOutOilDelay);
    mInputLock = true;
    mResetLock = true;
    PlaySpoutOil();
}

void TRotateGame::PlaySpoutOil()
{
    if (!mOilAnimation)
        return;
    PlaySoundByName("SND_ROT_OIL", 0, 1.0, true, kOilSoundTime, false);
    mEnableImageA("_root.Rotate.Spout", false);
    mEnableImageA("_root.Rotate.OilAnim", true);
    if (const auto anim = FindSceneObject<TImageExRenderable>(mScene, "_root.Rotate.OilAnim")) {
        anim->PlayFromStart();
        anim->Resume();
    }
    CallLater([this] { EndSpoutOil(); }, kOilTime);
}

void TRotateGame::EndSpoutOil()
{
    mEnableImageA("_root.Rotate.Spout", true);
    mEnableImageA("_root.Rotate.OilAnim", false);
    mEnableImageA("_root.Rotate.Oil", true);
}

void TRotateGame::PlayOutOil()
{
    if (!mOilAnimation)
        return;
    mEnableImageA("_root.Rotate.Out.OilAnim", true);
    if (const auto anim = FindSceneObject<TImageExRenderable>(mScene, "_root.Rotate.Out.OilAnim")) {
        anim->PlayFromStart();
        anim->Resume();
    }
    CallLater([this] { EndOutOil(); }, kOilTime);
}

void TRotateGame::EndOutOil()
{
    mEnableImageA("_root.Rotate.Out.OilAnim", false);
    mEnableImageA("_root.Rotate.Out.Oil", true);
}

void TRotateGame::SetHingeOiled(int hinge, bool instant)
{
    mEnableImageA(Numbered("_root.Rotate.Hinges.Hinge%d", hinge), true);
    if (const auto rust = FindSceneObject<TFaderInf>(mScene, Numbered("_root.Rotate.Hinges.RustHinge%d", hinge))) {
        if (instant) {
            rust->SetRunning(false);
        } else {
            // The rust fades away once and stays gone: left to cycle, it
            // came back over the oiled hinge.
            rust->SetFadeInFirst(false);
            rust->SetLooping(false);
            rust->SetCycles(0);
            rust->Start();
        }
    }
    if (const auto glow = FindSceneObject<TFaderInf>(mScene, Numbered("_root.Rotate.Hinges.GlowHinge%d", hinge))) {
        if (instant) {
            glow->SetRunning(false);
        } else {
            // The glow ends after its current cycle.
            glow->SetCycles(glow->IsFadingIn() ? 1 : 0);
            glow->SetLooping(false);
        }
    }
    // The glow moves on to the next hinge; after the last there is none.
    const auto next = [&] {
        const LookupLog::Optional optional;
        return FindSceneObject<TFaderInf>(mScene, Numbered("_root.Rotate.Hinges.GlowHinge%d", hinge + 1));
    }();
    if (next)
        next->Start();
}

void TRotateGame::SetTubeColor(const std::string& path, const Color& color)
{
    if (const auto tube = FindSceneObject<TImageExRenderable>(mScene, path)) {
        tube->SetImageColor(color);
        tube->SetColorized(true);
    }
}

}  // namespace Tesmi
