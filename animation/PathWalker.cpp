/*
 * Walks a transform through a queue of paths. StartPathWalker binds mUpdate to a timed command;
 * each update asks the front path's start callback if one is due, adds the step to mTime, moves
 * the transform by the change in position, and retires the path once its duration is reached.
 * Retired paths leave the queue, or rejoin it at the back when looping.
 */
#include "animation/PathWalker.h"

#include <algorithm>
#include <cfloat>

#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include "animation/SavedFlag.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommandManager.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::PathWalker)

namespace Tesmi {

TESMI_REGISTER_CALLBACK(PathWalker, mUpdate);

PathWalker::PathWalker(const boost::shared_ptr<Clip>& clip)
{
    if (clip)
        mTransform = clip->GetTransform();
}

PathWalker::~PathWalker() = default;

PathWalker& PathWalker::AddLinePath(const LinePath& path)
{
    // The walker stores its own copy, so later changes to the caller's path have no effect on the
    // walk.
    mPaths.push_back(boost::make_shared<LinePath>(path));
    return *this;
}

PathWalker& PathWalker::AddCirclePath(const CirclePath& path)
{
    mPaths.push_back(boost::make_shared<CirclePath>(path));
    return *this;
}

void PathWalker::AddPath(const boost::shared_ptr<Path>& path)
{
    if (path)
        mPaths.push_back(boost::shared_ptr<Path>(path->ClonePath()));
}

float PathWalker::GetTotalTime() const
{
    if (mLoop)
        return FLT_MAX;
    float total = 0;
    for (const auto& path : mPaths)
        total += path->GetDuration();
    return total;
}

void PathWalker::MoveAlong(const Path& path, float t)
{
    const boost::shared_ptr<TTransform> transform = mTransform.lock();
    if (!transform)
        return;
    // Only the difference is applied: with an origin at x = 10, an offset of 4 and a last position
    // of 12, the node moves by 2.
    const TesmiVector2 next = mOrigin + path.GetOffset(t);
    transform->TranslateV(next - mPosition);
    mPosition = next;
}

void PathWalker::FinishPath(const boost::shared_ptr<Path>& path)
{
    const Path::Callback onFinish = path->GetOnFinish();
    if (onFinish)
        onFinish();
    // The next path, or the same one on its next round, has its start callback asked again.
    mStartPending = true;
    const float duration = path->GetDuration();
    // The overshoot stays in mTime: 1.2 seconds on a path of 1.0 leaves 0.2 for the next path.
    mTime -= duration;
    mPosition = mPosition + path->GetOffset(duration);
    mOrigin = mPosition;
    // The callback may have changed the list; the finished path is the one to drop.
    if (!mPaths.empty() && mPaths.front() == path)
        mPaths.erase(mPaths.begin());
    if (mLoop)
        mPaths.push_back(path);
}

// Paths that finish in the same update pass their remainder on with a step
// of 0. A looping walk stops for this update once a whole round of paths has
// finished without any of them taking time, so zero-length loops cannot spin.
void PathWalker::mUpdate(float step)
{
    std::size_t idleFinishes = 0;
    while (!mPaths.empty()) {
        // This copy keeps the path alive after FinishPath has erased it from the list.
        const boost::shared_ptr<Path> path = mPaths.front();
        if (mStartPending) {
            // A refusal returns before the step is added, so mTime stands still and the callback
            // is asked again on the next update.
            const Path::Callback onStart = path->GetOnStart();
            if (onStart && !onStart())
                return;
            mStartPending = false;
        }
        // Moving the transform leaves the path as it is, so one read serves.
        const float duration = path->GetDuration();
        if (duration > mTime) {
            mTime += step;
            MoveAlong(*path, duration > mTime ? mTime : duration);
        }
        if (duration > mTime)
            return;
        const bool tookTime = duration > 0.0f;
        FinishPath(path);
        idleFinishes = tookTime ? 0 : idleFinishes + 1;
        // The loop flag matters here: without looping the list shrinks, and two idle paths would
        // stop after the first, as 1 >= 1.
        if (idleFinishes >= mPaths.size() && mLoop)
            return;
        step = 0;
    }
}

void PathWalker::save(SaveOArchive& ar, unsigned int) const
{
    ar << mPaths << mOrigin << mPosition << mTime << mTransform << mLoop << mStartPending;
}

void PathWalker::load(SaveIArchive& ar, unsigned int)
{
    ar >> mPaths >> mOrigin >> mPosition >> mTime >> mTransform;
    // GetTotalTime and mUpdate use the entries without a null check, so null pointers read from an
    // archive are dropped.
    mPaths.erase(std::remove(mPaths.begin(), mPaths.end(), nullptr), mPaths.end());
    SerializeFlag(ar, "loop", mLoop);
    SerializeFlag(ar, "startPending", mStartPending);
}

boost::shared_ptr<TCommand> StartPathWalker(const boost::shared_ptr<PathWalker>& walker, TCommandManager* manager,
                                            float delay)
{
    walker->SetStartPending(true);
    // The total time is worked out at this call, so add the paths and set the loop flag first.
    return manager->AddStepCommand(nsFunctionInfo::Bind(&PathWalker::mUpdate, walker, nsFunctionInfo::_1),
                                   walker->GetTotalTime(), delay);
}

}  // namespace Tesmi
