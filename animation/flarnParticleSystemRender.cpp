// Drawing of a particle system: one batch of transformed quads per system.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "animation/flarnParticleSystem.h"
#include "core/Color.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/ImageDrawParams.h"

namespace FLARN {

using namespace Tesmi;

namespace {

constexpr int kNormalMode = 0;
constexpr int kAdditiveMode = 1;

// Every system draws through this one buffer; it grows to the largest
// particle count drawn so far and never shrinks (main thread only).
std::vector<ImageMatrixBatchItem>& SharedBatch(std::size_t atLeast)
{
    static std::vector<ImageMatrixBatchItem> items;
    if (items.size() < atLeast)
        items.resize(atLeast);
    return items;
}

// A colour component as a byte, clamped first so that a colour key outside
// 0..1 or a NaN can never spill into the neighbouring bytes.
std::uint32_t ToByte(float component, float effective)
{
    const float v = component * 255.0f * effective;
    if (!(v > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(std::min(v, 255.0f));
}

}  // namespace

std::uint32_t flarnParticleSystem::PackColor(const flarnColor& c) const
{
    return ToByte(c.a, mEffectiveColor[0]) << 24 | ToByte(c.r, mEffectiveColor[1]) << 16 |
           ToByte(c.g, mEffectiveColor[2]) << 8 | ToByte(c.b, mEffectiveColor[3]);
}

void flarnParticleSystem::Render(Graphics* g)
{
    if (!mImage || !g)
        return;
    const int mode = g->GetDrawMode();
    if (mInfo.mbAdditiveBlend && mode == kNormalMode)
        g->SetDrawMode(kAdditiveMode);
    else if (!mInfo.mbAdditiveBlend && mode == kAdditiveMode)
        g->SetDrawMode(kNormalMode);
    const bool tint = g->GetTintImages();
    g->SetTintImages(true);
    const Color savedColor = g->GetColor();

    const std::size_t count = static_cast<std::size_t>(mParticlesAlive);
    std::vector<ImageMatrixBatchItem>& items = SharedBatch(count);
    const float w = mImage->GetWidthF();
    const float h = mImage->GetHeightF();
    for (std::size_t i = 0; i < count; ++i) {
        const ParticleRecord& p = mParticles[i];
        ImageMatrixBatchItem& item = items[i];
        const float s = p.mSize * mScale;
        const flarnVector local = p.mLocation - mInfo.vecLocation;
        const TesmiVector2 q = p.mTransform.TransformPoint(TesmiVector2(local.x, local.y));
        item.mMatrix.SetRotation(p.mTransform.GetRotation() + p.mSpin * p.mAge);
        item.mMatrix.Scale(s, s);
        item.mMatrix.Translate(mOffset.x + q.x, mOffset.y + q.y);
        item.mWidth = w;
        item.mHeight = h;
        item.mSource = TRect<float>(0, 0, 1, 1);
        item.mColor = PackColor(p.mColor);
    }

    g->SetColor(Color::White);
    if (count > 0)
        g->DrawImageBatchTransformed(mImage, items.data(), mParticlesAlive);
    g->SetColor(savedColor);
    g->SetTintImages(tint);
    g->SetDrawMode(mode);
}

}  // namespace FLARN
