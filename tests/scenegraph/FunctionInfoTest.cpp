/*
 * Checks that a bound callback can be traced back to the registration of the function it calls,
 * and that registrations are found by name. The registrations at namespace scope enter one shared
 * registry before the tests run. A test binds a function with Bind, stores it in a
 * boost::function, and asks FindFunctionInfo who recognises it and MatchKind in which shape it was
 * bound. Registry order matters, because the first match answers, so a test that registers more
 * must leave the registry as it found it.
 */
#include <memory>
#include <string>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include "scenegraph/FunctionInfo.h"

namespace {

using nsFunctionInfo::Bind;
using nsFunctionInfo::FindFunctionInfo;
using nsFunctionInfo::FindFunctionInfoByName;
using nsFunctionInfo::_1;
using nsFunctionInfo::_2;
using nsFunctionInfo::_3;
using nsFunctionInfo::_4;

// The member functions are empty because recognition never calls them. mUnregistered has no
// registration at namespace scope and serves as the unknown function.
struct Fader {
    void mUpdate(float) {}
    void mStop() {}
    void mSay(std::string, bool) {}
    void mFour(std::string, boost::weak_ptr<Fader>, float, bool) {}
    void mScale(float) {}
    void mUnregistered(float) {}
    template <class Archive>
    void serialize(Archive&, unsigned)
    {
    }
};

void FreeAnim(boost::shared_ptr<Fader>, int&) {}

TESMI_REGISTER_CALLBACK(Fader, mUpdate);
TESMI_REGISTER_CALLBACK(Fader, mStop);
TESMI_REGISTER_CALLBACK(Fader, mSay);
TESMI_REGISTER_CALLBACK(Fader, mFour);
// Two names for one body: the first registered answers recognition.
const nsFunctionInfo::cFunctionInfo<void (Fader::*)(float)> sScaleFirst("Fader::mScale", &Fader::mScale);
// Objects at namespace scope in one source file are built in the order they are defined, so this
// one registers after sScaleFirst. A callback to mScale is answered by the first, while this one
// can still be found by its name.
const nsFunctionInfo::cFunctionInfo<void (Fader::*)(float)> sScaleSecond("Fader::mScale2", &Fader::mScale);
const nsFunctionInfo::cFunctionInfo<void (*)(boost::shared_ptr<Fader>, int&)> sFree("Anims::mFree", &FreeAnim);

// The expected kind depends on the owner and the arguments: 2 for a raw and 3 for a shared owner
// with placeholders, 4 and 5 for the same owners with bound values or no arguments, 0 for a free
// function with placeholders. The -1 of unrecognised callbacks is never compared.
struct RecognitionCase {
    const char* label;
    // The callbacks have different signatures, so the table points to them through their common
    // base.
    boost::function_base* callback;
    const char* name;  // null: nobody recognises it
    int kind;
};

TEST(FunctionInfo, RecognisesEachBinderShapeAsItsKind)
{
    Fader fader;
    auto shared = boost::make_shared<Fader>();
    // The 0.5 is a double and mUpdate takes a float, as "hi" below is a char array for a
    // std::string. Recognition has to work whatever type the caller wrote.
    boost::function<void()> rawValue = Bind(&Fader::mUpdate, &fader, 0.5);
    boost::function<void()> sharedValue = Bind(&Fader::mUpdate, shared, 0.5f);
    boost::function<void(float)> rawPlaceholder = Bind(&Fader::mUpdate, &fader, _1);
    boost::function<void(float)> sharedPlaceholder = Bind(&Fader::mUpdate, shared, _1);
    boost::function<void()> noArgsRaw = Bind(&Fader::mStop, &fader);
    boost::function<void()> noArgsShared = Bind(&Fader::mStop, shared);
    boost::function<void()> twoValues = Bind(&Fader::mSay, &fader, "hi", true);
    boost::function<void(std::string, bool)> twoPlaceholders = Bind(&Fader::mSay, shared, _1, _2);
    boost::function<void()> fourValues =
        Bind(&Fader::mFour, shared, std::string("x"), boost::weak_ptr<Fader>(shared), 1.f, false);
    boost::function<void(std::string, boost::weak_ptr<Fader>, float, bool)> fourPlaceholders =
        Bind(&Fader::mFour, &fader, _1, _2, _3, _4);
    // These two can be called but fit no kind: one mixes a value with a placeholder, the other
    // hands its arguments on in changed order.
    boost::function<void(bool)> mixed = Bind(&Fader::mSay, &fader, "hi", _1);
    boost::function<void(bool, std::string)> swapped = Bind(&Fader::mSay, &fader, _2, _1);
    boost::function<void()> unregistered = Bind(&Fader::mUnregistered, &fader, 1.f);
    boost::function<void()> sameBody = Bind(&Fader::mScale, &fader, 2.f);
    boost::function<void(boost::shared_ptr<Fader>, int&)> freeFunction = Bind(&FreeAnim, _1, _2);

    const RecognitionCase cases[] = {
        {"member bound raw to a value", &rawValue, "Fader::mUpdate", 4},
        {"member bound shared to a value", &sharedValue, "Fader::mUpdate", 5},
        {"member bound raw to a placeholder", &rawPlaceholder, "Fader::mUpdate", 2},
        {"member bound shared to a placeholder", &sharedPlaceholder, "Fader::mUpdate", 3},
        {"no arguments, raw owner", &noArgsRaw, "Fader::mStop", 4},
        {"no arguments, shared owner", &noArgsShared, "Fader::mStop", 5},
        {"two values", &twoValues, "Fader::mSay", 4},
        {"two placeholders", &twoPlaceholders, "Fader::mSay", 3},
        {"four values", &fourValues, "Fader::mFour", 5},
        {"four placeholders", &fourPlaceholders, "Fader::mFour", 2},
        {"value and placeholder mixed", &mixed, nullptr, -1},
        {"placeholders out of order", &swapped, nullptr, -1},
        {"unregistered member", &unregistered, nullptr, -1},
        {"two names for one body", &sameBody, "Fader::mScale", 4},
        {"free function to placeholders", &freeFunction, "Anims::mFree", 0},
    };
    for (const RecognitionCase& c : cases) {
        SCOPED_TRACE(c.label);
        const nsFunctionInfo::cFunctionInfoBase* info = FindFunctionInfo(*c.callback);
        if (!c.name) {
            EXPECT_EQ(info, nullptr);
            continue;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetName(), c.name);
        EXPECT_EQ(info->MatchKind(*c.callback), c.kind);
    }
}

TEST(FunctionInfo, BoundCallbacksCallTheirOwnerWithValuesAndArguments)
{
    struct Counter {
        int total = 0;
        void mAdd(int a, int b) { total += a * 10 + b; }
    } counter;
    // The digits show which argument went where. addTo(4) calls mAdd(3, 4) and adds 34; swapped(1,
    // 2) calls mAdd(2, 1) and adds 21.
    boost::function<void(int)> addTo = Bind(&Counter::mAdd, &counter, 3, _1);
    boost::function<void(int, int)> swapped = Bind(&Counter::mAdd, &counter, _2, _1);
    addTo(4);
    EXPECT_EQ(counter.total, 34);
    swapped(1, 2);
    EXPECT_EQ(counter.total, 34 + 21);
}

TEST(FunctionInfo, LookupByNameIsExact)
{
    EXPECT_NE(FindFunctionInfoByName("Fader::mUpdate"), nullptr);
    // Neither another case, nor a beginning of a name, nor a name with more behind it may match.
    EXPECT_EQ(FindFunctionInfoByName("fader::mupdate"), nullptr);
    EXPECT_EQ(FindFunctionInfoByName("Fader::mUp"), nullptr);
    EXPECT_EQ(FindFunctionInfoByName("Fader::mUpdateX"), nullptr);
    EXPECT_EQ(FindFunctionInfoByName(""), nullptr);
    EXPECT_EQ(FindFunctionInfoByName("Fader::mScale2"), &sScaleSecond);
}

// A callback is found by the first registration that recognises it, also
// when it was found before and the registry changed since.
TEST(FunctionInfo, UnregisteringRemovesOnlyThatRegistrationAndKeepsOrder)
{
    using Registration = nsFunctionInfo::cFunctionInfo<void (Fader::*)(float)>;
    // A copy, not a reference, so the last check can compare the registry's entries and their
    // order with how they were before.
    const auto before = nsFunctionInfo::FunctionInfoRegistry();
    Fader fader;
    boost::function<void()> cb = Bind(&Fader::mUnregistered, &fader, 1.f);
    {
        // Held by pointer so that it can go before second does; plain locals would be destroyed in
        // the reverse order, and the case of the earlier one leaving first would not arise.
        auto first = std::make_unique<Registration>("Local::mUnregistered", &Fader::mUnregistered);
        EXPECT_EQ(FindFunctionInfo(cb), first.get());
        Registration second("Local::mUnregisteredToo", &Fader::mUnregistered);
        EXPECT_EQ(FindFunctionInfo(cb), first.get()) << "the first registered of the two";
        EXPECT_EQ(FindFunctionInfoByName("Local::mUnregistered"), first.get());
        first.reset();
        // The same callback was answered by first a moment ago, so an answer remembered from then
        // would now point to a destroyed registration.
        EXPECT_EQ(FindFunctionInfo(cb), &second) << "the one left";
    }
    EXPECT_EQ(FindFunctionInfo(cb), nullptr) << "no registration that went";
    EXPECT_EQ(FindFunctionInfoByName("Local::mUnregistered"), nullptr);
    EXPECT_EQ(nsFunctionInfo::FunctionInfoRegistry(), before);
}

}  // namespace
