// Minigame and location hot spots made by a location.
#include <boost/make_shared.hpp>

#include "game/ChangeLocationPtr.h"
#include "game/HotSpotIndicator.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBase.h"

namespace Tesmi {

// Makes the location's hot spots in two steps: the pointer is constructed with a shared handle to
// this location, then its set-up call receives the linked object or click handler and the enable
// flag. The set-up's result decides what the caller gets: the pointer, or null when it fails, so
// the result must be tested before use.
boost::shared_ptr<MinigamePointer> TakeUseGamesBase::CreateMinigamePointer(const char* name,
                                                                         const boost::shared_ptr<ActiveObject>& linked,
                                                                         bool enable)
{
    auto pointer = boost::make_shared<MinigamePointer>(SharedLocation(this), name);
    return pointer->SetUp(linked, enable) ? pointer : nullptr;
}

boost::shared_ptr<MinigamePointer> TakeUseGamesBase::CreateMinigamePointerEx(const char* name,
                                                                           const ActiveObject::ClickHandler& onClick,
                                                                           bool enable)
{
    auto pointer = boost::make_shared<MinigamePointer>(SharedLocation(this), name);
    return pointer->SetUpWithCallback(onClick, enable) ? pointer : nullptr;
}

boost::shared_ptr<ChangeLocationPtr> TakeUseGamesBase::CreateChangeLocationPtr(
    const char* name, const char* kind, const char* sound, const boost::shared_ptr<ActiveObject>& object, bool enable)
{
    // Kind and sound are fixed at construction; only the object and the enable flag can make the
    // set-up fail or succeed here.
    auto pointer = boost::make_shared<ChangeLocationPtr>(SharedLocation(this), name, kind, sound);
    return pointer->SetUp(object, enable) ? pointer : nullptr;
}

}  // namespace Tesmi
