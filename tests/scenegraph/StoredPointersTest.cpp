/*
 * Checks how recorded pointer fields are moved from an old object to a live one after a load.
 * Track hands over a record with the address of a field, and the record is kept while a scope is
 * open. ResolveStoredSPtrs then serves the shared and weak fields and ResolveStoredPtrs the raw
 * ones. Both compare a field's object with the old one, re-point a match and drop its record, so
 * the number of fixups left shows what was matched.
 */
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "scenegraph/StoredPointers.h"

namespace {

using Tesmi::ResolveStoredPtrs;
using Tesmi::ResolveStoredSPtrs;
using Tesmi::StoredPointerFixups;

struct Other {
    virtual ~Other() = default;
    int padding = 0;
};
struct Screen {
    virtual ~Screen() = default;
};
// A second base at a non-zero offset, so that identity must be compared on
// the most-derived object.
struct Location : Other, Screen {};

// Record has to suit the kind of Field: sStoredSPtr for a shared_ptr, sStoredWPtr for a weak_ptr,
// sStoredPtr for a raw pointer. The record keeps the field's address, so the field must outlive
// it.
template <class Record, class Field>
void Track(Field& field)
{
    Tesmi::AddStoredPointer(boost::make_shared<Record>(&field));
}

// The scope is open for the whole test body, since without it Track would leave no record to
// resolve.
class StoredPointers : public testing::Test {
protected:
    Tesmi::StoredPointerScope scope;
    boost::shared_ptr<Location> old = boost::make_shared<Location>();
    boost::shared_ptr<Location> live = boost::make_shared<Location>();
};

// Records are kept only inside a scope: a read outside one leaves nothing
// that a later load would apply to fields long gone.
TEST(StoredPointerScopes, RecordsLiveFromTheOutermostScopeStartToItsEnd)
{
    auto location = boost::make_shared<Location>();
    {
        boost::shared_ptr<Location> outside = location;
        Track<Tesmi::sStoredSPtr<Location>>(outside);
        EXPECT_TRUE(StoredPointerFixups().empty()) << "no scope, no record";
    }
    boost::shared_ptr<Location> first = location;
    boost::shared_ptr<Location> second = location;
    {
        Tesmi::StoredPointerScope outer;
        EXPECT_TRUE(StoredPointerFixups().empty());
        Track<Tesmi::sStoredSPtr<Location>>(first);
        {
            Tesmi::StoredPointerScope inner;
            EXPECT_EQ(StoredPointerFixups().size(), 1u) << "an inner scope keeps the outer one's records";
            Track<Tesmi::sStoredSPtr<Location>>(second);
        }
        EXPECT_EQ(StoredPointerFixups().size(), 2u);
    }
    EXPECT_TRUE(StoredPointerFixups().empty());
}

// Four fields reach one Location through different bases, so their raw addresses can differ
// although the object is the same. The first resolution takes three of the four records and leaves
// the raw one for the second.
TEST_F(StoredPointers, FieldsHoldingTheOldObjectThroughAnyBaseArePointedAtTheLiveOne)
{
    boost::shared_ptr<Screen> asScreen = old;
    boost::shared_ptr<Location> asLocation = old;
    boost::weak_ptr<Other> weakOther = old;
    Screen* rawScreen = old.get();
    Track<Tesmi::sStoredSPtr<Screen>>(asScreen);
    Track<Tesmi::sStoredSPtr<Location>>(asLocation);
    Track<Tesmi::sStoredWPtr<Other>>(weakOther);
    Track<Tesmi::sStoredPtr<Screen>>(rawScreen);

    ResolveStoredSPtrs(old, live);
    EXPECT_EQ(asScreen.get(), static_cast<Screen*>(live.get()));
    EXPECT_EQ(asLocation, live);
    EXPECT_EQ(weakOther.lock().get(), static_cast<Other*>(live.get()));
    EXPECT_EQ(rawScreen, static_cast<Screen*>(old.get())) << "raw fields wait for the raw resolution";
    EXPECT_EQ(StoredPointerFixups().size(), 1u);

    ResolveStoredPtrs(static_cast<Screen*>(old.get()), live.get());
    EXPECT_EQ(rawScreen, static_cast<Screen*>(live.get()));
    EXPECT_TRUE(StoredPointerFixups().empty());
    EXPECT_EQ(asScreen.use_count(), live.use_count()) << "re-pointed fields share the live owner count";
}

TEST_F(StoredPointers, EmptyOldPointerMatchesNothing)
{
    boost::shared_ptr<Screen> empty;
    // The temporary owner dies at the end of this statement, so the weak pointer is already
    // expired when it is recorded.
    boost::weak_ptr<Screen> expired = boost::make_shared<Location>();
    Screen* null = nullptr;
    Track<Tesmi::sStoredSPtr<Screen>>(empty);
    Track<Tesmi::sStoredWPtr<Screen>>(expired);
    Track<Tesmi::sStoredPtr<Screen>>(null);

    ResolveStoredSPtrs(boost::shared_ptr<Location>(), live);
    ResolveStoredPtrs(static_cast<Location*>(nullptr), live.get());
    EXPECT_FALSE(empty);
    EXPECT_TRUE(expired.expired());
    EXPECT_EQ(null, nullptr);
    EXPECT_EQ(StoredPointerFixups().size(), 3u);
}

// The first record turns the field from old to live. The second then finds live there, which is
// not the object sought, so it matches nothing and one record remains.
TEST_F(StoredPointers, SecondRecordOfOneFieldFindsTheLiveObjectAndStays)
{
    boost::shared_ptr<Location> field = old;
    Track<Tesmi::sStoredSPtr<Location>>(field);
    Track<Tesmi::sStoredSPtr<Location>>(field);
    ResolveStoredSPtrs(old, live);
    EXPECT_EQ(field, live);
    EXPECT_EQ(StoredPointerFixups().size(), 1u);
}

TEST_F(StoredPointers, ObjectOfAnotherClassIsRefused)
{
    boost::shared_ptr<Screen> field = old;
    Track<Tesmi::sStoredSPtr<Screen>>(field);
    auto stranger = boost::make_shared<Screen>();
    EXPECT_THROW(ResolveStoredSPtrs(old, stranger), Tesmi::xStoredPointerError);
}

}  // namespace
