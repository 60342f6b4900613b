#pragma once
// The registry with the platform implementations of the services.
#include "core/System.h"

namespace Tesmi {

class WinSystem : public System {
public:
    void CreatePlatformObjects() override;
};

}  // namespace Tesmi
