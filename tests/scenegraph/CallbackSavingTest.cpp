/*
 * Checks that a boost::function made with Bind over a member of Probe can be written to a save
 * archive and read back as a call on the loaded owner. The registrations have to be in place
 * first, because saving and loading both depend on them. Holder keeps a callback in one archive
 * with the probes it points at, and RoundTrip takes it through bytes and back. Other tests compare
 * the bytes with what RecordPrefix builds, or feed handmade and shortened records to the loader
 * and expect exceptions. Probe's log shows which member ran and with which value.
 */
#include <cstring>
#include <functional>
#include <string>

#include <boost/make_shared.hpp>
#include <boost/serialization/split_member.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scenegraph/CallbackSaving.h"
#include "scenegraph/SaveTestSupport.h"

namespace CallbackSavingTest {

using nsFunctionInfo::Bind;
using nsFunctionInfo::_1;
using nsFunctionInfo::_2;

// A callback owner that records what it was called with.
struct Probe {
    int id = 0;
    // Not serialized, so a loaded probe starts with an empty log, and what it holds later comes
    // from calls made on that copy.
    std::string log;

    void mFloat(float v) { log += "f" + std::to_string(v); }
    void mNone() { log += "n"; }
    void mBool(bool b) { log += b ? "T" : "F"; }
    void mInt(std::int32_t i) { log += "i" + std::to_string(i); }
    void mText(std::string s, bool b) { log += s + (b ? "!" : "?"); }
    // Writes -1 for a null pointer, as the weak and raw variants do, so a pointer lost in saving
    // shows up as "s-1" in the log instead of being dereferenced.
    void mShared(boost::shared_ptr<Probe> p) { log += "s" + std::to_string(p ? p->id : -1); }
    void mWeak(boost::weak_ptr<Probe> p) { log += "w" + std::to_string(p.lock() ? p.lock()->id : -1); }
    void mRaw(Probe* p) { log += "r" + std::to_string(p ? p->id : -1); }
    void mByRef(Probe& p) { log += "ref" + std::to_string(p.id); }
    // Has no registration below; the test for unregistered members relies on that.
    void mNotRegistered() {}
    // Take the probe handed over as a const reference, while the callbacks
    // that hold them hand it over as a plain one.
    int mTest(Probe& self, const boost::shared_ptr<Probe>& p) { return self.id * 10 + (p ? p->id : 0); }
    // Has the same parameters as mTest but is registered only under its own signature, so the two
    // differ just in which callback type they can be loaded into.
    int mTestOwnType(Probe& self, const boost::shared_ptr<Probe>& p) { return mTest(self, p); }

    template <class Archive>
    void serialize(Archive& ar, unsigned)
    {
        ar& id;
    }
};

TESMI_REGISTER_CALLBACK(Probe, mFloat);
TESMI_REGISTER_CALLBACK(Probe, mNone);
TESMI_REGISTER_CALLBACK(Probe, mBool);
TESMI_REGISTER_CALLBACK(Probe, mInt);
TESMI_REGISTER_CALLBACK(Probe, mText);
TESMI_REGISTER_CALLBACK(Probe, mShared);
TESMI_REGISTER_CALLBACK(Probe, mWeak);
TESMI_REGISTER_CALLBACK(Probe, mRaw);
TESMI_REGISTER_CALLBACK(Probe, mByRef);
using TestCallback = boost::function<int(Probe&, boost::shared_ptr<Probe>&)>;
// The callback type named here differs from the member's own signature, since its second parameter
// is a plain reference and not a const one. Without naming it, loading into a TestCallback would
// be refused, as it is for mTestOwnType.
TESMI_REGISTER_CALLBACK_AS(Probe, mTest, TestCallback);
TESMI_REGISTER_CALLBACK(Probe, mTestOwnType);

// Two probes and a callback bound to them, saved as one graph.
template <class Sig>
struct Holder {
    boost::shared_ptr<Probe> owner;
    boost::shared_ptr<Probe> other;
    boost::function<Sig> callback;

    template <class Archive>
    void save(Archive& ar, unsigned) const
    {
        // The probes are written ahead of the callback, and load has to read in the same order.
        // Pointers inside the callback then refer to probes already in the graph, so the loaded
        // callback acts on the loaded owner and not on a second copy.
        ar << owner << other;
        Tesmi::SaveCallback(ar, callback);
    }
    template <class Archive>
    void load(Archive& ar, unsigned)
    {
        ar >> owner >> other;
        Tesmi::LoadCallback(ar, callback);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// Returns a loaded copy that has its own probes, so calling its callback leaves the logs of the
// saved probes alone.
template <class Sig>
Holder<Sig> RoundTrip(const Holder<Sig>& saved)
{
    Holder<Sig> loaded;
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << saved; });
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> loaded; });
    Tesmi::ClearStoredPointers();
    return loaded;
}

// The ids 1 and 2 tell the two probes apart in the log: a callback that was handed the other probe
// writes "s2", where the owner would give "s1".
Holder<void()> MakeHolder()
{
    Holder<void()> h;
    h.owner = boost::make_shared<Probe>();
    h.owner->id = 1;
    h.other = boost::make_shared<Probe>();
    h.other->id = 2;
    return h;
}

TEST(CallbackSaving, EmptyCallbackIsOneByteAndLoadsEmpty)
{
    boost::function<void()> empty;
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveCallback(ar, empty); }, true);
    // A single byte 1 marks an absent callback. A present one starts with byte 0, as RecordPrefix
    // builds it.
    EXPECT_EQ(bytes, std::string(1, '\1'));

    Probe probe;
    // The target is bound before the load, so finding it empty afterwards shows that loading an
    // absent callback clears the old one.
    boost::function<void()> loaded = Bind(&Probe::mNone, &probe);
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { Tesmi::LoadCallback(ar, loaded); }, true);
    EXPECT_TRUE(loaded.empty());
}

TEST(CallbackSaving, UnregisteredMemberIsSavedAsAbsent)
{
    Probe probe;
    boost::function<void()> cb = Bind(&Probe::mNotRegistered, &probe);
    testing::internal::CaptureStdout();
    // Saving does not throw here. The problem is reported on stdout, and the callback is written
    // as the same single byte as an empty one, so the binding is not kept in the save.
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveCallback(ar, cb); }, true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Saving boost::function failed - There is no function info\n");
    EXPECT_EQ(bytes, std::string(1, '\1'));
}

TEST(CallbackSavingDeathTest, CallbackNotMadeWithTheBinderStopsDebugBuilds)
{
    Probe probe;
    // Both can be called as void(), but neither a lambda nor a std::bind result is the binder type
    // that saving looks up, even though mNone itself is registered.
    const boost::function<void()> foreign[] = {[] {}, std::bind(&Probe::mNone, &probe)};
    for (const auto& cb : foreign) {
        // EXPECT_DEBUG_DEATH expects the process to die only when NDEBUG is not defined. With
        // NDEBUG the statement is simply executed, so it must not bring down the test there.
        EXPECT_DEBUG_DEATH(SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveCallback(ar, cb); }),
                           "not a binder of a registered function");
    }
}

// Builds the start of a present callback's record: byte 0, the name's length in four bytes, the
// name without a terminator, then kind and size in four bytes each. For "Probe::mFloat", with 13
// characters, that is 1 + 4 + 13 + 4 + 4 = 26 bytes. The integers are copied in the byte order of
// the machine running the test.
std::string RecordPrefix(const std::string& name, std::int32_t kind, std::int32_t size)
{
    std::string bytes(1, '\0');
    const std::uint32_t length = static_cast<std::uint32_t>(name.size());
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes += name;
    bytes.append(reinterpret_cast<const char*>(&kind), 4);
    bytes.append(reinterpret_cast<const char*>(&size), 4);
    return bytes;
}

TEST(CallbackSaving, RecordLayoutCarriesNameKindSizeOwnerAndValues)
{
    auto probe = boost::make_shared<Probe>();
    boost::function<void()> rawValue = Bind(&Probe::mFloat, probe.get(), 0.25f);
    boost::function<void(float)> sharedPlaceholder = Bind(&Probe::mFloat, probe, _1);
    boost::function<void()> noArgs = Bind(&Probe::mNone, probe.get());
    boost::function<void()> textAndBool = Bind(&Probe::mText, probe, "hi", true);

    // Kinds 2 and 3 leave arguments as placeholders, 4 and 5 have them all bound; the even kinds
    // hold a raw owner, the odd ones a shared owner. The size counts 4 for a raw owner or 8 for a
    // shared one, plus the bound values. A raw owner with a bound float gives 4 + 4 = 8, and a
    // shared owner with a placeholder also gives 8, so the size alone does not tell them apart.
    struct Case {
        const char* label;
        // The common base class lets callbacks with different signatures, void() and void(float),
        // share one table.
        boost::function_base* cb;
        std::string prefix;
    } cases[] = {
        {"float bound raw", &rawValue, RecordPrefix("Probe::mFloat", 4, 8)},
        {"placeholder, shared owner", &sharedPlaceholder, RecordPrefix("Probe::mFloat", 3, 8)},
        {"no arguments, raw owner", &noArgs, RecordPrefix("Probe::mNone", 4, 4)},
        {"string and bool, shared owner", &textAndBool, RecordPrefix("Probe::mText", 5, 37)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes =
            SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveCallbackRecord(ar, *c.cb); }, true);
        // Only the prefix is compared; the owner and the bound values come after it.
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);
    }

    const std::string bytes =
        SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveCallback(ar, rawValue); }, true);
    float last = 0;
    // Bound values end the record, so its last four bytes are the float. Copying them avoids
    // reading a float from an unaligned address.
    std::memcpy(&last, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(last, 0.25f);
}

TEST(CallbackSaving, KindFourRecordReadsBackFieldByFieldIntoTheBinder)
{
    Holder<void()> saved = MakeHolder();
    saved.callback = Bind(&Probe::mText, saved.owner.get(), "go", true);
    Holder<void()> loaded = RoundTrip(saved);

    using Binder = nsFunctionInfo::TBinder<void (Probe::*)(std::string, bool), Probe*, std::string, bool>;
    // The call to target gives null unless the stored type is exactly this one. The loaded text is
    // therefore held as a std::string, the member's parameter type, and not as a pointer to
    // characters.
    const Binder* binder = loaded.callback.target<Binder>();
    ASSERT_NE(binder, nullptr);
    EXPECT_EQ(binder->mFunction, &Probe::mText);
    // The raw owner must be the very probe that the holder loaded, since nothing else here would
    // keep another one alive.
    EXPECT_EQ(binder->mOwner, loaded.owner.get());
    EXPECT_EQ(std::get<0>(binder->mValues), "go");
    EXPECT_EQ(std::get<1>(binder->mValues), true);
}

TEST(CallbackSaving, EachKindAndBoundValueTypeRoundTrips)
{
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas capture nothing. They receive the
        // holder as an argument, as each must bind the probes that are saved along with the
        // callback.
        boost::function<void()> (*make)(Holder<void()>&);
        const char* log;
    } cases[] = {
        {"float, raw", [](Holder<void()>& h) -> boost::function<void()> { return Bind(&Probe::mFloat, h.owner.get(), 0.5f); }, "f0.500000"},
        {"float, shared", [](Holder<void()>& h) -> boost::function<void()> { return Bind(&Probe::mFloat, h.owner, 0.5f); }, "f0.500000"},
        {"no arguments", [](Holder<void()>& h) -> boost::function<void()> { return Bind(&Probe::mNone, h.owner); }, "n"},
        {"bool", [](Holder<void()>& h) -> boost::function<void()> { return Bind(&Probe::mBool, h.owner.get(), true); }, "T"},
        {"int", [](Holder<void()>& h) -> boost::function<void()> { return Bind(&Probe::mInt, h.owner, -7); }, "i-7"},
        {"string", [](Holder<void()>& h) -> boost::function<void()> { return Bind(&Probe::mText, h.owner, "abc", false); }, "abc?"},
        {"shared pointer", [](Holder<void()>& h) -> boost::function<void()> { return Bind(&Probe::mShared, h.owner, h.other); }, "s2"},
        {"weak pointer", [](Holder<void()>& h) -> boost::function<void()> { return Bind(&Probe::mWeak, h.owner.get(), boost::weak_ptr<Probe>(h.other)); }, "w2"},
        {"raw pointer", [](Holder<void()>& h) -> boost::function<void()> { return Bind(&Probe::mRaw, h.owner, h.other.get()); }, "r2"},
        {"null raw pointer", [](Holder<void()>& h) -> boost::function<void()> { return Bind(&Probe::mRaw, h.owner, nullptr); }, "r-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Holder<void()> saved = MakeHolder();
        saved.callback = c.make(saved);
        Holder<void()> loaded = RoundTrip(saved);
        ASSERT_FALSE(loaded.callback.empty());
        loaded.callback();
        // Reading the log of the loaded owner shows that the callback was connected to that probe.
        // std::to_string prints six decimals, so 0.5f is logged as "f0.500000".
        EXPECT_EQ(loaded.owner->log, c.log);
        EXPECT_NE(loaded.owner, saved.owner);
    }
}

TEST(CallbackSaving, PlaceholderKindsRoundTripWithTheirOwner)
{
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "raw");
        Holder<void(float)> saved;
        saved.owner = boost::make_shared<Probe>();
        saved.callback = shared ? boost::function<void(float)>(Bind(&Probe::mFloat, saved.owner, _1))
                                : boost::function<void(float)>(Bind(&Probe::mFloat, saved.owner.get(), _1));
        Holder<void(float)> loaded = RoundTrip(saved);
        // The argument is not part of the save; it arrives with the call, so 2.f is logged as
        // "f2.000000" for the raw owner (kind 2) and the shared one (kind 3) alike.
        loaded.callback(2.f);
        EXPECT_EQ(loaded.owner->log, "f2.000000");
    }
}

TEST(CallbackSaving, MemberReadsBackIntoTheCallbackTypeItIsRegisteredFor)
{
    using Sig = int(Probe&, boost::shared_ptr<Probe>&);
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "raw");
        Holder<Sig> saved;
        saved.owner = boost::make_shared<Probe>();
        saved.other = boost::make_shared<Probe>();
        saved.other->id = 3;
        saved.callback = shared ? TestCallback(Bind(&Probe::mTest, saved.owner, _1, _2))
                                : TestCallback(Bind(&Probe::mTest, saved.owner.get(), _1, _2));
        Holder<Sig> loaded = RoundTrip(saved);
        ASSERT_FALSE(loaded.callback.empty());
        loaded.other->id = 4;
        // Both arguments are the same probe, so with id 4 mTest returns 4 * 10 + 4 = 44.
        EXPECT_EQ(loaded.callback(*loaded.other, loaded.other), 44);
    }
}

TEST(CallbackSaving, MemberInACallbackTypeRegisteredForNeitherIsRefused)
{
    using Sig = int(Probe&, boost::shared_ptr<Probe>&);
    // Saving works for both members, and the refusal comes from LoadCallback. The exception is
    // caught by hand because its message is compared too, and it must name the member.
    auto refused = [](auto member, auto& into, const char* name) {
        Holder<Sig> saved = {boost::make_shared<Probe>(), nullptr, {}};
        saved.callback = Bind(member, saved.owner, _1, _2);
        const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveCallback(ar, saved.callback); }, true);
        try {
            SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { Tesmi::LoadCallback(ar, into); }, true);
            ADD_FAILURE() << name << " was read";
        } catch (const nsFunctionInfo::xCallbackError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("callback '") + name + "': the callback type does not fit the function");
        }
        Tesmi::ClearStoredPointers();
    };
    // Registered only as itself: the wrapping callback type is not its own.
    TestCallback wrapping;
    refused(&Probe::mTestOwnType, wrapping, "Probe::mTestOwnType");
    // Registered for the wrapping type: another type still does not fit.
    boost::function<long(Probe&, boost::shared_ptr<Probe>)> other;
    // C++ itself could call mTest through this signature, with the int result widened to long, but
    // loading goes by the registered callback types and not by what would convert.
    refused(&Probe::mTest, other, "Probe::mTest");
}

// Writes a record by hand, then reads it into `cb`.
template <class Sig>
void LoadRecord(const std::string& record, boost::function<Sig>& cb)
{
    SaveTest::Load(record, [&](Tesmi::SaveIArchive& ar) { Tesmi::LoadCallback(ar, cb); }, true);
}

TEST(CallbackSaving, RecordsThatDoNotFitThrowATypedError)
{
    boost::function<void()> bound;
    boost::function<void(float)> placeholder;
    // These four zero bytes follow each handmade record, at the place where a record goes on with
    // its owner.
    const std::string nullOwner(4, '\0');
    struct Case {
        const char* label;
        std::string record;
        // Selects the signature to load into. Placeholder kinds belong in void(float) and bound
        // kinds in void(); two of the cases cross them to provoke the error. For mFloat the
        // fitting size is 8 with kind 3 as well as kind 4, which makes 4 and 12 the wrong ones.
        bool intoPlaceholder;
    } cases[] = {
        {"unknown name", RecordPrefix("Probe::mMissing", 4, 8), false},
        {"name differing in case", RecordPrefix("probe::mfloat", 4, 8), false},
        {"kind 4 with a wrong size", RecordPrefix("Probe::mFloat", 4, 12), false},
        {"kind 2 into an all-bound callback", RecordPrefix("Probe::mFloat", 2, 4), false},
        {"kind 4 into a placeholder callback", RecordPrefix("Probe::mFloat", 4, 8), true},
        {"kind 3 with a wrong size", RecordPrefix("Probe::mFloat", 3, 4), true},
        {"kind 1", RecordPrefix("Probe::mFloat", 1, 44), false},
        {"absent byte neither 0 nor 1", std::string(1, '\2'), false},
    };
    // One capture spans the whole loop, so the check after it searches for the unknown-name
    // message within everything that was printed.
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.intoPlaceholder)
            EXPECT_THROW(LoadRecord(c.record + nullOwner, placeholder), nsFunctionInfo::xCallbackError);
        else
            EXPECT_THROW(LoadRecord(c.record + nullOwner, bound), nsFunctionInfo::xCallbackError);
    }
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::HasSubstr("Loading boost::function failed - Can't find function info named "
                                   "'Probe::mMissing'\n"));
    Tesmi::ClearStoredPointers();
}

TEST(CallbackSaving, BoundReferenceArgumentHasNoSavedForm)
{
    Probe probe;
    // The parameter is a Probe&, and a reference bound as a value makes saving throw. Left as a
    // placeholder, the same parameter is not written at all, and the record is kind 2 with size 4
    // for the raw owner alone.
    boost::function<void()> cb = Bind(&Probe::mByRef, &probe, probe);
    EXPECT_THROW(SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveCallback(ar, cb); }, true),
                 nsFunctionInfo::xCallbackError);
    boost::function<void(Probe&)> byPlaceholder = Bind(&Probe::mByRef, &probe, _1);
    const std::string bytes =
        SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveCallback(ar, byPlaceholder); }, true);
    const std::string prefix = RecordPrefix("Probe::mByRef", 2, 4);
    EXPECT_EQ(bytes.substr(0, prefix.size()), prefix);
}

TEST(CallbackSaving, TruncatedRecordIsAnArchiveErrorNotACrash)
{
    Holder<void()> saved = MakeHolder();
    // An empty callback is one byte at the end of the graph, so the size minus one is the offset
    // at which the callback's record begins. The offset still fits the second save, because the
    // same two probes are written before the callback.
    const std::size_t recordStart = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << saved; }).size() - 1;
    saved.callback = Bind(&Probe::mText, saved.owner, "some text", true);
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { ar << saved; });
    // Cuts inside the record; the library itself does not free an object
    // whose own items were cut short, so cuts before it are left out.
    for (std::size_t cut = recordStart; cut < bytes.size(); ++cut) {
        // The first cut removes the whole record and the last one only its final byte. A new
        // holder for each cut keeps a partly loaded one from affecting the next.
        Holder<void()> loaded;
        EXPECT_THROW(SaveTest::Load(bytes.substr(0, cut), [&](Tesmi::SaveIArchive& ar) { ar >> loaded; }),
                     boost::archive::archive_exception)
            << "cut at " << cut;
        Tesmi::ClearStoredPointers();
    }
}

}  // namespace CallbackSavingTest
