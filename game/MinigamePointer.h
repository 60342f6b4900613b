#pragma once
// A minigame hot spot: a placeholder clip of a location's scene replaced by a
// library indicator that slides in when enabled, with its own clickable
// object that opens the minigame through the location's click callback (the
// callback of a linked scene object, or one given at creation). While
// enabled it lends the linked object its hover text and cursor.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/serialization/export.hpp>
#include <boost/weak_ptr.hpp>

#include <boost/serialization/split_member.hpp>

#include "core/TesmiVector2.h"
#include "game/HotSpotIndicator.h"
#include "scene/ActiveObject.h"
#include "scenegraph/SaveArchive.h"

namespace Tesmi {

class ClipBase;
class Scene;
class TCommand;
class TakeUseGamesBase;

class MinigamePointer {
public:
    MinigamePointer();
    MinigamePointer(const std::shared_ptr<TakeUseGamesBase>& owner, const char* name);
    virtual ~MinigamePointer();

    // Builds the hot spot and ends with the enable; false when it was not
    // built (owner gone, no current sub-location or scene, set up already,
    // or a missing placeholder or library clip).
    bool SetUp(const boost::shared_ptr<ActiveObject>& linked, bool enable);
    bool SetUpWithCallback(const ActiveObject::ClickHandler& onClick, bool enable);
    void mMinigamePointerEnable(bool enable);
    void Reset();
    bool IsActive() const;

    static void SetCursor(int cursor) { mHoverCursor = cursor < 0 ? -1 : cursor; }
    static int mHoverCursor;
    // A text id; empty leaves hover texts alone.
    static std::string mContextText;

    static constexpr const char* kEnableSound = "SND_COMMON_MINIGAME_PTR";

    // The record of a saved game. The click callback follows the
    // sub-scene, so that it survives a continue.
    void save(SaveOArchive& ar, unsigned int version) const;
    void load(SaveIArchive& ar, unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    HotSpotOwner mOwner;
    std::string mName;
    std::string mPath;
    std::string mLinkedContext;
    int mLinkedCursor = -1;
    boost::shared_ptr<ActiveObject> mObject;
    boost::shared_ptr<ActiveObject> mLinkedObject;
    boost::shared_ptr<ClipBase> mIndicator;
    ActiveObject::ClickHandler mOnClick;
    TesmiVector2 mPosition;
    boost::shared_ptr<TCommand> mSlide;
    boost::weak_ptr<Scene> mSubScene;

private:
    // What the linked object had is taken only on the enable that lends.
    bool mLending = false;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::MinigamePointer, "MinigamePointer")
