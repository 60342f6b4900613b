#pragma once
// Installs a registry as the program's global one for a scope and puts the
// previous one back afterwards, so code that asks the registry for a service
// finds the test's.
#include <memory>
#include <utility>

#include "core/System.h"

namespace TestSupport {

class SystemScope {
public:
    explicit SystemScope(std::shared_ptr<Tesmi::System> registry)
        : mPreviousPtr(Tesmi::gSystemPtr), mPrevious(Tesmi::gSystem) {
        Tesmi::gSystemPtr = std::move(registry);
        Tesmi::gSystem = Tesmi::gSystemPtr.get();
    }
    ~SystemScope() {
        Tesmi::gSystemPtr = std::move(mPreviousPtr);
        Tesmi::gSystem = mPrevious;
    }
    SystemScope(const SystemScope&) = delete;
    SystemScope& operator=(const SystemScope&) = delete;

private:
    std::shared_ptr<Tesmi::System> mPreviousPtr;
    Tesmi::System* mPrevious;
};

}  // namespace TestSupport
