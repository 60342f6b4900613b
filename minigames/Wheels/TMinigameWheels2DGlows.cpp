// The wheels screen's glows: the hover glow of a wheel and the good glow, in
// the target's colour, of every wheel at the target.
#include "minigames/Wheels/TMinigameWheels2D.h"

#include "animation/TFader.h"
#include "animation/cFaderControler2.h"
#include "core/Color.h"
#include "scene/Scene.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TImageExRenderable.h"

namespace Tesmi {

namespace {

std::string GlowPath(int arm, const char* glow)
{
    return "_root.Table.Arm" + std::to_string(arm) + ".Wheel." + glow;
}

}  // namespace

void TMinigameWheels2D::OnWheelEnter(int arm) { mEnableImageA(GlowPath(arm, "Glow"), true); }

void TMinigameWheels2D::OnWheelLeave(int arm) { mEnableImageA(GlowPath(arm, "Glow"), false); }

// Shows or hides one wheel's glow according to whether its position equals the target. The index
// counts from zero, the glow's path from one.
void TMinigameWheels2D::UpdateGoodGlow(int wheel, bool animated)
{
    if (wheel < 0 || static_cast<std::size_t>(wheel) >= mPositions.size())
        return;
    const bool good = mPositions[static_cast<std::size_t>(wheel)] == mTargetIndex;
    const auto image = FindSceneObject<TImageExRenderable>(mScene, GlowPath(wheel + 1, "GoodGlow"));
    if (!image)
        return;
    image->SetImageColor(Color::FromARGB(mTargetColour));
    if (!animated) {
        image->SetVisible(good);
        return;
    }
    // A hidden image has to be shown before its fade in can be seen. When fading out it stays
    // visible, and the timed command below hides it.
    if (good)
        image->SetVisible(true);
    FadeFaderInOut(image->GetFader(), mCommandManager, good, kGlowFadeTime, 0);
    AddTimedCommand(nsFunctionInfo::Bind(&TImageExRenderable::mSetVisible, image, good), 0, kGlowHideTime);
}

void TMinigameWheels2D::UpdateGoodGlows(bool animated)
{
    for (int i = 0; i < mWheelCount; ++i)
        UpdateGoodGlow(i, animated);
}

// Clears the glows without looking at the positions, because NextStage has already scrambled them
// for the new stage.
void TMinigameWheels2D::FadeOutGoodGlows()
{
    for (int arm = 1; arm <= mWheelCount; ++arm) {
        const auto image = FindSceneObject<TImageExRenderable>(mScene, GlowPath(arm, "GoodGlow"));
        if (!image || !image->IsVisible())
            continue;
        // Starts the fade from full strength, whatever an earlier fade left behind.
        image->GetFader()->SetFade(1.0f);
        FadeFaderInOut(image->GetFader(), mCommandManager, false, kGlowFadeTime, 0);
        // The image is bound into the command, so the delayed hiding acts on the same object the
        // fade was started on.
        AddTimedCommand(nsFunctionInfo::Bind(&TImageExRenderable::mSetVisible, image, false), 0, kGlowHideTime);
    }
}

TESMI_REGISTER_CALLBACK(TMinigameWheels2D, UpdateGoodGlows);

}  // namespace Tesmi
