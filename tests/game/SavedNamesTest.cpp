// Every export key a location's saved game meets and every callback name the
// adventure, profile and chapter classes register is present in the linked
// program, once, for the class or function that owns it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/type_info_implementation.hpp>
#include <gtest/gtest.h>

#include "chapters/LocationA/TLocationA.h"
#include "chapters/LocationB/TLocationB.h"
#include "chapters/LocationD/TLocationD.h"
#include "chapters/LocationE/TLocationE.h"
#include "chapters/LocationF/PatternHint.h"
#include "chapters/LocationF/TLocationF.h"
#include "chapters/LocationG/TLocationG.h"
#include "chapters/LocationH/TLocationH.h"
#include "chapters/LocationI/TLocationI.h"
#include "chapters/LocationK/TLocationK.h"
#include "game/HiddenObjectsList.h"
#include "game/HintConditions.h"
#include "game/Inventory.h"
#include "game/Item.h"
#include "game/ItemConditions.h"
#include "game/ItemSlot.h"
#include "game/MinigamePointer.h"
#include "game/TakeUseGamesBaseHints.h"
#include "profile/CatalogueTrophies.h"
#include "scene/ActiveObject.h"
#include "scene/BaseObject.h"
#include "scene/ObjectsContainer.h"
#include "scene/Scene.h"
#include "scenegraph/Clip.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/TCommand.h"
#include "scenegraph/TTransform.h"
#include "shell/DemoRoomScreen.h"
#include "shell/TMenuWidget.h"
#include "support/chapters/ChapterCallbackNames.h"

namespace {

using Info = boost::serialization::extended_type_info;

// Pairs an export key with the type record that Boost.Serialization keeps for T. The record is
// reached through the C++ type alone and the string is not used to find it, so a test can look the
// string up separately and see whether both ways end at the same record.
template <class T>
std::pair<const char*, const Info*> Key(const char* key)
{
    // The singleton hands out a reference to a static object, so its address stays valid for the
    // whole run and can be stored in a table. Two pointers are equal exactly when they mean the
    // same type record, which lets the test compare addresses.
    return {key, &boost::serialization::singleton<
                     typename boost::serialization::type_info_implementation<T>::type>::get_const_instance()};
}

// Checks the link in both directions: from the string to the type record, and from the record back
// to its string. If "Clip" were exported for another class, the lookup would return that class's
// record and the first comparison would fail with "Clip" as its message.
TEST(SavedNames, ExportKeysOfTheLocationRecordNameTheirOwnClass)
{
    using Tesmi::TakeUseGamesBase;
    // The strings are what an archive stores to name the class behind a base pointer, so they must
    // stay as they are even when a C++ class is renamed or moved. They do not follow one pattern:
    // "Tesmi::TTransform" carries its namespace, while "Clip" and "TakeUseGamesBase::cPickHint"
    // leave it out.
    const std::vector<std::pair<const char*, const Info*>> keys{
        // The location classes and the HUD.
        Key<Tesmi::DemoRoomScreen>("DemoRoomScreen"),
        Key<Tesmi::TMenuWidget>("TMenuWidget"),
        // Hints and their conditions.
        Key<TakeUseGamesBase::cPickHint>("TakeUseGamesBase::cPickHint"),
        Key<TakeUseGamesBase::cClickHint>("TakeUseGamesBase::cClickHint"),
        Key<TakeUseGamesBase::cUseHint>("TakeUseGamesBase::cUseHint"),
        Key<TakeUseGamesBase::cLocationHint>("TakeUseGamesBase::cLocationHint"),
        Key<RequiredHint>("RequiredHint"),
        Key<HintNeg>("HintNeg"),
        Key<And>("And"),
        Key<Or>("Or"),
        // Objects, items, slots, the bar, lists and hot spots.
        Key<Tesmi::BaseObject>("BaseObject"),
        Key<Tesmi::ActiveObject>("ActiveObject"),
        Key<Tesmi::Item>("Item"),
        Key<Tesmi::ItemSlot>("ItemSlot"),
        Key<Tesmi::Inventory>("Inventory"),
        Key<Tesmi::ObjectsContainer>("ObjectsContainer"),
        Key<Tesmi::HiddenObjectsList>("HiddenObjectsList"),
        Key<Tesmi::MinigamePointer>("MinigamePointer"),
        Key<Tesmi::ItemNameCondition>("ItemNameCondition"),
        Key<Tesmi::ItemTypeCondition>("ItemTypeCondition"),
        Key<Tesmi::ItemStringCondition>("ItemStringCondition"),
        // Scenes and the nodes they hold.
        Key<Tesmi::Scene>("Scene"),
        Key<Tesmi::Clip>("Clip"),
        Key<Tesmi::TTransform>("Tesmi::TTransform"),
        Key<Tesmi::TCommand>("TCommand"),
        // The trophies a profile stores.
        Key<Tesmi::ArchTrophy>("ArchTrophy"),
        Key<Tesmi::MayaTrophy>("MayaTrophy"),
        Key<Tesmi::TracesTrophy>("TracesTrophy"),
        Key<Tesmi::SlidersTrophy>("SlidersTrophy"),
        Key<Tesmi::FishTrophy>("FishTrophy"),
        Key<Tesmi::SpeedTrophy>("SpeedTrophy"),
        Key<Tesmi::AMUTTrophy>("AMUTTrophy"),
        Key<Tesmi::EMUTTrophy>("EMUTTrophy"),
        Key<Tesmi::ELUTTrophy>("ELUTTrophy"),
        Key<Tesmi::NoMistakeTrophy>("NoMistakeTrophy"),
        Key<Tesmi::AAFATrophy>("AAFATrophy"),
        Key<Tesmi::HoUnderTimeTrophy>("HoUnderTimeTrophy"),
        Key<Tesmi::AllHoUnderTimeTrophy>("AllHoUnderTimeTrophy"),
        // The chapters' locations.
        Key<Tesmi::TLocationA>("TLocationA"),
        Key<Tesmi::TLocationB>("TLocationB"),
        Key<Tesmi::TLocationD>("TLocationD"),
        Key<Tesmi::TLocationE>("TLocationE"),
        Key<Tesmi::TLocationF>("TLocationF"),
        Key<Tesmi::PatternHint>("PatternHint"),
        Key<Tesmi::TLocationG>("TLocationG"),
        Key<Tesmi::TLocationH>("TLocationH"),
        Key<Tesmi::TLocationI>("TLocationI"),
        Key<Tesmi::TLocationK>("TLocationK"),
    };
    for (const auto& [key, own] : keys) {
        // The lookup gives null for a string that nothing has registered. The expected pointer is
        // the address of a real object and so is not null, which makes an absent key fail here as
        // well as a key owned by a different class.
        EXPECT_EQ(Info::find(key), own) << key;
        // A type without an export key has a null key, and building a std::string from null is
        // undefined. This check therefore has to come before the next line, and it ends the test
        // at the first such type.
        ASSERT_NE(own->get_key(), nullptr) << key;
        // Wrapping one side in std::string compares the characters. Two plain char pointers would
        // be compared by address, and equal texts may lie at different addresses.
        EXPECT_EQ(std::string(own->get_key()), key);
    }
}

// Takes the names one by one and counts their entries in the registry. The check runs in one
// direction: a registered name that is absent from this list does not make the test fail.
TEST(SavedNames, CallbackNamesOfTheAdventureAreRegisteredOnce)
{
    std::vector<std::string> names{
        "TakeUseGamesBase::mEnableArrow",      "TakeUseGamesBase::mPlayStartHintSound",
        "Inventory::mSetActive",               "ItemSlot::mLockSlot",
        "HiddenObjectsList::mSetActive",       "ItemsUseAnimations::mHammerAnim",
        "ItemsUseAnimations::mMacheteAnim",    "MinigamePointer::mMinigamePointerEnable",
        "BaseObject::mSetActive",              "GamesBase::mEnableImageA",
        "GamesBase::mEnableImageB",            "GamesBase::mStartFaderA",
        "GamesBase::mStartFaderB",             "GamesBase::mStartFaderNRA",
        "GamesBase::mStartFaderNRB",           "GamesBase::mPauseParticleA",
        "GamesBase::mPauseParticleB",          "GamesBase::mFireParticle",
        "GamesBase::mFinishFader",             "GamesBase::mEnableImageNRA",
        "GamesBase::mEnableImageNRB",          "GamesBase::mPauseParticleNRA",
        "GamesBase::mPauseParticleNRB",
    };
    // The chapters' names come from a shared helper and join the same list, so they meet the same
    // rule as the names written out above.
    for (const auto& entry : TestSupport::ChapterCallbackNames())
        names.push_back(entry.name);
    const auto& registry = nsFunctionInfo::FunctionInfoRegistry();
    for (const std::string& name : names) {
        // Scans the whole registry for each name instead of stopping at the first match, since a
        // second entry under the same name would otherwise go unnoticed.
        const auto count = std::count_if(registry.begin(), registry.end(),
                                         [&](const auto* info) { return info->GetName() == name; });
        // A count of 0 means that nothing registered the name in this program or that it is
        // spelled differently; 2 means that two entries share it and the name no longer tells them
        // apart.
        EXPECT_EQ(count, 1) << name;
    }
}

}  // namespace
