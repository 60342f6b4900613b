/*
 * Dims the screen with a black cover that spot images thin out, holds it, then fades it away.
 * Start resets the timing and drops the old spots, and each AddSpot then stores a transform and
 * has RenderMask rebuild a reduced-size mask whose alpha says how dark each place is. Update
 * counts through the hold and lowers the shared alpha during the fade, and Draw stretches the mask
 * over the screen with that alpha until the effect is finished. The spot image must be set before
 * spots are added.
 */
#include "game/Highlighting.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>

#include "core/System.h"
#include "core/TesmiAppBase.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"

namespace Tesmi {

namespace {

// Screen size assumed while there is no application object.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// The blend pair a new Graphics draws with: source alpha, inverse source alpha.
constexpr int kBlendSrcAlpha = 4;
constexpr int kBlendInvSrcAlpha = 5;

int AppWidth()
{
    return gApp ? gApp->GetWidth() : kDefaultWidth;
}

int AppHeight()
{
    return gApp ? gApp->GetHeight() : kDefaultHeight;
}

}  // namespace

// While this is null, AddSpot refuses spots, and Update and Draw do nothing.
Image* Highlighting::sSpotImage = nullptr;

Highlighting::~Highlighting() = default;

bool Highlighting::HasSpotImage()
{
    return sSpotImage != nullptr && sSpotImage->GetWidth() > 0;
}

// Call this before AddSpot, because it empties the spot list without redrawing the mask. The fade
// time is kept at or above a minimum because Update divides by it.
void Highlighting::Start(float hold, std::uint8_t alpha, float fade)
{
    mSpots.clear();
    mElapsed = 0;
    mAlpha = mDrawAlpha = alpha;
    mHoldTime = hold;
    mFinished = false;
    mStarted = true;
    mFadeTime = fade <= kMinFadeTime ? kMinFadeTime : fade;
}

int Highlighting::AddSpot(int x, int y, int radius)
{
    if (!HasSpotImage())
        return -1;
    // The inner max keeps the upper bound from falling below the lower one on a very narrow
    // screen, which std::clamp does not allow.
    const int clamped = std::clamp(radius, kMinSpotRadius, std::max(kMinSpotRadius, AppWidth()));
    const boost::shared_ptr<TTransform> spot = boost::make_shared<TTransform>();
    // The clamped value becomes the drawn width: 128 with an image 256 wide gives a scale of 0.5.
    spot->SetScaleUniform(static_cast<float>(clamped) / static_cast<float>(sSpotImage->GetWidth()));
    spot->SetTranslation(static_cast<float>(x), static_cast<float>(y));
    mSpots.push_back(spot);
    RenderMask();
    return static_cast<int>(mSpots.size()) - 1;
}

std::vector<Highlighting::Spot> Highlighting::GetSpots() const
{
    std::vector<Spot> spots;
    const float width = HasSpotImage() ? static_cast<float>(sSpotImage->GetWidth()) : 0.0f;
    for (const boost::shared_ptr<TTransform>& spot : mSpots) {
        const TesmiVector2 at = spot->GetTranslation();
        // Reverses AddSpot's scale; rounding keeps a float result such as 127.99 from being
        // reported as 127.
        spots.push_back({static_cast<int>(at.x), static_cast<int>(at.y),
                         static_cast<int>(std::lround(spot->GetScale().x * width))});
    }
    return spots;
}

// Redraws every spot, since the target is cleared each time. It reads the spot image unchecked, so
// the caller must have tested HasSpotImage.
void Highlighting::RenderMask()
{
    const std::shared_ptr<Renderer> renderer = System::GetRenderer();
    if (!renderer)
        return;
    const int width = AppWidth() / kMaskDivisor;
    const int height = AppHeight() / kMaskDivisor;
    if (width <= 0 || height <= 0)
        return;
    if (!mMaskTarget) {
        mMaskImage = renderer->CreateImage();
        mMaskTarget = renderer->CreateImage();
        if (!mMaskTarget || !mMaskImage || !mMaskTarget->CreateRenderTarget(width, height, 0)) {
            // Dropping both images lets the next AddSpot try the creation again.
            mMaskTarget.reset();
            mMaskImage.reset();
            return;
        }
    }
    renderer->SetRenderTarget(mMaskTarget.get());
    int vx = 0, vy = 0, vw = 0, vh = 0;
    renderer->GetViewport(vx, vy, vw, vh);
    const std::uint32_t clearColour = renderer->GetClearColor();
    int src = 0, dst = 0;
    renderer->GetBlendFunc(src, dst);
    renderer->SetViewport(0, 0, width, height);
    renderer->SetClearColor(kOpaqueWhite);
    if (renderer->BeginFrame()) {
        renderer->ClearTarget();
        Graphics g;
        g.SetColor(Color(255, 255, 255, 255));
        renderer->SetAlphaBlend(true);
        renderer->SetBlendFunc(kBlendSrcAlpha, kBlendInvSrcAlpha);
        const float imageWidth = static_cast<float>(sSpotImage->GetWidth());
        const float imageHeight = static_cast<float>(sSpotImage->GetHeight());
        for (const boost::shared_ptr<TTransform>& spot : mSpots) {
            const float scale = spot->GetScale().x;
            const TesmiVector2 at = spot->GetTranslation();
            const int w = static_cast<int>(imageWidth * scale / kMaskDivisor);
            const int h = static_cast<int>(imageHeight * scale / kMaskDivisor);
            // Centres the spot in mask coordinates: with a divisor of 4, x 400 and a reduced width
            // of 50 give 100 - 25 = 75.
            const int left = static_cast<int>(at.x / kMaskDivisor - static_cast<float>(w) / 2);
            const int top = static_cast<int>(at.y / kMaskDivisor - static_cast<float>(h) / 2);
            g.DrawImageStretched(sSpotImage, static_cast<float>(left), static_cast<float>(top),
                                 static_cast<float>(w), static_cast<float>(h));
        }
        renderer->EndFrame();
    }
    renderer->SetBlendFunc(src, dst);
    renderer->SetClearColor(clearColour);
    renderer->SetRenderTarget(nullptr);
    renderer->SetViewport(vx, vy, vw, vh);

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    if (!mMaskTarget->ReadPixels(0, 0, width, height, pixels.data()))
        return;
    // The first byte of every pixel becomes its alpha.
    for (std::uint32_t& pixel : pixels)
        pixel = (pixel & 0x00FFFFFFu) | ((pixel & 0xFFu) << 24);
    mMaskImage->CreateFromPixels(width, height, pixels.data());
}

void Highlighting::Update(float seconds)
{
    if (!HasSpotImage() || mFinished || !mStarted)
        return;
    mElapsed += seconds;
    if (mElapsed <= mHoldTime)
        return;
    // Scales the alpha left by the previous update, not the starting one. With hold 1, fade 1 and
    // alpha 200, updates at 1.25 and 1.5 seconds give 150, then 75.
    float a = static_cast<float>(mAlpha) * (1.0f - (mElapsed - mHoldTime) / mFadeTime);
    // A long frame can overshoot the fade, and a negative float must not reach the unsigned cast.
    if (a < 0)
        a = 0;
    mAlpha = mDrawAlpha = static_cast<std::uint8_t>(a);
    if (mAlpha == 0)
        mFinished = true;
}

void Highlighting::Hide()
{
    // Skips the rest of the hold, so the next update with time in it starts the fade.
    if (!mFinished)
        mElapsed = mHoldTime;
}

void Highlighting::Draw(Graphics* g, const TesmiTransform2D* /*matrix*/)
{
    if (!g || !HasSpotImage() || mFinished || !mStarted || !mMaskImage)
        return;
    const Color colour = g->GetColor();
    const bool tint = g->GetTintImages();
    // Tinting with black leaves only the mask's alpha to shape the cover; the caller's colour and
    // tint setting are put back afterwards.
    g->SetTintImages(true);
    g->SetColor(Color(0, 0, 0, mDrawAlpha));
    // Rounds the size down to a multiple of the divisor so that mask pixels scale evenly: with 4,
    // a width of 1026 is drawn as 1024.
    g->DrawImageStretched(mMaskImage.get(), 0, 0, static_cast<float>(AppWidth() / kMaskDivisor * kMaskDivisor),
                          static_cast<float>(AppHeight() / kMaskDivisor * kMaskDivisor));
    g->SetColor(colour);
    g->SetTintImages(tint);
}

}  // namespace Tesmi
