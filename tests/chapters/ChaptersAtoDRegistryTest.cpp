// The callbacks chapters A, B and D register, and how a callback bound to one
// of them is written into a saved game and read back: the names in order, the
// shape of each registered member, the record of each shape with a plain and
// a shared owner, and what a damaged record does to a Continue.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/type_info_implementation.hpp>
#include <gtest/gtest.h>

#include "ChapterCallbackRecords.h"
#include "animation/TWaver.h"
#include "LocationA/CampFixture.h"
#include "chapters/LocationA/TLocationA.h"
#include "chapters/LocationB/TLocationB.h"
#include "chapters/LocationD/TLocationD.h"
#include "game/Item.h"
#include "game/ItemSlot.h"
#include "scene/ActiveObject.h"
#include "scenegraph/CallbackSaving.h"
#include "scenegraph/FunctionInfo.h"
#include "scenegraph/SaveTestSupport.h"
#include "scenegraph/StoredPointers.h"
#include "scenegraph/TImageExRenderable.h"
#include "support/TestSupport.h"
#include "support/chapters/ChapterCallbackNames.h"

namespace ChaptersAtoDTest {

// Chapters whose override of a member registered as virtual counts its calls.
class BatCountingB : public Tesmi::TLocationB {
public:
    // Counts the call in place of the base class's work, so a test can tell which object a bound
    // callback reached and that the call went through virtual dispatch.
    void makeanimbat() override { ++bats; }
    // Passes everything on to the base class. The count is left out of the archive, so a chapter
    // read back starts with zero calls whatever the written one had counted.
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<Tesmi::TLocationB>(*this);
    }
    int bats = 0;
};

// The counterpart for chapter D, used with a shared owner where the chapter B class is used with a
// plain one, so between them both kinds of owner are tried on an overridden member.
class ResetCountingD : public Tesmi::TLocationD {
public:
    void mReset() override { ++resets; }
    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::base_object<Tesmi::TLocationD>(*this);
    }
    int resets = 0;
};

}  // namespace ChaptersAtoDTest

// The round trip writes chapters through a GamesBase pointer, and Boost then needs an exported key
// to name the derived class and to make it again on reading. Without these two lines, writing
// either counting class would throw an unregistered class error. The macro has to stand at global
// scope, outside the namespaces.
BOOST_CLASS_EXPORT(ChaptersAtoDTest::BatCountingB)
BOOST_CLASS_EXPORT(ChaptersAtoDTest::ResetCountingD)

namespace {

using nsFunctionInfo::_1;
using nsFunctionInfo::_2;
using nsFunctionInfo::_3;
using nsFunctionInfo::Bind;
using nsFunctionInfo::TBinder;
using Tesmi::ActiveObject;
using Tesmi::eUseResult;
using Tesmi::GamesBase;
using Tesmi::Item;
using Tesmi::ItemSlot;
using Tesmi::TImageExRenderable;
using Tesmi::TLocationA;
using Tesmi::TLocationB;
using Tesmi::TLocationD;

// The four bytes of the value in the machine's own byte order, to compare with what the binary
// archive wrote. On a little-endian machine 70000, which is 0x11170, gives 70 11 01 00.
std::string Int32(std::int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// Gives an empty name for a callback the registry does not know, so a failed lookup shows up as a
// plain mismatch in the comparing test instead of a null dereference.
std::string FindFunctionInfoName(const boost::function_base& cb)
{
    const auto* info = nsFunctionInfo::FindFunctionInfo(cb);
    return info ? info->GetName() : std::string();
}

// Keeps the registry's own order, which the caller compares with the table's. The search is
// anchored at position 0, so a prefix occurring later inside a name does not count.
std::vector<std::string> RegisteredNames(const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto* info : nsFunctionInfo::FunctionInfoRegistry())
        if (info->GetName().rfind(prefix, 0) == 0)
            names.push_back(info->GetName());
    return names;
}

// The export key names the class, and the saved game's reader makes it
// through the default constructor.
template <class T>
void ExpectExportKey(const char* key)
{
    SCOPED_TRACE(key);
    using Info = boost::serialization::extended_type_info;
    // Boost keeps one type information object per class as a singleton, so comparing addresses
    // below is enough to show that the key leads to this class and to no other.
    const Info* own = &boost::serialization::singleton<
        typename boost::serialization::type_info_implementation<T>::type>::get_const_instance();
    EXPECT_EQ(Info::find(key), own);
    // A class without an export key has a null key here, and building a string from null is
    // undefined, so the check has to end the function before the next line.
    ASSERT_NE(own->get_key(), nullptr);
    EXPECT_EQ(std::string(own->get_key()), key);
    // A chapter held through a base pointer is written under its key and
    // read back as a new object of its class.
    const std::string bytes = SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) { ar << boost::shared_ptr<GamesBase>(boost::make_shared<T>()); });
    // The key stands in the archive as plain text because the object's real class differs from the
    // pointer's static type. Reading depends on it to choose the class to make.
    EXPECT_NE(bytes.find(key), std::string::npos);
    boost::shared_ptr<GamesBase> made;
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { ar >> made; });
    // The cast shows that the object read back has the derived class, not just the base. It must
    // be non-null before the class name is asked for.
    ASSERT_NE(dynamic_cast<T*>(made.get()), nullptr);
    EXPECT_EQ(std::string(made->GetClassName()), key);
}

// Comparing whole vectors per chapter catches a missing, additional, repeated or reordered name at
// once. The table is filtered by the same prefix test as the registry, so both lists are cut the
// same way.
TEST(ChaptersAtoD, RegisterTheirHundredAndOneNamesInOrderOnceEachAndTheirExportKeys)
{
    for (const char* prefix : {"TLocationA::", "TLocationB::", "TLocationD::"}) {
        std::vector<std::string> expected;
        for (const auto& entry : TestSupport::ChapterCallbackNames())
            if (std::string(entry.name).rfind(prefix, 0) == 0)
                expected.push_back(entry.name);
        EXPECT_EQ(RegisteredNames(prefix), expected) << prefix;
    }
    const auto& all = TestSupport::ChapterCallbackNames();
    // The comparison above would still pass if a name were dropped from both the table and the
    // registry. The fixed total catches that.
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const auto& entry) {
                                const std::string name = entry.name;
                                return name.rfind("TLocationA::", 0) == 0 || name.rfind("TLocationB::", 0) == 0 ||
                                       name.rfind("TLocationD::", 0) == 0;
                            }),
              101);
    ExpectExportKey<TLocationA>("TLocationA");
    ExpectExportKey<TLocationB>("TLocationB");
    ExpectExportKey<TLocationD>("TLocationD");
}

// The size field of each shape's record with a plain owner.
constexpr std::int32_t kShapeSizes[] = {0, 4, 4, 4, 4, 4, 8, 5, 12, 28, 8, 9, 9, 12, 12, 4, 4, 4, 4};

// The record a callback of each shape holds with a null plain owner and
// default bound values, after its name.
std::string NullRecordOfShape(int signature)
{
    return SaveTest::Save(
        [&](Tesmi::SaveOArchive& ar) {
            // The pointer has the base type GamesBase, the type under which owners are written in
            // records, so the null is written in the form the reader expects.
            GamesBase* owner = nullptr;
            // Shapes 1 and 6 to 15 have nothing left to be given at call time and are kind 4.
            // Shapes 2 to 5 and 16 to 18 take arguments when called and are kind 2.
            const bool bound = signature == 1 || (signature >= 6 && signature <= 15);
            // Each size is the sum of a 4-byte plain owner and the bound values. Shape 8 with two
            // ints gives 4 + 4 + 4 = 12, and shape 7 with one bool gives 4 + 1 = 5.
            ar << std::int32_t(bound ? 4 : 2) << kShapeSizes[signature] << owner;
            if (signature == 6)
                ar << std::int32_t(0);
            if (signature == 7)
                ar << false;
            if (signature == 8)
                ar << std::int32_t(0) << std::int32_t(0);
            if (signature == 10)
                ar << 0.0f;
            // Shapes 11 and 12 bind a bool and an int in opposite orders. Both come to 4 + 1 + 4 =
            // 9, so the size field alone does not separate them.
            if (signature == 11)
                ar << false << std::int32_t(0);
            if (signature == 12)
                ar << std::int32_t(0) << false;
            if (signature == 13)
                ar << 0.0f << 0.0f;
            if (signature == 14)
                ar << boost::shared_ptr<Tesmi::TWaver>();
            // One weak and two shared pointers count 8 bytes each, so the size is 4 + 3 * 8 = 28.
            // All three are null, which lets the record be read without any scene objects before
            // it.
            if (signature == 9) {
                const boost::weak_ptr<ActiveObject> object;
                const boost::shared_ptr<TImageExRenderable> image;
                ar << object << image << image;
            }
        },
        true);
}

// Tries a record on an entry for a callback of type Sig and reports whether it was accepted. A
// refusal may come as an exception or as a callback left empty; both give false.
template <class Sig>
bool ReadsInto(const nsFunctionInfo::cFunctionInfoBase& info, const std::string& record)
{
    // Reading a callback notes its stored pointers for a later fix-up. The scope is declared
    // before the callback and therefore outlives it.
    Tesmi::StoredPointerScope fixups;
    boost::function<Sig> cb;
    nsFunctionInfo::sFunWrapperImpl<Sig> wrapper(cb);
    try {
        SaveTest::Load(record, [&](Tesmi::SaveIArchive& ar) { info.Load(ar, wrapper); }, true);
    } catch (const std::exception&) {
        return false;
    }
    return !cb.empty();
}

// Each name's member has the shape the table gives it: its entry reads the
// record of that shape into the callback of that shape.
TEST(ChaptersAtoD, EachRegisteredMemberHasTheShapeOfItsName)
{
    using Use = eUseResult(ActiveObject&, boost::shared_ptr<Item>&);
    // The trace names the entry in each failure message, since the loop runs the same checks for
    // the whole table.
    for (const auto& entry : TestSupport::ChapterCallbackNames()) {
        SCOPED_TRACE(entry.name);
        const auto* info = nsFunctionInfo::FindFunctionInfoByName(entry.name);
        ASSERT_NE(info, nullptr);
        const std::string record = NullRecordOfShape(entry.signature);
        switch (entry.signature) {
        case 2:
            EXPECT_TRUE(ReadsInto<Use>(*info, record));
            break;
        case 3:
            EXPECT_TRUE(ReadsInto<void(ActiveObject&)>(*info, record));
            break;
        case 4:
            // The second pair of parentheses is needed because the preprocessor would otherwise
            // split the macro's argument at the commas in the template's signature.
            EXPECT_TRUE((ReadsInto<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>(*info, record)));
            break;
        case 5:
            EXPECT_TRUE((ReadsInto<void(ActiveObject&, bool)>(*info, record)));
            break;
        case 15:
            EXPECT_TRUE(ReadsInto<eUseResult()>(*info, record));
            break;
        case 16:
            EXPECT_TRUE(ReadsInto<eUseResult(boost::shared_ptr<Item>&)>(*info, record));
            break;
        case 17:
            EXPECT_TRUE((ReadsInto<bool(boost::shared_ptr<Item>&, int, int)>(*info, record)));
            break;
        case 18:
            EXPECT_TRUE((ReadsInto<void(ActiveObject&, int, bool)>(*info, record)));
            break;
        // Left here are the shapes that bind all their values and return nothing: 1 and 6 to 14.
        // Each is called as void(), so the callback type cannot tell them apart and the record's
        // size has to.
        default:
            // The bound shapes differ by the size of their values.
            EXPECT_TRUE(ReadsInto<void()>(*info, record));
            // A record of another shape of the same size cannot be told apart.
            for (int other : {1, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
                // Skips the entry's own shape along with those of equal size. An entry of shape 6,
                // size 8, is not tried with shape 10, also 8, but is tried with shape 1 of size 4
                // and must refuse it.
                if (kShapeSizes[other] != kShapeSizes[entry.signature]) {
                    EXPECT_FALSE(ReadsInto<void()>(*info, NullRecordOfShape(other))) << other;
                }
            }
        }
        // A member with arguments given at call time has no record with bound values.
        if ((entry.signature >= 2 && entry.signature <= 5) || entry.signature >= 16) {
            // Shape 1 has size 4, the same as the records these members do accept, so the refusal
            // cannot come from a differing size.
            EXPECT_FALSE(ReadsInto<void()>(*info, NullRecordOfShape(1)));
        }
    }
}

// --- The record of each shape ---

using SaveTest::Header;
using SaveTest::ReadHeader;

using ChapterCallbackRecords::RecordAfterOwner;
using ChapterCallbackRecords::RoundTrip;

// A member whose values are all bound: kinds 4 and 5 with their size
// codes, the values after the owner in argument order, and a read-back
// callback bound to the live chapter with the same member and values.
template <class C, class F, class... V>
void ExpectBoundRecords(const char* name, F member, std::int32_t rawSize, std::int32_t sharedSize,
                        const std::string& valueBytes, V... values)
{
    SCOPED_TRACE(name);
    // Two separate chapters are needed: the callback is saved bound to the first and must come
    // back bound to the second, so a pointer left on the wrong object shows.
    const auto chapter = boost::make_shared<C>();
    const auto live = boost::make_shared<C>();
    // The plain form does not keep its chapter alive. The local shared pointer does that for the
    // whole function.
    const boost::function<void()> raw = Bind(member, chapter.get(), values...);
    const boost::function<void()> shared = Bind(member, chapter, values...);

    // The owner is written to the archive before the callback and its bytes are cut off, so the
    // record starts at the callback itself, with the owner inside it referring back to an object
    // already written.
    const std::string rawRecord = RecordAfterOwner(chapter, raw);
    EXPECT_EQ(ReadHeader(rawRecord), (Header{name, 4, rawSize}));
    // The values are the last thing in the record, so its tail must equal them. This avoids
    // depending on how many bytes the archive spends on the owner.
    EXPECT_EQ(rawRecord.substr(rawRecord.size() - valueBytes.size()), valueBytes);
    const std::string sharedRecord = RecordAfterOwner(chapter, shared);
    EXPECT_EQ(ReadHeader(sharedRecord), (Header{name, 5, sharedSize}));
    EXPECT_EQ(sharedRecord.substr(sharedRecord.size() - valueBytes.size()), valueBytes);

    {
        Tesmi::StoredPointerScope fixups;
        const boost::function<void()> loaded = RoundTrip(chapter, raw, live);
        // The target call gives null unless the stored object has exactly this type, so a non-null
        // result already proves the member's type, the plain owner and the types of the bound
        // values.
        const auto* binder = loaded.template target<TBinder<F, C*, V...>>();
        ASSERT_NE(binder, nullptr);
        EXPECT_EQ(binder->mFunction, member);
        EXPECT_EQ(binder->mOwner, live.get());
        EXPECT_EQ(binder->mValues, std::make_tuple(values...));
    }
    {
        // A fix-up scope of its own keeps the pointers noted for the plain owner's round trip
        // apart from those of the shared one.
        Tesmi::StoredPointerScope fixups;
        const boost::function<void()> loaded = RoundTrip(chapter, shared, live);
        const auto* binder = loaded.template target<TBinder<F, boost::shared_ptr<C>, V...>>();
        ASSERT_NE(binder, nullptr);
        EXPECT_EQ(binder->mFunction, member);
        EXPECT_EQ(binder->mOwner, live);
        EXPECT_EQ(binder->mValues, std::make_tuple(values...));
    }
}

// A member given its arguments at call time: kinds 2 and 3, sizes 4 and
// 8, the owner and nothing after it.
template <class Sig, class C, class F, class... P>
void ExpectPlaceholderRecords(const char* name, F member, P... placeholders)
{
    SCOPED_TRACE(name);
    const auto chapter = boost::make_shared<C>();
    const auto live = boost::make_shared<C>();
    const boost::function<Sig> raw = Bind(member, chapter.get(), placeholders...);
    // The shared owner takes 8 bytes where the plain one takes 4, which is the whole difference
    // between the sizes expected below. Placeholders add nothing to the size.
    const boost::function<Sig> shared = Bind(member, chapter, placeholders...);
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, raw)), (Header{name, 2, 4}));
    EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, shared)), (Header{name, 3, 8}));
    {
        Tesmi::StoredPointerScope fixups;
        const boost::function<Sig> loaded = RoundTrip(chapter, raw, live);
        // The placeholders are part of the binder's type, so a callback read back with them in
        // another order or number would give null here.
        const auto* binder = loaded.template target<TBinder<F, C*, P...>>();
        ASSERT_NE(binder, nullptr);
        EXPECT_EQ(binder->mFunction, member);
        EXPECT_EQ(binder->mOwner, live.get());
    }
    {
        Tesmi::StoredPointerScope fixups;
        const boost::function<Sig> loaded = RoundTrip(chapter, shared, live);
        const auto* binder = loaded.template target<TBinder<F, boost::shared_ptr<C>, P...>>();
        ASSERT_NE(binder, nullptr);
        EXPECT_EQ(binder->mFunction, member);
        EXPECT_EQ(binder->mOwner, live);
    }
}

// The two numbers passed for a bound member are its record sizes with a plain and with a shared
// owner. They differ by 4, because the owner grows from 4 to 8 bytes and the values stay the same.
TEST(ChaptersAtoD, EachShapeWritesItsKindsSizesAndValuesAndReadsBackOntoTheLiveChapter)
{
    using UseSig = eUseResult(ActiveObject&, boost::shared_ptr<Item>&);
    // S1: no arguments, in each chapter.
    ExpectBoundRecords<TLocationA>("TLocationA::mOpenCasket", &TLocationA::mOpenCasket, 4, 8, "");
    ExpectBoundRecords<TLocationB>("TLocationB::mActivateSlidersGate", &TLocationB::mActivateSlidersGate, 4, 8, "");
    ExpectBoundRecords<TLocationD>("TLocationD::mGoNextScene", &TLocationD::mGoNextScene, 4, 8, "");
    // S2 to S5: arguments at call time.
    ExpectPlaceholderRecords<UseSig, TLocationD>("TLocationD::mD1FireUse", &TLocationD::mD1FireUse, _1, _2);
    ExpectPlaceholderRecords<UseSig, TLocationA>("TLocationA::mChestTst", &TLocationA::mChestTst, _1, _2);
    ExpectPlaceholderRecords<void(ActiveObject&), TLocationB>("TLocationB::gateclick", &TLocationB::gateclick, _1);
    ExpectPlaceholderRecords<void(ActiveObject&), TLocationA>("TLocationA::mObservation1",
                                                               &TLocationA::mObservation1, _1);
    ExpectPlaceholderRecords<void(ItemSlot&, boost::shared_ptr<Item>&, bool), TLocationB>(
        "TLocationB::blueeye", &TLocationB::blueeye, _1, _2, _3);
    ExpectPlaceholderRecords<void(ActiveObject&, bool), TLocationB>("TLocationB::showtrace",
                                                                     &TLocationB::showtrace, _1, _2);
    // S6 to S8: ints and a bool, after the owner in argument order.
    ExpectBoundRecords<TLocationD>("TLocationD::mD2CubbyOpen", &TLocationD::mD2CubbyOpen, 8, 12, Int32(2), 2);
    // A bool takes one byte, so the sizes are 4 + 1 = 5 and 8 + 1 = 9, with no padding counted.
    // The value true is written as a single byte of 1.
    ExpectBoundRecords<TLocationD>("TLocationD::mD2Game1Win", &TLocationD::mD2Game1Win, 5, 9, std::string(1, '\1'),
                                   true);
    // Two ints give 4 + 8 = 12 and 8 + 8 = 16. The values differ in sign and 70000 does not fit in
    // 16 bits, so swapped, truncated or unsigned handling would change the bytes or the values
    // read back.
    ExpectBoundRecords<TLocationD>("TLocationD::mD2ReturnRuby", &TLocationD::mD2ReturnRuby, 12, 16,
                                   Int32(-3) + Int32(70000), -3, 70000);
}

// S9: an object and two images, each read back as a stored pointer that the
// fix-up pass points at the live one.
TEST(ChaptersAtoD, ObjectAndImagesAreReadBackOntoTheLiveOnes)
{
    using F = decltype(&TLocationD::mD1BlackRubyFromFire);
    using ObjectRef = boost::weak_ptr<ActiveObject>;
    using ImagePtr = boost::shared_ptr<TImageExRenderable>;
    const auto chapter = boost::make_shared<TLocationD>();
    const auto live = boost::make_shared<TLocationD>();
    const auto object = boost::make_shared<ActiveObject>();
    const auto red = boost::make_shared<TImageExRenderable>();
    const auto black = boost::make_shared<TImageExRenderable>();
    // Each saved piece has its own live counterpart. With separate red and black images, a fix-up
    // that exchanged the two would fail the checks at the end.
    const auto liveObject = boost::make_shared<ActiveObject>();
    const auto liveRed = boost::make_shared<TImageExRenderable>();
    const auto liveBlack = boost::make_shared<TImageExRenderable>();

    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared owner" : "plain owner");
        boost::function<void()> cb;
        if (shared)
            cb = Bind(&TLocationD::mD1BlackRubyFromFire, chapter, ObjectRef(object), red, black);
        else
            cb = Bind(&TLocationD::mD1BlackRubyFromFire, chapter.get(), ObjectRef(object), red, black);
        // With three pointers of 8 bytes each, the sizes are 4 + 24 = 28 for the plain owner and 8
        // + 24 = 32 for the shared one.
        EXPECT_EQ(ReadHeader(RecordAfterOwner(chapter, cb)),
                  (Header{"TLocationD::mD1BlackRubyFromFire", shared ? 5 : 4, shared ? 32 : 28}));

        // As a saved game holds them: the chapter and the scene's pieces first.
        const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) {
            // Written first, these objects are tracked by the archive, and the callback's pointers
            // become references to them. The reader below must take them in this same order.
            ar << boost::shared_ptr<GamesBase>(chapter) << object << red << black;
            Tesmi::SaveCallback(ar, cb);
        });
        Tesmi::StoredPointerScope fixups;
        boost::shared_ptr<GamesBase> provisional;
        // The pieces read back are held here because the fix-up needs them as the old side of each
        // pair, and a weak pointer alone would not keep its object alive.
        boost::shared_ptr<ActiveObject> readObject;
        ImagePtr readRed, readBlack;
        boost::function<void()> loaded;
        SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) {
            ar >> provisional >> readObject >> readRed >> readBlack;
            Tesmi::LoadCallback(ar, loaded);
        });
        EXPECT_EQ(Tesmi::StoredPointerFixups().size(), 4u) << "the owner and the three values";
        // A plain owner is resolved by the raw pointer pass and a shared owner by the shared
        // pointer pass. Running both lets the same code serve the two rounds of the loop.
        Tesmi::ResolveStoredPtrs(provisional.get(), static_cast<GamesBase*>(live.get()));
        Tesmi::ResolveStoredSPtrs(provisional, boost::shared_ptr<GamesBase>(live));
        Tesmi::ResolveStoredSPtrs(readObject, liveObject);
        Tesmi::ResolveStoredSPtrs(readRed, liveRed);
        Tesmi::ResolveStoredSPtrs(readBlack, liveBlack);

        ObjectRef boundObject;
        ImagePtr boundRed, boundBlack;
        // The binder's type depends on the kind of owner, so each branch asks for its own type and
        // copies the values out. The checks after the branches are then shared.
        if (shared) {
            const auto* binder = loaded.target<TBinder<F, boost::shared_ptr<TLocationD>, ObjectRef, ImagePtr, ImagePtr>>();
            ASSERT_NE(binder, nullptr);
            EXPECT_EQ(binder->mOwner, live);
            std::tie(boundObject, boundRed, boundBlack) = binder->mValues;
        } else {
            const auto* binder = loaded.target<TBinder<F, TLocationD*, ObjectRef, ImagePtr, ImagePtr>>();
            ASSERT_NE(binder, nullptr);
            EXPECT_EQ(binder->mOwner, live.get());
            std::tie(boundObject, boundRed, boundBlack) = binder->mValues;
        }
        // A weak pointer has no equality operator, so it is locked first. If its object were gone,
        // the lock would give null and the comparison would fail.
        EXPECT_EQ(boundObject.lock(), liveObject);
        EXPECT_EQ(boundRed, liveRed);
        EXPECT_EQ(boundBlack, liveBlack);
    }
}

// The two members registered as virtual call the override of the chapter
// the read-back callback is bound to.
TEST(ChaptersAtoD, VirtualMembersCallTheOverrideOfTheLiveChapter)
{
    using ChaptersAtoDTest::BatCountingB;
    using ChaptersAtoDTest::ResetCountingD;
    Tesmi::StoredPointerScope fixups;
    const auto savedB = boost::make_shared<BatCountingB>();
    const auto liveB = boost::make_shared<BatCountingB>();
    // The template arguments are spelled out because deduction does not convert a shared pointer
    // of the derived class to one of the base, or a binder to a function. The object still has its
    // derived class and is written under that class's key.
    const boost::function<void()> bat = RoundTrip<TLocationB, void()>(
        savedB, Bind(&TLocationB::makeanimbat, static_cast<TLocationB*>(savedB.get())), liveB);
    EXPECT_EQ(FindFunctionInfoName(bat), "TLocationB::makeanimbat");
    // Calling an empty boost::function throws, so the test stops here instead.
    ASSERT_FALSE(bat.empty());
    bat();
    // The callback is bound through the base class, so the count reaches 1 only when the call is
    // dispatched to the override. The zero on the saved chapter shows that the owner was moved to
    // the live one.
    EXPECT_EQ(liveB->bats, 1);
    EXPECT_EQ(savedB->bats, 0);

    const auto savedD = boost::make_shared<ResetCountingD>();
    const auto liveD = boost::make_shared<ResetCountingD>();
    const boost::function<void()> reset = RoundTrip<TLocationD, void()>(
        savedD, Bind(&TLocationD::mReset, boost::shared_ptr<TLocationD>(savedD)), liveD);
    EXPECT_EQ(FindFunctionInfoName(reset), "TLocationD::mReset");
    ASSERT_FALSE(reset.empty());
    reset();
    EXPECT_EQ(liveD->resets, 1);
    EXPECT_EQ(savedD->resets, 0);
}

TEST(ChaptersAtoD, AnEmptyCallbackIsTheSingleByteOneAndReadsBackEmpty)
{
    const boost::function<void()> none;
    const std::string bytes = SaveTest::Save([&](Tesmi::SaveOArchive& ar) { Tesmi::SaveCallback(ar, none); }, true);
    EXPECT_EQ(bytes, std::string(1, '\1'));
    // The target starts out bound, so the load has to clear it; a target that was empty from the
    // start would prove nothing. The null owner does no harm because the callback is never called.
    boost::function<void()> target = Bind(&TLocationD::mGoNextScene, static_cast<TLocationD*>(nullptr));
    SaveTest::Load(bytes, [&](Tesmi::SaveIArchive& ar) { Tesmi::LoadCallback(ar, target); }, true);
    EXPECT_TRUE(target.empty());
}

// --- A damaged record in a saved game ---

std::string LocationSave(const TestSupport::GameHarness& g)
{
    // Takes the first file ending in the 8-character suffix. The length check asks for at least
    // one character before it and also keeps the subtraction from wrapping around on short names.
    // Without a match the path is empty, which the caller must check.
    for (const std::string& file : g.UserFiles())
        if (file.size() > 8 && file.compare(file.size() - 8, 8, ".locsave") == 0)
            return g.UserFolder() + file;
    return {};
}

// The offset of the first record of a chapter A click handler in the saved game.
std::size_t FindClickRecord(const std::string& bytes, std::string& name)
{
    // Goes by the order of the table, not by position in the file: the first listed handler found
    // anywhere in the bytes is taken. Signature 3 is the shape with the clicked object as its one
    // argument.
    for (const auto& entry : TestSupport::ChapterCallbackNames()) {
        if (entry.signature != 3 || std::string(entry.name).rfind("TLocationA::", 0) != 0)
            continue;
        // A bound callback starts with a zero byte, where an empty one has a 1, followed by the
        // 4-byte length of its name and the name. Searching with the length included keeps a name
        // from matching the start of a longer one.
        const std::string record = std::string(1, '\0') + Int32(static_cast<std::int32_t>(std::strlen(entry.name))) +
                                   entry.name;
        const std::size_t at = bytes.find(record);
        if (at != std::string::npos) {
            name = entry.name;
            return at;
        }
    }
    return std::string::npos;
}

// A record of an unknown name, or of kind 3 with another size than 8, makes
// the saved game damaged: Continue sets the camp up afresh and keeps the file
// aside as "<name>.bad".
TEST(ChaptersAtoD, ADamagedCallbackRecordSetsTheChapterUpAfreshAndKeepsTheFileAside)
{
    using namespace CampTest;
    enum Damage { kUnknownName, kSharedKindWithPlainSize, kSharedKindWithLargeSize };
    for (const Damage damage : {kUnknownName, kSharedKindWithPlainSize, kSharedKindWithLargeSize}) {
        SCOPED_TRACE(damage);
        // One harness serves both runs of a round, so the second run finds the file damaged after
        // the first. Each kind of damage starts from a new harness.
        GameHarness game;
        std::string path, damaged;
        game.Run([&](GameHarness& g) {
            TLocationA* camp = OpenDoneCamp(g);
            ASSERT_NE(camp, nullptr);
            const boost::shared_ptr<ActiveObject> shed = Object(*camp, "shed");
            ASSERT_TRUE(shed && shed->mUseHandler);
            boost::shared_ptr<Item> key = camp->CreateItemByName(Tesmi::sItemDef{"ShedKey", "ShedKey", "ShedKeyDef"});
            // Opening the shed puts a visible change into the saved game. The second run can then
            // tell a camp set up anew, with the shed closed, from one read from the file.
            ASSERT_EQ(shed->mUseHandler(*shed, key), Tesmi::eUseDone);
            g.Frames(2);
            g.CloseWindow();
        });
        path = LocationSave(game);
        // An assertion that fails inside the run's lambda leaves just the lambda, so the test
        // comes this far even then and has to check that a saved game exists.
        ASSERT_FALSE(path.empty());
        std::string bytes = TestSupport::ReadFile(path);
        std::string name;
        const std::size_t at = FindClickRecord(bytes, name);
        ASSERT_NE(at, std::string::npos) << "no click handler of the camp in the saved game";
        // The name follows 1 byte of flag and 4 bytes of length. For a record at 100 with a
        // 20-character name, the kind stands at 125 and the size at 129.
        const std::size_t kindAt = at + 5 + name.size();
        // Each change overwrites bytes in place: the last character of the name, or the 8 bytes of
        // kind and size. The file keeps its length and everything after the record stays where it
        // was, so the record is the only damage.
        if (damage == kUnknownName)
            bytes[at + 5 + name.size() - 1] = '!';
        else
            bytes.replace(kindAt, 8, Int32(3) + Int32(damage == kSharedKindWithPlainSize ? 4 : 12));
        damaged = bytes;
        TestSupport::WriteFile(path, bytes);

        game.Run([&](GameHarness& g) {
            TLocationA* camp = Play(g);
            ASSERT_NE(camp, nullptr);
            EXPECT_FALSE(camp->IsShedOpened()) << "the camp is set up afresh";
            EXPECT_TRUE(Object(*camp, "shed")->mUseHandler);
            g.CloseWindow();
        });
        // The file set aside must hold the damaged bytes exactly, which shows that it was kept as
        // found and not written anew by the second run.
        EXPECT_EQ(TestSupport::ReadFile(path + ".bad"), damaged);
        EXPECT_FALSE(game.HitFrameLimit());
    }
}

}  // namespace
