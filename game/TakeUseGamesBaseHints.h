#pragma once
// The hints of a take-and-use screen: one action the player can take next
// (pick an item, click an object, use an item on an object, walk to another
// sub-location). The player's matching actions count a hint down; the hint
// button shows the first hint, in registration order, that can be shown.
#include <cstdint>
#include <string>

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/weak_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "game/HintConditions.h"
#include "game/TakeUseGamesBase.h"
#include "scene/Scene.h"
#include "scenegraph/StoredPointers.h"

namespace Tesmi {

class TakeUseGamesBase::cHintBase {
public:
    static constexpr std::int32_t kKindPick = 0;
    static constexpr std::int32_t kKindClick = 1;
    static constexpr std::int32_t kKindUse = 2;
    static constexpr std::int32_t kKindLocation = 3;
    static constexpr std::int32_t kKindOther = 4;

    // The record read from a saved game replaces these values.
    cHintBase() = default;
    // An id outside 0..4095 becomes 4095; the sub-location may be null.
    cHintBase(std::int32_t kind, TakeUseGamesBase* owner, int id, int count, sSubGame* subGame);
    virtual ~cHintBase();

    virtual bool OnPick(const char* itemName);
    virtual bool OnClick(const char* objectName);
    virtual bool OnUse(const char* itemName, const char* targetName);
    // mCount = n, done when n < 1; a positive n makes a done hint pending.
    virtual void SetCount(int n);
    virtual bool Show() = 0;

    bool IsConditionMet() const;
    // False without an owner; a hint without a scene matches only a screen
    // that shows none.
    bool IsInCurrentScene() const;
    Scene* GetScene() const;
    void SetCondition(const HintConditionPtr& condition) { mCondition = condition; }
    // Also writes the owner's done flag of the id.
    void SetDone(bool done);
    boost::shared_ptr<TakeUseGamesBase> GetOwner() const { return mOwner.lock(); }

    template <class Archive>
    void save(Archive& ar, unsigned int) const
    {
        SharedCnd condition{mCondition};
        ar << mId << mCount << mScene << condition << mOwner << mDone << mKind;
    }
    template <class Archive>
    void load(Archive& ar, unsigned int)
    {
        SharedCnd condition;
        ar >> mId >> mCount;
        LoadStoredWPtr(ar, mScene);
        ar >> condition;
        mCondition = condition.mCondition;
        LoadStoredWPtr(ar, mOwner);
        ar >> mDone >> mKind;
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::int32_t mId = -1;
    std::int32_t mCount = 0;
    boost::weak_ptr<Scene> mScene;
    HintConditionPtr mCondition;
    boost::weak_ptr<TakeUseGamesBase> mOwner;
    bool mDone = false;
    std::int32_t mKind = kKindOther;

protected:
    // The common tail of matching: not done, condition met, scene current;
    // then one count down.
    bool CountDownIfAvailable();
    // Whether the hint may show: not done, condition met, scene current.
    bool IsShowable() const;
};

class TakeUseGamesBase::cPickHint : public cHintBase {
public:
    cPickHint() = default;
    cPickHint(TakeUseGamesBase* owner, const std::string& itemName, int id, int count, sSubGame* subGame);
    bool OnPick(const char* itemName) override;
    // The first active, enabled, pickable item of the name not yet in the
    // inventory gets the pick particle.
    bool Show() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<cHintBase>(*this);
        ar& mItemName;
    }

    std::string mItemName;
};

class TakeUseGamesBase::cClickHint : public cHintBase {
public:
    cClickHint() = default;
    cClickHint(TakeUseGamesBase* owner, const std::string& objectName, int id, int count, sSubGame* subGame);
    bool OnClick(const char* objectName) override;
    bool Show() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<cHintBase>(*this);
        ar& mObjectName;
    }

    std::string mObjectName;
};

class TakeUseGamesBase::cUseHint : public cHintBase {
public:
    cUseHint() = default;
    cUseHint(TakeUseGamesBase* owner, const std::string& itemName, const std::string& targetName, int id, int count,
             sSubGame* subGame);
    bool OnUse(const char* itemName, const char* targetName) override;
    // The item (in the bar or on the cursor, never in a slot) is circled
    // and the target gets the click particle.
    bool Show() override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<cHintBase>(*this);
        ar& mItemName;
        ar& mTargetName;
    }

    std::string mItemName;
    std::string mTargetName;
};

class TakeUseGamesBase::cLocationHint : public cHintBase {
public:
    static constexpr int kId = -100;
    static constexpr int kCount = 99999;

    cLocationHint() = default;
    cLocationHint(TakeUseGamesBase* owner, const std::string& exitName, sSubGame* subGame,
                  sSubGame* targetSubGame);
    // Shows while a hint behind the exit is pending; the exit object, when
    // found, gets the click particle.
    bool Show() override;

    template <class Archive>
    void save(Archive& ar, unsigned int) const
    {
        ar << boost::serialization::base_object<cHintBase>(*this);
        ar << mExitName << mTargetScene;
    }
    template <class Archive>
    void load(Archive& ar, unsigned int)
    {
        ar >> boost::serialization::base_object<cHintBase>(*this);
        ar >> mExitName;
        LoadStoredWPtr(ar, mTargetScene);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::string mExitName;
    boost::weak_ptr<Scene> mTargetScene;
};

}  // namespace Tesmi

BOOST_SERIALIZATION_ASSUME_ABSTRACT(Tesmi::TakeUseGamesBase::cHintBase)
BOOST_CLASS_EXPORT_KEY2(Tesmi::TakeUseGamesBase::cPickHint, "TakeUseGamesBase::cPickHint")
BOOST_CLASS_EXPORT_KEY2(Tesmi::TakeUseGamesBase::cClickHint, "TakeUseGamesBase::cClickHint")
BOOST_CLASS_EXPORT_KEY2(Tesmi::TakeUseGamesBase::cUseHint, "TakeUseGamesBase::cUseHint")
BOOST_CLASS_EXPORT_KEY2(Tesmi::TakeUseGamesBase::cLocationHint, "TakeUseGamesBase::cLocationHint")
