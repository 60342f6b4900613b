/*
 * Passes services supplied by a test into a System subclass, whose setters store them in members
 * inherited from System. The registry is created once and shared with the SystemScope member, so a
 * service set later through this class reaches the same object the scope was given.
 */
#include "RegistryScope.h"

#include "core/IApplication.h"
#include "core/InputManager.h"
#include "core/OSServices.h"
#include "graphics/Renderer.h"

class RegistryScope::Registry : public Tesmi::System {
public:
    // Creates nothing, so this override adds no platform service to those handed in through the
    // setters.
    void CreatePlatformObjects() override {}
    void SetRenderer(std::shared_ptr<Tesmi::Renderer> r) { mRenderer = std::move(r); }
    void SetApplication(std::shared_ptr<Tesmi::IApplication> a) { mApplication = std::move(a); }
    void SetOSServices(std::shared_ptr<Tesmi::OSServices> s) { mOSServices = std::move(s); }
    void SetInputManager(std::shared_ptr<Tesmi::InputManager> i) { mInputManager = std::move(i); }
};

// The header declares mRegistry before mScope, and members are initialised in that order; swapped,
// the scope would receive an empty pointer.
RegistryScope::RegistryScope() : mRegistry(std::make_shared<Registry>()), mScope(mRegistry) {}

// Members are destroyed in reverse order, so the scope ends while mRegistry still holds the
// registry.
RegistryScope::~RegistryScope() = default;

void RegistryScope::SetRenderer(std::shared_ptr<Tesmi::Renderer> renderer) {
    mRegistry->SetRenderer(std::move(renderer));
}

void RegistryScope::SetApplication(std::shared_ptr<Tesmi::IApplication> application) {
    mRegistry->SetApplication(std::move(application));
}

void RegistryScope::SetOSServices(std::shared_ptr<Tesmi::OSServices> services) {
    mRegistry->SetOSServices(std::move(services));
}

void RegistryScope::SetInputManager(std::shared_ptr<Tesmi::InputManager> input) {
    mRegistry->SetInputManager(std::move(input));
}
