#pragma once
// Conditions that gate hints: small boolean expressions over the game
// screen's 4096 hint done flags, built by the location set-ups.
#include <cstdint>
#include <stdexcept>

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>

#include "game/TakeUseGamesBase.h"

namespace Tesmi {

class TakeUseGamesBase::HintCondition {
public:
    // `flags` holds kHintIdCount entries, 0 for not done.
    virtual bool Evaluate(const std::uint8_t* flags) const = 0;
    // Conditions read from a saved game are owned through this class.
    virtual ~HintCondition() = default;

    template <class Archive>
    void serialize(Archive&, unsigned int)
    {
    }
};

// The condition of a hint in its record: one pointer, empty for none.
struct TakeUseGamesBase::SharedCnd {
    HintConditionPtr mCondition;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& mCondition;
    }
};

// A condition tree read from a saved game that could not be evaluated.
class xHintConditionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Held while the operands of a condition are read: trees deeper than
// kMaxDepth are refused, and so is an operand that refers to a condition
// whose reading has not ended (a loop that Evaluate would never leave).
class HintConditionReading {
public:
    static constexpr int kMaxDepth = 64;

    explicit HintConditionReading(const TakeUseGamesBase::HintCondition* condition);
    ~HintConditionReading();
    HintConditionReading(const HintConditionReading&) = delete;
    HintConditionReading& operator=(const HintConditionReading&) = delete;

    // Reads one operand; it stays empty when it is refused.
    template <class Archive>
    void Read(Archive& ar, TakeUseGamesBase::HintConditionPtr& operand)
    {
        ar >> operand;
        Check(operand);
    }

private:
    static void Check(TakeUseGamesBase::HintConditionPtr& operand);
};

}  // namespace Tesmi

class RequiredHint : public Tesmi::TakeUseGamesBase::HintCondition {
public:
    RequiredHint() = default;
    explicit RequiredHint(std::int32_t id) : mId(id) {}
    // Whether the hint id is done; false for an id outside the flags.
    bool Evaluate(const std::uint8_t* flags) const override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<Tesmi::TakeUseGamesBase::HintCondition>(*this);
        ar& mId;
    }

    std::int32_t mId = 0;
};

class HintNeg : public Tesmi::TakeUseGamesBase::HintCondition {
public:
    HintNeg() = default;
    explicit HintNeg(const Tesmi::TakeUseGamesBase::HintConditionPtr& operand) : mOperand(operand) {}
    // Not the operand; an empty operand counts as false.
    bool Evaluate(const std::uint8_t* flags) const override;

    template <class Archive>
    void save(Archive& ar, unsigned int) const
    {
        ar << boost::serialization::base_object<Tesmi::TakeUseGamesBase::HintCondition>(*this);
        ar << mOperand;
    }
    template <class Archive>
    void load(Archive& ar, unsigned int)
    {
        ar >> boost::serialization::base_object<Tesmi::TakeUseGamesBase::HintCondition>(*this);
        Tesmi::HintConditionReading reading(this);
        reading.Read(ar, mOperand);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    Tesmi::TakeUseGamesBase::HintConditionPtr mOperand;
};

class And : public Tesmi::TakeUseGamesBase::HintCondition {
public:
    And() = default;
    And(const Tesmi::TakeUseGamesBase::HintConditionPtr& left, const Tesmi::TakeUseGamesBase::HintConditionPtr& right)
        : mLeft(left), mRight(right)
    {
    }
    // The right side is evaluated only when the left one is true.
    bool Evaluate(const std::uint8_t* flags) const override;

    template <class Archive>
    void save(Archive& ar, unsigned int) const
    {
        ar << boost::serialization::base_object<Tesmi::TakeUseGamesBase::HintCondition>(*this);
        ar << mLeft;
        ar << mRight;
    }
    template <class Archive>
    void load(Archive& ar, unsigned int)
    {
        ar >> boost::serialization::base_object<Tesmi::TakeUseGamesBase::HintCondition>(*this);
        Tesmi::HintConditionReading reading(this);
        reading.Read(ar, mLeft);
        reading.Read(ar, mRight);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    Tesmi::TakeUseGamesBase::HintConditionPtr mLeft;
    Tesmi::TakeUseGamesBase::HintConditionPtr mRight;
};

class Or : public Tesmi::TakeUseGamesBase::HintCondition {
public:
    Or() = default;
    Or(const Tesmi::TakeUseGamesBase::HintConditionPtr& left, const Tesmi::TakeUseGamesBase::HintConditionPtr& right)
        : mLeft(left), mRight(right)
    {
    }
    // The right side is evaluated only when the left one is false.
    bool Evaluate(const std::uint8_t* flags) const override;

    template <class Archive>
    void save(Archive& ar, unsigned int) const
    {
        ar << boost::serialization::base_object<Tesmi::TakeUseGamesBase::HintCondition>(*this);
        ar << mLeft;
        ar << mRight;
    }
    template <class Archive>
    void load(Archive& ar, unsigned int)
    {
        ar >> boost::serialization::base_object<Tesmi::TakeUseGamesBase::HintCondition>(*this);
        Tesmi::HintConditionReading reading(this);
        reading.Read(ar, mLeft);
        reading.Read(ar, mRight);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    Tesmi::TakeUseGamesBase::HintConditionPtr mLeft;
    Tesmi::TakeUseGamesBase::HintConditionPtr mRight;
};

namespace Tesmi {

TakeUseGamesBase::HintConditionPtr MakeRequiredHint(int id);
TakeUseGamesBase::HintConditionPtr MakeHintNeg(const TakeUseGamesBase::HintConditionPtr& condition);
TakeUseGamesBase::HintConditionPtr MakeHintAnd(const TakeUseGamesBase::HintConditionPtr& a,
                                               const TakeUseGamesBase::HintConditionPtr& b);
TakeUseGamesBase::HintConditionPtr MakeHintAndRequired(const TakeUseGamesBase::HintConditionPtr& a, int id);
TakeUseGamesBase::HintConditionPtr MakeHintOr(const TakeUseGamesBase::HintConditionPtr& a,
                                              const TakeUseGamesBase::HintConditionPtr& b);
TakeUseGamesBase::HintConditionPtr MakeHintOrRequired(const TakeUseGamesBase::HintConditionPtr& a, int id);

}  // namespace Tesmi

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Tesmi::TakeUseGamesBase::HintCondition)
BOOST_CLASS_EXPORT_KEY2(RequiredHint, "RequiredHint")
BOOST_CLASS_EXPORT_KEY2(HintNeg, "HintNeg")
BOOST_CLASS_EXPORT_KEY2(And, "And")
BOOST_CLASS_EXPORT_KEY2(Or, "Or")
