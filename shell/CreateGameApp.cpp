/*
 * Fills the caller's slot with a new GameApp, replacing what it held.
 */
#include "core/CreateGameApp.h"

#include "shell/GameApp.h"

namespace Tesmi {

void CreateGameApp(std::shared_ptr<IApplication>& slot) {
    slot = std::make_shared<GameApp>();
}

}  // namespace Tesmi
