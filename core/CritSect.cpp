/*
 * Keeps a critical section on the heap, with a null pointer meaning none exists. Construct must
 * come before Enter, and Leave must pair with each Enter.
 */
#include "core/CritSect.h"

#include <cassert>

namespace Tesmi {

void CritSect::Construct() {
    if (mSection) return;
    mSection = new CRITICAL_SECTION;
    InitializeCriticalSection(mSection);
}

void CritSect::Destruct() {
    if (!mSection) return;
    DeleteCriticalSection(mSection);
    delete mSection;
    // Lets Destruct be repeated and Construct start afresh.
    mSection = nullptr;
}

void CritSect::Enter() {
    assert(mSection && "CritSect used before Construct");
    EnterCriticalSection(mSection);
}

void CritSect::Leave() {
    assert(mSection && "CritSect used before Construct");
    LeaveCriticalSection(mSection);
}

}  // namespace Tesmi
