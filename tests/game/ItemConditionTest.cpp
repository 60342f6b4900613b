/*
 * Checks the two item conditions, one comparing an item's name and one its type, first by
 * evaluating them and then by sending them through a save archive. Both are used through their
 * common base type, so the archive has to restore the right kind as well as the text.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "game/ItemConditions.h"
#include "game/ItemFixture.h"
#include "scenegraph/SaveArchive.h"

namespace {

using Tesmi::ItemCondition;

class ItemConditionTest : public ItemSupport::ItemTestBase {};

// Case and trailing spaces count, and a type's text does not match a name. An empty text is no
// wildcard: it fails for the type "gem" and matches only an item whose type is empty.
TEST_F(ItemConditionTest, NameAndTypeAreComparedExactly)
{
    auto item = MakeItem("Crystal");
    item->SetType("gem");
    struct Case {
        std::shared_ptr<ItemCondition> condition;
        bool result;
    };
    const Case cases[] = {
        {std::make_shared<Tesmi::ItemNameCondition>("Crystal"), true},
        {std::make_shared<Tesmi::ItemNameCondition>("crystal"), false},
        {std::make_shared<Tesmi::ItemNameCondition>("Crystal "), false},
        {std::make_shared<Tesmi::ItemNameCondition>("gem"), false},
        {std::make_shared<Tesmi::ItemTypeCondition>("gem"), true},
        {std::make_shared<Tesmi::ItemTypeCondition>("Gem"), false},
        {std::make_shared<Tesmi::ItemTypeCondition>(""), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.condition->Evaluate(item), c.result);
        EXPECT_FALSE(c.condition->Evaluate({})) << "no item meets any condition";
    }
    // No type is set on this item, so its type is still the empty string.
    auto plain = MakeItem("");
    EXPECT_TRUE(Tesmi::ItemTypeCondition("").Evaluate(plain));
}

TEST_F(ItemConditionTest, ConditionsKeepTheirKindAndTextThroughAnArchive)
{
    std::stringstream bytes;
    {
        // The pointers are of the base type on purpose: the archive can learn the real kind only
        // from the object.
        const boost::shared_ptr<ItemCondition> name(new Tesmi::ItemNameCondition("Crystal"));
        const boost::shared_ptr<ItemCondition> type(new Tesmi::ItemTypeCondition("gem"));
        Tesmi::SaveOArchive out(bytes);
        out << name << type;
    }
    // These start out null, so whatever they hold later came from the archive. They are read in
    // the order in which they were written.
    boost::shared_ptr<ItemCondition> name, type;
    Tesmi::SaveIArchive in(bytes);
    in >> name >> type;
    auto* readName = dynamic_cast<Tesmi::ItemNameCondition*>(name.get());
    auto* readType = dynamic_cast<Tesmi::ItemTypeCondition*>(type.get());
    // ASSERT ends the test here if a cast gave null, before the pointers are used below.
    ASSERT_TRUE(readName && readType);
    EXPECT_EQ(readName->mText, "Crystal");
    EXPECT_EQ(readType->mText, "gem");
}

}  // namespace
