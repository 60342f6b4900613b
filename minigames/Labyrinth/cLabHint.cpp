// The hint trail along the corners of the way to the exit.
#include "animation/flarnParticleSystem.h"
#include "graphics/Graphics.h"
#include "minigames/Labyrinth/cLabLevel.h"

namespace Tesmi {

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

// The trail starts on the standing point of its own half-cell, which is also its first target;
// NextStep then takes a target from the path if there is one.
cLabHint::cLabHint(int x, int y, const std::shared_ptr<cFinalPath>& path)
    : mX(float(cLabLevel::kHalfCell * x + 8)), mY(float(cLabLevel::kHalfCell * y + 8)), mCellX(x), mCellY(y),
      mPath(path)
{
    mTargetX = x;
    mTargetY = y;
    NextStep();
}

// Running out of points drops the path, and Step takes the null path as the sign to finish. Sign
// keeps only the direction: from cell 3 to cell 7 the axis gets +kSpeed, and between equal cells
// 0.
void cLabHint::NextStep()
{
    ++mPathIndex;
    if (!mPath || mPathIndex >= mPath->Count()) {
        mPath.reset();
        return;
    }
    mTargetX = mPath->CellX(mPathIndex);
    mTargetY = mPath->CellY(mPathIndex);
    mVelX = kSpeed * float(Sign(mTargetX - mCellX));
    mVelY = kSpeed * float(Sign(mTargetY - mCellY));
}

void cLabHint::Step()
{
    mX += mVelX;
    mY += mVelY;
    mCellX = int(mX / float(cLabLevel::kHalfCell));
    mCellY = int(mY / float(cLabLevel::kHalfCell));
    const float tx = float(cLabLevel::kHalfCell * mTargetX + 8), ty = float(cLabLevel::kHalfCell * mTargetY + 8);
    // Only passing the target counts as arrival. A landing exactly on it keeps the speed, and the
    // next step overshoots and is set back.
    if ((mVelX > 0 && mX > tx) || (mVelX < 0 && mX < tx)) {
        mX = tx;
        mVelX = 0;
    }
    if ((mVelY > 0 && mY > ty) || (mVelY < 0 && mY < ty)) {
        mY = ty;
        mVelY = 0;
    }
    if (mVelX != 0 || mVelY != 0)
        return;
    // The end takes two calls: one lets NextStep drop the path, the next finds none and stops the
    // particles.
    if (mPath) {
        NextStep();
    } else if (!mFinished) {
        mFinished = true;
        if (mParticle)
            mParticle->Stop(false);
    }
}

// With a particle system the trail lasts until its last particle has died.
bool cLabHint::IsFinished() const
{
    if (mParticle)
        return mFinished && mParticle->GetParticlesAlive() == 0;
    return mFinished;
}

void cLabHint::Draw(Graphics* g, int x, int y)
{
    if (mParticle) {
        mParticle->SetTransform(TesmiTransform2D::MakeTranslation(mX + float(x), mY + float(y)), true);
        mParticle->Render(g);
        return;
    }
    g->SetColor(Color(0, 255, 0, 255));
    g->FillRect(mX + float(x), mY + float(y), 4, 4);
}

}  // namespace Tesmi
