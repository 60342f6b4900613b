/*
 * Keeps, for each load scope, a list of the trophies built while it was the innermost one:
 * constructors add to it, the destructor removes, and DeleteUnowned frees what is left.
 */
#include "profile/Trophy.h"

#include <algorithm>

namespace Tesmi {

Trophy::LoadScope* Trophy::sLoadScope = nullptr;

Trophy::Trophy() {
    if (sLoadScope) sLoadScope->mMade.push_back(this);
}

Trophy::Trophy(const Trophy& other) : StatsListener(other) {
    if (sLoadScope) sLoadScope->mMade.push_back(this);
}

Trophy::~Trophy() {
    // A trophy can outlive the scope that was innermost at its birth, so each enclosing list is
    // searched.
    for (LoadScope* scope = sLoadScope; scope; scope = scope->mOuter) {
        auto& made = scope->mMade;
        made.erase(std::remove(made.begin(), made.end(), this), made.end());
    }
}

Trophy::LoadScope::LoadScope() : mOuter(sLoadScope) {
    sLoadScope = this;
}

Trophy::LoadScope::~LoadScope() {
    sLoadScope = mOuter;
}

void Trophy::LoadScope::DeleteUnowned() {
    // Each deletion takes the trophy off the list.
    while (!mMade.empty()) delete mMade.back();
}

}  // namespace Tesmi
