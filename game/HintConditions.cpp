#include "scenegraph/SaveArchive.h"
#include "game/HintConditions.h"

#include <boost/make_shared.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(RequiredHint)
BOOST_CLASS_EXPORT_IMPLEMENT(HintNeg)
BOOST_CLASS_EXPORT_IMPLEMENT(And)
BOOST_CLASS_EXPORT_IMPLEMENT(Or)

bool RequiredHint::Evaluate(const std::uint8_t* flags) const
{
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
    return mLeft && mLeft->Evaluate(flags) && mRight && mRight->Evaluate(flags);
}

bool Or::Evaluate(const std::uint8_t* flags) const
{
    return (mLeft && mLeft->Evaluate(flags)) || (mRight && mRight->Evaluate(flags));
}

namespace Tesmi {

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

TakeUseGamesBase::HintConditionPtr MakeHintOrRequired(const TakeUseGamesBase::HintConditionPtr& a, int id)
{
    return boost::make_shared<Or>(a, MakeRequiredHint(id));
}

}  // namespace Tesmi
