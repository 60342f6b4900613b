#pragma once
// Puts a registry of the test's own in place of the program's for the scope,
// so that code fetching the renderer or the application finds the test's.
#include "core/System.h"
#include "support/SystemScope.h"

#include <memory>

class RegistryScope {
public:
    RegistryScope();
    ~RegistryScope();
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

    void SetRenderer(std::shared_ptr<Tesmi::Renderer> renderer);
    void SetApplication(std::shared_ptr<Tesmi::IApplication> application);
    void SetOSServices(std::shared_ptr<Tesmi::OSServices> services);
    void SetInputManager(std::shared_ptr<Tesmi::InputManager> input);

private:
    class Registry;
    std::shared_ptr<Registry> mRegistry;
    TestSupport::SystemScope mScope;
};
