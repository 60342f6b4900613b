#include "core/CreateGameApp.h"

#include "core/FrameworkApp.h"

namespace Tesmi {

// The framework's own application stands in until the game's exists.
void CreateGameApp(std::shared_ptr<IApplication>& slot) {
    slot = std::make_shared<FrameworkApp>();
}

}  // namespace Tesmi
