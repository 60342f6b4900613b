#pragma once
// A location hot spot: a placeholder clip replaced by a library indicator that
// slides in when enabled over an exit object the location made; the object
// keeps its own click handler, which hands over to the next place.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include <boost/serialization/split_member.hpp>

#include "core/TesmiVector2.h"
#include "game/HotSpotIndicator.h"
#include "scenegraph/SaveArchive.h"

namespace Tesmi {

class ActiveObject;
class ClipBase;
class TCommand;
class TakeUseGamesBase;

class ChangeLocationPtr {
public:
    ChangeLocationPtr();
    ChangeLocationPtr(const std::shared_ptr<TakeUseGamesBase>& owner, const char* name, const char* kind,
                      const char* sound);
    virtual ~ChangeLocationPtr();

    // False when the owner is gone, it has no scene, or the placeholder or
    // the library clip "_library." + kind is missing; may be set up again.
    bool SetUp(const boost::shared_ptr<ActiveObject>& object, bool enable);
    void Enable(bool enable);
    void Reset();

    static void SetCursor(int cursor) { mHoverCursor = cursor < 0 ? -1 : cursor; }
    static int mHoverCursor;

    // The record of a saved game (the slide is not part of it).
    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    HotSpotOwner mOwner;
    std::string mName;
    std::string mPath;
    std::string mKind;
    std::string mSound;
    boost::shared_ptr<ActiveObject> mObject;
    boost::shared_ptr<ClipBase> mIndicator;
    TesmiVector2 mPosition;
    boost::shared_ptr<TCommand> mSlide;
};

}  // namespace Tesmi
