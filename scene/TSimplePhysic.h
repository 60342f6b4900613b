#pragma once
// A box-shaped point body that falls under gravity, bounces on a floor and
// rebounds from two side walls, moving one scene-graph node after every
// step. Gravity, the floor and the walls are shared by all bodies.
//
// Positions and half extents are pixels; velocities and gravity are in
// units of game width / 80 pixels horizontally and game height / 20 pixels
// vertically, per second.
#include <functional>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "core/TRect.h"
#include "core/TesmiVector2.h"

namespace Tesmi {

class Clip;
class TCommandManager;
class TTransform;

enum TCollisionType { kCollisionFloor = 0, kCollisionLeftWall = 1, kCollisionRightWall = 2 };

class TSimplePhysic : public boost::enable_shared_from_this<TSimplePhysic> {
public:
    using CollisionCallback = std::function<void(TSimplePhysic*, TCollisionType)>;
    using StopCallback = std::function<void()>;

    // Starts at the transform's world position with no velocity and not
    // resting: it falls from the first step.
    TSimplePhysic(float width, float height, const boost::shared_ptr<TTransform>& transform);
    static boost::shared_ptr<TSimplePhysic> TSimplePhysicFromClip(float width, float height,
                                                                 const boost::shared_ptr<Clip>& clip);

    // One step of `seconds`; a negative or non-finite step does nothing.
    void Update(float seconds);

    // Setting the velocity or the position wakes the body.
    void SetVelocity(float vx, float vy);
    void SetVelocityVector(const TesmiVector2& v) { SetVelocity(v.x, v.y); }
    TesmiVector2 GetVelocity() const { return TesmiVector2(mVX, mVY); }
    // x is kept between the walls and y above the floor line (the centre,
    // not the box); the node moves there at once.
    void SetPosition(float x, float y);
    void SetPositionVector(const TesmiVector2& p) { SetPosition(p.x, p.y); }
    void MoveBy(float dx, float dy) { SetPosition(mX + dx, mY + dy); }
    TesmiVector2 GetPosition() const { return TesmiVector2(mX, mY); }
    // The box truncated toward zero; values beyond the int range saturate.
    TRect<int> GetBounds() const;
    float GetHalfWidth() const { return mHalfWidth; }
    float GetHalfHeight() const { return mHalfHeight; }
    const boost::shared_ptr<TTransform>& GetTransform() const { return mTransform; }

    void SetBounce(float bounce) { mBounce = bounce; }
    void SetWallsEnabled(bool enabled) { mWalls = enabled; }
    bool IsResting() const { return mResting; }
    void Wake() { mResting = false; }
    // Rests the body and calls every stop callback, also when it rested already.
    void Stop();

    void AddCollisionCallback(const CollisionCallback& cb) { mCollisionCallbacks.push_back(cb); }
    void AddStopCallback(const StopCallback& cb) { mStopCallbacks.push_back(cb); }
    void ClearCollisionCallbacks() { mCollisionCallbacks.clear(); }
    void ClearStopCallbacks() { mStopCallbacks.clear(); }

    // The values shared by all bodies, read in every step.
    static void SetFloorY(float y) { sFloorY = y; }
    static float GetFloorY() { return sFloorY; }
    static void SetGravity(float gravity) { sGravity = gravity; }
    static float GetGravity() { return sGravity; }
    static void SetLeftWallX(float x) { sLeftWallX = x; }
    static float GetLeftWallX() { return sLeftWallX; }
    static void SetRightWallX(float x) { sRightWallX = x; }
    static float GetRightWallX() { return sRightWallX; }

private:
    void Collide(TCollisionType type);
    void MoveTransform();

    static float sFloorY;
    static float sGravity;
    static float sLeftWallX;
    static float sRightWallX;

    bool mResting = false;
    bool mWalls = true;
    float mX = 0;
    float mY = 0;
    float mVX = 0;
    float mVY = 0;
    float mHalfWidth = 0;
    float mHalfHeight = 0;
    float mBounce;
    boost::shared_ptr<TTransform> mTransform;
    std::vector<CollisionCallback> mCollisionCallbacks;
    std::vector<StopCallback> mStopCallbacks;
};

// Steps the body from a command of the manager for `duration` seconds; 0
// stands for the largest float, that is, until the command is removed. The
// command holds the body.
void StartSimplePhysic(const boost::shared_ptr<TSimplePhysic>& body, TCommandManager& manager, float duration);

}  // namespace Tesmi
