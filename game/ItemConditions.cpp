/*
 * Compares an item's name or type with the stored text and registers the condition classes with
 * Boost.
 */
#include "scenegraph/SaveArchive.h"
#include "game/ItemConditions.h"

#include "game/Item.h"

BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::ItemStringCondition)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::ItemNameCondition)
BOOST_CLASS_EXPORT_IMPLEMENT(Tesmi::ItemTypeCondition)

namespace Tesmi {

// The null test comes first, so an empty pointer is never followed.
bool ItemNameCondition::Evaluate(const boost::shared_ptr<Item>& item)
{
    return item && item->GetName() == mText;
}

bool ItemTypeCondition::Evaluate(const boost::shared_ptr<Item>& item)
{
    return item && item->GetType() == mText;
}

}  // namespace Tesmi
