/*
 * Sets up two child materials on separate texture stages, then sets the filters, blending and
 * combine operations of the second one's stage.
 */
#include "graphics/Renderer/Renderer/DirectX/D3DCombiner.h"

#include "graphics/Renderer/Renderer/DirectX/D3D9Renderer.h"

namespace Tesmi {

bool D3DCombiner::Bind(int stage) {
    const auto renderer = D3D9Renderer::Current();
    // A combiner is used only with both children.
    if (renderer == nullptr || GetFirst() == nullptr || GetSecond() == nullptr) return false;
    const int second = stage + GetFirst()->GetStageCount() + 1;
    GetFirst()->Bind(stage);
    GetSecond()->Bind(second);
    // A child may leave another stage active, as a nested combiner does, so the second child's
    // first stage is chosen again before its states are set. These replace what the child's own
    // Bind set there.
    renderer->SetActiveStage(second);
    renderer->SetMinFilter(Renderer::kFilterLinear);
    renderer->SetMagFilter(Renderer::kFilterLinear);
    renderer->SetBlendFunc(Renderer::kBlendSrcAlpha, Renderer::kBlendInvSrcAlpha);
    if (GetCombineOp() >= 0 && GetCombineOp() <= Renderer::kOpSelectArg2)
        renderer->SetColorOp(GetCombineOp());
    // The alpha operation follows the material kind: 0 first argument, 1 second, 2 modulate.
    static const int kAlphaOps[] = {Renderer::kOpSelectArg1, Renderer::kOpSelectArg2,
                                    Renderer::kOpModulate};
    if (mKind >= 0 && mKind <= 2) renderer->SetAlphaOp(kAlphaOps[mKind]);
    return true;
}

}  // namespace Tesmi
