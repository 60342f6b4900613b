#pragma once
// What minigame and location hot spots share: the indicator copied from the
// scene's library in place of a placeholder clip, and the slide-in with a
// dying sway that every enable replays.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "core/TesmiVector2.h"
#include "scenegraph/SaveArchive.h"

namespace Tesmi {

class ClipBase;
class Scene;
class TCommand;
class TakeUseGamesBase;

// The location a hot spot belongs to, held weakly. Screens are owned by the
// standard library's shared pointer, so in a saved game the owner travels as
// the screen's plain pointer, re-pointed at the live location by the
// loader's fix-ups and turned back into a weak one when first asked for.
class HotSpotOwner {
public:
    HotSpotOwner() = default;
    explicit HotSpotOwner(const std::shared_ptr<TakeUseGamesBase>& owner) : mOwner(owner) {}
    std::shared_ptr<TakeUseGamesBase> Lock();
    void Save(SaveOArchive& ar) const;
    void Load(SaveIArchive& ar);

private:
    std::weak_ptr<TakeUseGamesBase> mOwner;
    TakeUseGamesBase* mLoaded = nullptr;
};

// The screen as a shared pointer, empty when nothing shares it.
std::shared_ptr<TakeUseGamesBase> SharedLocation(TakeUseGamesBase* screen);

namespace HotSpotIndicator {

// Replaces the clip at `path` (named `name`) by a copy of the library clip at
// `libraryPath` standing where the placeholder stood; empty when either clip
// is missing, and then nothing has changed.
boost::shared_ptr<ClipBase> Replace(Scene& scene, const std::string& path, const std::string& name,
                                    const std::string& libraryPath);

// Sets the indicator's translation again so that what follows it takes the
// new placement at once; answers that translation.
TesmiVector2 Settle(ClipBase& indicator);

// Moves the indicator 100 down and slides it back over 0.25 s; when the
// slide ends, the indicator starts a vertical sway that dies away. A slide
// still running from an earlier enable runs on beside the new one.
boost::shared_ptr<TCommand> SlideIn(TakeUseGamesBase& owner, const boost::shared_ptr<ClipBase>& indicator);

}  // namespace HotSpotIndicator
}  // namespace Tesmi
