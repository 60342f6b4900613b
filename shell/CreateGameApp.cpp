#include "core/CreateGameApp.h"

#include "shell/EngineDemoApp.h"

namespace Tesmi {

// The engine demo stands in until the game's application exists.
void CreateGameApp(std::shared_ptr<IApplication>& slot) {
    slot = std::make_shared<EngineDemoApp>();
}

}  // namespace Tesmi
