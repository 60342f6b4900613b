#pragma once
// Moves one transform along a list of paths, one after another, as the step
// callback of a timed command. Only the change of the walk position since the
// previous update reaches the transform, so other movements of the node
// combine with the walk. The transform is held weakly: once it is gone the
// walk runs on without moving anything.
#include <vector>

#include <boost/serialization/export.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "animation/CirclePath.h"
#include "animation/LinePath.h"
#include "scenegraph/TTransform.h"

namespace Tesmi {

class Clip;
class TCommand;
class TCommandManager;

class PathWalker {
public:
    PathWalker() = default;
    explicit PathWalker(const boost::weak_ptr<TTransform>& transform) : mTransform(transform) {}
    // Walks the clip's transform.
    explicit PathWalker(const boost::shared_ptr<Clip>& clip);
    virtual ~PathWalker();

    // Each appends a copy of the path, callbacks included.
    PathWalker& AddLinePath(const LinePath& path);
    PathWalker& AddCirclePath(const CirclePath& path);
    void AddPath(const boost::shared_ptr<Path>& path);
    void SetLoop(bool loop) { mLoop = loop; }
    // The sum of the durations; the largest float when looping.
    float GetTotalTime() const;

    // Advances the walk by `step` seconds; the time left over at the end of a
    // path carries into the next one.
    void mUpdate(float step);

    std::size_t GetPathCount() const { return mPaths.size(); }
    void SetStartPending(bool pending) { mStartPending = pending; }

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    // Moves the node to the walk position at time t of the current path.
    void MoveAlong(const Path& path, float t);
    // Calls the finish callback and moves on to the next path.
    void FinishPath(const boost::shared_ptr<Path>& path);

    std::vector<boost::shared_ptr<Path>> mPaths;
    TesmiVector2 mOrigin;
    TesmiVector2 mPosition;
    float mTime = 0;
    boost::weak_ptr<TTransform> mTransform;
    bool mLoop = false;
    bool mStartPending = false;
};

// Starts the walk as a step command of the manager running for the walk's
// total time after `delay` seconds.
boost::shared_ptr<TCommand> StartPathWalker(const boost::shared_ptr<PathWalker>& walker, TCommandManager* manager,
                                            float delay);

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::PathWalker, "PathWalker")
