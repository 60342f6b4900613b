#pragma once
// A timed 2-D movement: the offset from its start point at a time, its
// duration, and two optional callbacks that a walker asks before the path
// begins (returning false holds it back) and calls when it has finished.
// A path can be a clip's content; it draws and updates nothing.
#include <utility>

#include <boost/function.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/split_member.hpp>

#include "core/TesmiVector2.h"
#include "scenegraph/SaveArchive.h"
#include "scenegraph/TClipContent.h"

namespace Tesmi {

class Path : public TRenderable {
public:
    using Callback = boost::function<bool()>;

    Path() = default;
    Path(const Path&) = default;
    Path& operator=(const Path&) = default;
    ~Path() override;

    // Line and arc paths are not copied as contents; a Bezier path is.
    TClipContent* Clone() const override { return nullptr; }

    // The offset from the start point t seconds after the movement began.
    virtual TesmiVector2 GetOffset(float t) const = 0;
    virtual float GetDuration() const = 0;
    // A heap copy with the callbacks, owned by the caller.
    virtual Path* ClonePath() const = 0;

    void SetOnStart(Callback cb) { mOnStart = std::move(cb); }
    Callback GetOnStart() const { return mOnStart; }
    void SetOnFinish(Callback cb) { mOnFinish = std::move(cb); }
    Callback GetOnFinish() const { return mOnFinish; }

    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    Callback mOnStart;
    Callback mOnFinish;
};

// Pi and two pi as the single-precision values the paths work with.
constexpr float kPathPi = 3.1415927f;
constexpr float kPathTwoPi = 6.2831855f;

}  // namespace Tesmi

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Tesmi::Path)
