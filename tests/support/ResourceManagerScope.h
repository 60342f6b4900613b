#pragma once
// Installs a resource manager as the program's global one for a scope and puts
// the previous one back afterwards, also when a failed assertion leaves the
// test early, so no later test finds a manager that has gone.
#include "resources/ResourceManager.h"

namespace TestSupport {

class ResourceManagerScope {
public:
    explicit ResourceManagerScope(Tesmi::ResourceManager* manager) : mPrevious(Tesmi::gResourceManager) {
        Tesmi::gResourceManager = manager;
    }
    ~ResourceManagerScope() { Tesmi::gResourceManager = mPrevious; }
    ResourceManagerScope(const ResourceManagerScope&) = delete;
    ResourceManagerScope& operator=(const ResourceManagerScope&) = delete;

private:
    Tesmi::ResourceManager* mPrevious;
};

}  // namespace TestSupport
