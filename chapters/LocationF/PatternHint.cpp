/*
 * Ties a hint to the hall's mask pattern: UpdateDone compares the owner's current pattern with the
 * target, and Show reads the resulting done flag before pointing at a hook.
 */
#include "scenegraph/SaveArchive.h"
#include "chapters/LocationF/PatternHint.h"

#include "chapters/LocationF/LocationFRules.h"
#include "chapters/LocationF/TLocationF.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::PatternHint)

namespace Tesmi {

PatternHint::PatternHint(TLocationF* owner, int id, TakeUseGamesBase::sSubGame* subGame, int targetPattern)
    : cHintBase(kKindOther, owner, id, 1, subGame), mTargetPattern(targetPattern) {}

TLocationF* PatternHint::Location() const { return dynamic_cast<TLocationF*>(GetOwner().get()); }

bool PatternHint::UpdateDone() {
    TLocationF* location = Location();
    if (!location || !IsConditionMet()) {
        mCount = 1;
        SetDone(false);
        return false;
    }
    mCount = location->GetPattern() != mTargetPattern ? 1 : 0;
    SetDone(mCount < 1);
    return true;
}

bool PatternHint::Show() {
    TLocationF* location = Location();
    if (!location || mDone || !IsConditionMet() || !IsInCurrentScene()) return false;
    // Going from pattern 4 to target 1, masks 1 and 3 differ, so hook 1 is shown first; once the
    // pattern is 0, hook 3 follows.
    const int mask = LocationFRules::FirstDifferingMask(location->GetPattern(), mTargetPattern);
    if (mask >= 0) {
        const TesmiVector2& hook = location->GetHookPos(mask);
        location->ShowClickHintAt(hook.x, hook.y);
    }
    return true;
}

}  // namespace Tesmi
