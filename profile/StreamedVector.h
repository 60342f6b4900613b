#pragma once
// Loads a std::vector stored in the serialization library's collection layout
// ("count", "item_version", then one "item" per element) one element at a
// time. The library's own loader sizes the vector from the stored count first,
// so a damaged count could demand any amount of memory; here a count larger
// than the items present simply fails at the first missing item.
#include <boost/archive/basic_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/nvp.hpp>

#include <vector>

namespace Tesmi {

template <class T>
class StreamedVector {
public:
    explicit StreamedVector(std::vector<T>& items) : mItems(items) {}

    template <class Archive>
    void serialize(Archive& ar, unsigned int /*version*/) {
        boost::serialization::collection_size_type count;
        boost::serialization::item_version_type itemVersion(0);
        ar >> boost::serialization::make_nvp("count", count);
        if (ar.get_library_version() > boost::archive::library_version_type(3))
            ar >> boost::serialization::make_nvp("item_version", itemVersion);
        mItems.clear();
        for (std::size_t i = 0; i < count; ++i) {
            T item;
            ar >> boost::serialization::make_nvp("item", item);
            mItems.push_back(std::move(item));
        }
    }

private:
    std::vector<T>& mItems;
};

}  // namespace Tesmi
