#pragma once
// Makes the program's application and stores it in the registry's slot.
#include <memory>

namespace Tesmi {

class IApplication;

void CreateGameApp(std::shared_ptr<IApplication>& slot);

}  // namespace Tesmi
