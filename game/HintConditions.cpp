/*
 * Evaluates trees of hint conditions against the done flags and guards the reading of such trees
 * from a saved game. Inner nodes ask their operands in turn, down to RequiredHint, which looks at
 * one flag. While a node loads its operands, a HintConditionReading keeps it on one shared stack,
 * so that excessive depth and loops are caught before Evaluate could recurse into them.
 */
#include "scenegraph/SaveArchive.h"
#include "game/HintConditions.h"

#include <algorithm>
#include <vector>

#include <boost/make_shared.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(RequiredHint)
BOOST_CLASS_EXPORT_IMPLEMENT(HintNeg)
BOOST_CLASS_EXPORT_IMPLEMENT(And)
BOOST_CLASS_EXPORT_IMPLEMENT(Or)

bool RequiredHint::Evaluate(const std::uint8_t* flags) const
{
    // The id can come from a saved game, so it is checked before it serves as an index.
    if (flags == nullptr || mId < 0 || mId >= Tesmi::TakeUseGamesBase::kHintIdCount)
        return false;
    return flags[mId] != 0;
}

bool HintNeg::Evaluate(const std::uint8_t* flags) const
{
    return !(mOperand && mOperand->Evaluate(flags));
}

bool And::Evaluate(const std::uint8_t* flags) const
{
    // An empty side counts as false, so a missing operand makes the whole condition false.
    return mLeft && mLeft->Evaluate(flags) && mRight && mRight->Evaluate(flags);
}

bool Or::Evaluate(const std::uint8_t* flags) const
{
    return (mLeft && mLeft->Evaluate(flags)) || (mRight && mRight->Evaluate(flags));
}

namespace Tesmi {

namespace {

// The conditions whose operands are being read, outermost first.
std::vector<const TakeUseGamesBase::HintCondition*>& ConditionsBeingRead()
{
    static std::vector<const TakeUseGamesBase::HintCondition*> reading;
    return reading;
}

}  // namespace

HintConditionReading::HintConditionReading(const TakeUseGamesBase::HintCondition* condition)
{
    auto& reading = ConditionsBeingRead();
    // Tested before the push: with 64 conditions open the next one throws, and since its
    // constructor has not finished, no destructor pops an entry that was never added.
    if (static_cast<int>(reading.size()) >= kMaxDepth)
        throw xHintConditionError("a hint condition is nested too deeply");
    reading.push_back(condition);
}

HintConditionReading::~HintConditionReading()
{
    ConditionsBeingRead().pop_back();
}

void HintConditionReading::Check(TakeUseGamesBase::HintConditionPtr& operand)
{
    const auto& reading = ConditionsBeingRead();
    // Compared by address. A node shared by two branches passes once its own reading has ended, as
    // it is then off the stack.
    if (operand && std::find(reading.begin(), reading.end(), operand.get()) != reading.end()) {
        // The operand would own the condition that holds it.
        operand.reset();
        throw xHintConditionError("a hint condition refers to itself");
    }
}

TakeUseGamesBase::HintConditionPtr MakeRequiredHint(int id)
{
    return boost::make_shared<RequiredHint>(id);
}

TakeUseGamesBase::HintConditionPtr MakeHintNeg(const TakeUseGamesBase::HintConditionPtr& condition)
{
    return boost::make_shared<HintNeg>(condition);
}

TakeUseGamesBase::HintConditionPtr MakeHintAnd(const TakeUseGamesBase::HintConditionPtr& a,
                                               const TakeUseGamesBase::HintConditionPtr& b)
{
    return boost::make_shared<And>(a, b);
}

TakeUseGamesBase::HintConditionPtr MakeHintAndRequired(const TakeUseGamesBase::HintConditionPtr& a, int id)
{
    return MakeHintAnd(a, MakeRequiredHint(id));
}

TakeUseGamesBase::HintConditionPtr MakeHintOr(const TakeUseGamesBase::HintConditionPtr& a,
                                              const TakeUseGamesBase::HintConditionPtr& b)
{
    return boost::make_shared<Or>(a, b);
}

TakeUseGamesBase::HintConditionPtr MakeHintOrRequired(const TakeUseGamesBase::HintConditionPtr& a, int id)
{
    return MakeHintOr(a, MakeRequiredHint(id));
}

}  // namespace Tesmi
