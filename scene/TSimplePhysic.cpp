/*
 * Moves a box, held by its centre and half sizes, under gravity and bounces it off a floor and,
 * when switched on, two side walls. Each Update moves the body, handles hits, tests for rest and
 * then writes the position to the transform. A resting body ignores Update until SetVelocity or
 * SetPosition wakes it. StartSimplePhysic has a command manager drive Update.
 */
#include "scene/TSimplePhysic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/MathHelpers.h"
#include "graphics/ApplicationSize.h"
#include "scenegraph/Binder.h"
#include "scenegraph/Clip.h"
#include "scenegraph/TCommandManager.h"
#include "scenegraph/TTransform.h"

namespace Tesmi {

// These limits are shared by all bodies. Y grows downward, so the floor is the largest y a body's
// lower edge may have.
float TSimplePhysic::sFloorY = 682.0f;
float TSimplePhysic::sGravity = 9.8f;
float TSimplePhysic::sLeftWallX = 0.0f;
float TSimplePhysic::sRightWallX = 768.0f;

// The bounce factor is a square root because it scales speed: a floor hit leaves a fifth of the
// squared speed, so 10 becomes about 4.47.
TSimplePhysic::TSimplePhysic(float width, float height, const boost::shared_ptr<TTransform>& transform)
    : mHalfWidth(width / 2), mHalfHeight(height / 2), mBounce(std::sqrt(0.2f)), mTransform(transform)
{
    if (mTransform) {
        const TesmiVector2 at = mTransform->GetTranslationAbsolute();
        mX = at.x;
        mY = at.y;
    }
}

boost::shared_ptr<TSimplePhysic> TSimplePhysic::TSimplePhysicFromClip(float width, float height,
                                                                     const boost::shared_ptr<Clip>& clip)
{
    // Without a clip the body has no transform; it still moves and calls back, but nothing on
    // screen follows it.
    return boost::shared_ptr<TSimplePhysic>(
        new TSimplePhysic(width, height, clip ? clip->GetTransform() : boost::shared_ptr<TTransform>()));
}

void TSimplePhysic::Update(float seconds)
{
    // The negated comparison also rejects NaN. A step of 0 passes and still runs the hit and rest
    // tests.
    if (mResting || !(seconds >= 0) || !std::isfinite(seconds))
        return;
    // A callback may drop the last other holder of the body.
    const boost::shared_ptr<TSimplePhysic> hold = weak_from_this().lock();

    int width = 0, height = 0;
    GetApplicationSize(width, height);
    // Speeds are in units of which 80 span the window's width and 20 its height: at 800 pixels
    // wide, a speed of 4 over half a second moves 20 pixels.
    const float dx = static_cast<float>(width) * (mVX * seconds) / 80.0f;
    const float dy = static_cast<float>(height) * (mVY * seconds + sGravity * seconds * seconds / 2.0f) / 20.0f;
    // Must follow the line for dy, which needs the speed from before the step; its gravity term
    // already covers the gain during the step.
    mVY += sGravity * seconds;
    mX += dx;
    mY += dy;

    // The callbacks see the velocity of the hit and the position before the
    // correction.
    if (mY + mHalfHeight >= sFloorY) {
        Collide(kCollisionFloor);
        // The members are read again after the callbacks, so a velocity set in one is itself
        // reflected and damped here, and a new y is overwritten below.
        mVY = -mVY * mBounce;
        mVX *= mBounce;
        mY = sFloorY - mHalfHeight;
    }
    if (mWalls) {
        if (mX - mHalfWidth <= sLeftWallX) {
            Collide(kCollisionLeftWall);
            mVX = -mVX;
            mX = sLeftWallX + mHalfWidth;
        }
        if (mX + mHalfWidth >= sRightWallX) {
            Collide(kCollisionRightWall);
            mVX = -mVX;
            mX = sRightWallX - mHalfWidth;
        }
    }

    // Height above the floor in pixels plus half the squared speed in units.
    if ((sFloorY - mY - mHalfHeight) + (mVX * mVX + mVY * mVY) / 2.0f <= 0.05f)
        Stop();
    // Comes after the rest test so that the transform also gets the final, corrected position of a
    // body that has just stopped.
    MoveTransform();
}

void TSimplePhysic::SetVelocity(float vx, float vy)
{
    mVX = vx;
    mVY = vy;
    mResting = false;
}

void TSimplePhysic::SetPosition(float x, float y)
{
    // Limits the centre, not the edges, and does so whether or not the walls are on: x = 800
    // becomes 768 with the initial limits. Y has no upper bound on the screen.
    mX = std::max(std::min(x, sRightWallX), sLeftWallX);
    mY = std::min(y, sFloorY);
    MoveTransform();
    mResting = false;
}

TRect<int> TSimplePhysic::GetBounds() const
{
    return TRect<int>(TruncateToInt(mX - mHalfWidth), TruncateToInt(mY - mHalfHeight), TruncateToInt(2 * mHalfWidth),
                      TruncateToInt(2 * mHalfHeight));
}

void TSimplePhysic::Stop()
{
    // Set before the callbacks run, so one that calls SetVelocity wakes the body and it stays
    // awake.
    mResting = true;
    const boost::shared_ptr<TSimplePhysic> hold = weak_from_this().lock();
    // By index with the length read again after every call: a callback that
    // empties the list ends the walk. Each runs from a copy of itself.
    for (std::size_t i = 0; i < mStopCallbacks.size(); ++i) {
        const StopCallback cb = mStopCallbacks[i];
        if (cb)
            cb();
    }
}

// Walks the list the way Stop does. The callbacks get a plain pointer, which the hold taken in
// Update keeps valid during the call.
void TSimplePhysic::Collide(TCollisionType type)
{
    for (std::size_t i = 0; i < mCollisionCallbacks.size(); ++i) {
        const CollisionCallback cb = mCollisionCallbacks[i];
        if (cb)
            cb(this, type);
    }
}

void TSimplePhysic::MoveTransform()
{
    if (mTransform)
        mTransform->mTTransformSetTranslationAbsolute(mX, mY);
}

void StartSimplePhysic(const boost::shared_ptr<TSimplePhysic>& body, TCommandManager& manager, float duration)
{
    if (!body)
        return;
    // A duration of 0 stands for the largest float, in effect without end. Coming to rest does not
    // cancel the command; Update just returns early until the body is woken.
    const float lasting = duration == 0 ? std::numeric_limits<float>::max() : duration;
    manager.AddStepCommand(nsFunctionInfo::Bind(&TSimplePhysic::Update, body, nsFunctionInfo::_1), lasting, 0);
}

}  // namespace Tesmi
