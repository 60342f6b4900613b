#include "game/PointerHint.h"

#include "core/Color.h"
#include "graphics/Graphics.h"
#include "graphics/widgets/Hint.h"

namespace Tesmi {

PointerHint::PointerHint() : mBubble(std::make_shared<Hint>())
{
    mBubble->SetFadeTime(kDefaultFadeTime);
    mBubble->mTimed = true;
}

PointerHint::~PointerHint() = default;

void PointerHint::Show(float x, float y, float targetX, float targetY, float seconds, bool showFrame)
{
    mPosX = x;
    mPosY = y;
    mTargetX = targetX;
    mTargetY = targetY;
    mShowFrame = showFrame;
    mBubble->Show(seconds);
}

void PointerHint::Hide()
{
    if (mBubble->IsShowing())
        mBubble->FinishShow(true);
}

void PointerHint::SetFadeTime(float seconds)
{
    mBubble->SetFadeTime(seconds);
}

void PointerHint::Update(float seconds)
{
    mTime += seconds;
    mBubble->Update(seconds);
}

bool PointerHint::IsShowing() const
{
    return mBubble->IsShowing();
}

int PointerHint::ComputeAlpha() const
{
    return mBubble->ComputeAlpha();
}

void PointerHint::Draw(Graphics* g)
{
    if (!g || !IsShowing())
        return;
    const Color colour = g->GetColor();
    g->SetColor(Color(255, 255, 255, ComputeAlpha()));
    g->DrawLine(static_cast<int>(mPosX), static_cast<int>(mPosY), static_cast<int>(mTargetX),
                static_cast<int>(mTargetY));
    g->SetColor(colour);
}

}  // namespace Tesmi
