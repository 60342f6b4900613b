#pragma once
// The framework's lock: a critical section, recursive for the owning thread.
// Construct before first use; Destruct (or the destructor) releases it.
#include "platform/WinCritSect.h"

namespace Tesmi {

class CritSect {
public:
    CritSect() = default;
    ~CritSect() { Destruct(); }
    CritSect(const CritSect&) = delete;
    CritSect& operator=(const CritSect&) = delete;

    // Creates the section; does nothing when it exists already.
    void Construct();
    void Destruct();
    bool IsConstructed() const { return mSection != nullptr; }
    void Enter();
    void Leave();

private:
    CRITICAL_SECTION* mSection = nullptr;
};

}  // namespace Tesmi
