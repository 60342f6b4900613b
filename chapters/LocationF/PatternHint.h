#pragma once
// Chapter F's hint kind: a target value of the hall's mask pattern. No
// player action counts it down; the hall recomputes its done state from the
// current pattern, so it is done while the masks show the target and undone
// again when they are turned away. Shown, it points at the hook of the first
// mask (mask 1 first) that is in the wrong state.
#include <cstdint>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>

#include "game/TakeUseGamesBaseHints.h"

namespace Tesmi {

class TLocationF;

class PatternHint : public TakeUseGamesBase::cHintBase {
public:
    // The record read from a saved game replaces these values.
    PatternHint() = default;
    PatternHint(TLocationF* owner, int id, TakeUseGamesBase::sSubGame* subGame, int targetPattern);

    // Count 1 and undone while the condition is unmet (false); else count 0
    // when the owner's pattern is the target, 1 otherwise (true).
    bool UpdateDone();
    // False when done, unmet or elsewhere; otherwise the click-hint effect at
    // the hook of the first differing mask (none when none differs) and true.
    bool Show() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase::cHintBase>(*this);
        ar& mTargetPattern;
    }

    std::int32_t mTargetPattern = 0;

private:
    TLocationF* Location() const;
};

}  // namespace Tesmi

BOOST_CLASS_EXPORT_KEY2(Tesmi::PatternHint, "PatternHint")
BOOST_CLASS_VERSION(Tesmi::PatternHint, 0)
