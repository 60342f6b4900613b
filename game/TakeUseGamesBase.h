#pragma once
// The game screen of locations where the player takes items and uses them on
// scene objects: its sub-locations, the scene objects made for them and the
// routing of presses on those objects.
#include "game/GamesBase.h"

namespace Tesmi {

class TakeUseGamesBase : public GamesBase {
public:
    explicit TakeUseGamesBase(TesmiAppBase* app) : GamesBase(app) {}
};

}  // namespace Tesmi
