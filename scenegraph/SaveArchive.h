#pragma once
// The saved-game archive pair: Boost's binary archive with the system's own
// item forms. Strings are a uint32 length and their bytes, wide strings a
// uint32 count of UTF-16 units, collection counts and item versions uint32.
// Every length and count read is checked against the bytes left in the input.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/binary_oarchive_impl.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>

namespace Tesmi {

class SaveOArchive
    : public boost::archive::binary_oarchive_impl<SaveOArchive, std::ostream::char_type,
                                                  std::ostream::traits_type> {
    using Impl = boost::archive::binary_oarchive_impl<SaveOArchive, std::ostream::char_type,
                                                      std::ostream::traits_type>;
    friend class boost::archive::detail::interface_oarchive<SaveOArchive>;
    friend class boost::archive::basic_binary_oarchive<SaveOArchive>;
    friend class boost::archive::basic_binary_oprimitive<SaveOArchive, std::ostream::char_type,
                                                         std::ostream::traits_type>;
    friend class boost::archive::save_access;

public:
    explicit SaveOArchive(std::ostream& os, unsigned int flags = 0);

protected:
    using Impl::save;
    void save(const std::string& s);
    void save(const std::wstring& s);

    using Impl::save_override;
    void save_override(const boost::serialization::collection_size_type& t);
    void save_override(const boost::serialization::item_version_type& t);

private:
    void SaveLength(std::size_t n);
};

class SaveIArchive
    : public boost::archive::binary_iarchive_impl<SaveIArchive, std::istream::char_type,
                                                  std::istream::traits_type> {
    using Impl = boost::archive::binary_iarchive_impl<SaveIArchive, std::istream::char_type,
                                                      std::istream::traits_type>;
    friend class boost::archive::detail::interface_iarchive<SaveIArchive>;
    friend class boost::archive::basic_binary_iarchive<SaveIArchive>;
    friend class boost::archive::basic_binary_iprimitive<SaveIArchive, std::istream::char_type,
                                                         std::istream::traits_type>;
    friend class boost::archive::load_access;

public:
    explicit SaveIArchive(std::istream& is, unsigned int flags = 0);

    // Bytes between the read position and the end of the input; the largest
    // value when the input cannot tell.
    std::uint64_t BytesLeft();
    // Throws the archive's stream error unless `count` items of at least
    // `minItemBytes` bytes each can still be read.
    void CheckCount(std::uint64_t count, std::uint64_t minItemBytes);

protected:
    using Impl::load;
    // One byte; any value other than 0 reads as true (a damaged file may
    // hold other values, which are not valid bools).
    void load(bool& b);
    void load(std::string& s);
    void load(std::wstring& s);

    using Impl::load_override;
    // An object read through a pointer is allocated before its items are
    // read. When reading it fails half-way, the archive's shared-pointer
    // bookkeeping takes it, so that it is freed once, with the archive (also
    // when a shared pointer to it was made while it was being read).
    template <class T>
    void load_override(T*& t)
    {
        t = nullptr;
        try {
            Impl::load_override(t);
        } catch (...) {
            AdoptUnfinished(t);
            throw;
        }
    }
    void load_override(boost::serialization::collection_size_type& t);
    void load_override(boost::serialization::item_version_type& t);

private:
    template <class T>
    void AdoptUnfinished(T* object) noexcept
    {
        if (!object)
            return;
        try {
            boost::shared_ptr<T> owner;
            get_helper<boost::serialization::shared_ptr_helper<boost::shared_ptr>>(
                boost::serialization::shared_ptr_helper_id)
                .reset(owner, object);
        } catch (...) {
            // A class the bookkeeping cannot place: leave the object.
        }
    }

    // The end of the input, found once; -1 when the input cannot seek.
    std::istream::pos_type FindEnd();
    std::uint32_t LoadLength(std::uint64_t itemBytes);

    std::istream::pos_type mEnd;
};

}  // namespace Tesmi

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Tesmi::SaveOArchive)
BOOST_SERIALIZATION_REGISTER_ARCHIVE(Tesmi::SaveIArchive)
