#include "game/Highlighting.h"

#include <algorithm>

#include "core/TesmiAppBase.h"
#include "graphics/Graphics.h"

namespace Tesmi {

namespace {

constexpr int kMinSpotRadius = 32;
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

int GameHeight()
{
    return gApp ? gApp->GetHeight() : kDefaultHeight;
}

int GameWidth()
{
    return gApp ? gApp->GetWidth() : kDefaultWidth;
}

}  // namespace

Highlighting::~Highlighting() = default;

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
    mSpots.push_back({x, y, std::clamp(radius, kMinSpotRadius, std::max(kMinSpotRadius, GameHeight()))});
    return static_cast<int>(mSpots.size()) - 1;
}

void Highlighting::Update(float seconds)
{
    if (!mStarted || mFinished)
        return;
    mElapsed += seconds;
    if (mElapsed <= mHoldTime)
        return;
    const float left = 1.0f - (mElapsed - mHoldTime) / mFadeTime;
    if (left <= 0) {
        mFinished = true;
        mAlpha = mDrawAlpha = 0;
        return;
    }
    mDrawAlpha = static_cast<std::uint8_t>(mAlpha * left);
}

void Highlighting::Hide()
{
    if (!mFinished && mElapsed < mHoldTime)
        mElapsed = mHoldTime;
}

void Highlighting::Draw(Graphics* g, const TesmiTransform2D* /*matrix*/)
{
    if (!g || !IsActive())
        return;
    const Color colour = g->GetColor();
    g->SetColor(Color(0, 0, 0, mDrawAlpha));
    g->FillRect(0, 0, static_cast<float>(GameWidth()), static_cast<float>(GameHeight()));
    g->SetColor(colour);
}

}  // namespace Tesmi
