#pragma once
// Makes the HUD of each game screen. The application installs one spawner
// (GamesBase::SetMenuSpawner); screens made without one have no HUD.
#include <boost/shared_ptr.hpp>

namespace Tesmi {

class GamesBase;
class TMenuIntereface;

class TMenuSpawner {
public:
    virtual ~TMenuSpawner() = default;
    // A new HUD for the owner.
    virtual boost::shared_ptr<TMenuIntereface> Spawn(GamesBase* owner) = 0;
};

}  // namespace Tesmi
