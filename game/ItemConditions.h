/*
 * Gives callers one interface, Evaluate, behind which the kind of test can vary. The middle class
 * carries the text and its archiving, and the two leaf classes add only the choice of what to
 * compare. Each derived serialize hands its base part on, so a condition can be saved and restored
 * through a base pointer.
 */
#pragma once
// The tests an item slot applies to an item: by its name or by its type,
// both compared exactly.
#include <string>

#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/shared_ptr.hpp>

namespace Tesmi {

class Item;

class ItemCondition {
public:
    // The item may be null, and an implementation has to answer for that itself.
    virtual bool Evaluate(const boost::shared_ptr<Item>& item) = 0;
    virtual ~ItemCondition() = default;

    // Empty but needed: the derived class archives its base part through it.
    template <class Archive>
    void serialize(Archive&, unsigned int)
    {
    }
};

class ItemStringCondition : public ItemCondition {
public:
    ItemStringCondition() = default;
    explicit ItemStringCondition(const std::string& text) : mText(text) {}

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        // base_object also registers the link between derived and base class, which Boost needs
        // when archiving through a base pointer.
        ar& boost::serialization::make_nvp("ItemCondition", boost::serialization::base_object<ItemCondition>(*this));
        ar& boost::serialization::make_nvp("mText", mText);
    }

    std::string mText;
};

class ItemNameCondition : public ItemStringCondition {
public:
    // Boost creates the object with this constructor before reading its text.
    ItemNameCondition() = default;
    explicit ItemNameCondition(const std::string& name) : ItemStringCondition(name) {}
    // False for no item; else whether the item's name is the text.
    bool Evaluate(const boost::shared_ptr<Item>& item) override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("ItemStringCondition",
                                           boost::serialization::base_object<ItemStringCondition>(*this));
    }
};

class ItemTypeCondition : public ItemStringCondition {
public:
    ItemTypeCondition() = default;
    explicit ItemTypeCondition(const std::string& type) : ItemStringCondition(type) {}
    // False for no item; else whether the item's type is the text.
    bool Evaluate(const boost::shared_ptr<Item>& item) override;

    template <class Archive>
    void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("ItemStringCondition",
                                           boost::serialization::base_object<ItemStringCondition>(*this));
    }
};

}  // namespace Tesmi

// Marking a class abstract keeps Boost from trying to create one. The key strings below are stored
// in archives to name the concrete class, so changing one makes older records of that class
// unreadable.
BOOST_SERIALIZATION_ASSUME_ABSTRACT(Tesmi::ItemCondition)
BOOST_SERIALIZATION_ASSUME_ABSTRACT(Tesmi::ItemStringCondition)
BOOST_CLASS_EXPORT_KEY2(Tesmi::ItemStringCondition, "ItemStringCondition")
BOOST_CLASS_EXPORT_KEY2(Tesmi::ItemNameCondition, "ItemNameCondition")
BOOST_CLASS_EXPORT_KEY2(Tesmi::ItemTypeCondition, "ItemTypeCondition")
