#pragma once
// The saved-game archive pair: Boost's binary archive with the system's own
// item forms. Strings are a uint32 length and their bytes, wide strings a
// uint32 count of UTF-16 units, collection counts and item versions uint32.
// Every length and count read is checked against the bytes left in the input.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/binary_oarchive_impl.hpp>
#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_oserializer.hpp>
#include <boost/archive/detail/basic_pointer_oserializer.hpp>
#include <boost/archive/detail/iserializer.hpp>
#include <boost/archive/detail/oserializer.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/extended_type_info_typeid.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/type_info_implementation.hpp>
#include <boost/shared_ptr.hpp>

#include "scenegraph/AddressTable.h"

namespace Tesmi {

// Appends what an archive writes to a string, in place: the string's own
// room is the put area, so an archive made on it puts each item straight
// into the string, with no call per item. The string holds exactly the bytes
// written once this goes.
class SaveBytes : public std::streambuf {
public:
    // Writing starts after what `bytes` holds.
    explicit SaveBytes(std::string& bytes);
    ~SaveBytes() override;
    SaveBytes(const SaveBytes&) = delete;
    SaveBytes& operator=(const SaveBytes&) = delete;

    void Put(const void* data, std::size_t count)
    {
        if (count <= static_cast<std::size_t>(epptr() - pptr())) {
            std::memcpy(pptr(), data, count);
            pbump(static_cast<int>(count));
        } else {
            PutGrowing(data, count);
        }
    }

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int_type overflow(int_type c) override;

private:
    // The put area over the whole string, `used` bytes of it written.
    void PutAreaFrom(std::size_t used);
    void PutGrowing(const void* data, std::size_t count);

    std::string& mBytes;
};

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
    using OSerializer = boost::archive::detail::basic_oserializer;
    using PointerOSerializer = boost::archive::detail::basic_pointer_oserializer;

    explicit SaveOArchive(std::ostream& os, unsigned int flags = 0);
    // Writes into `bytes`, each item put there directly.
    explicit SaveOArchive(SaveBytes& bytes, unsigned int flags = 0);

    // The archive's tables of the classes and tracked objects written, by
    // address. The library keeps its own in ordered sets compared by class
    // name and looks them up for every object and pointer written; these
    // write the same bytes. The library calls these through the archive's
    // own type.
    void register_basic_serializer(const OSerializer& bos);
    void save_object(const void* x, const OSerializer& bos);
    void save_pointer(const void* t, const PointerOSerializer* bpos);
    // Archives made while this is set keep the library's own tables (tests
    // compare the bytes).
    static void UseLibraryTables(bool use);
    // Room for `count` tracked objects, so that a writer that knows about how
    // many it writes spares the table's growing; how many were written so far.
    void ReserveObjects(std::size_t count);
    std::size_t ObjectsWritten() const { return mObjects.Size(); }

    // Every item's bytes; straight into the bytes when the archive writes to them.
    void save_binary(const void* data, std::size_t count)
    {
        if (mBytes)
            mBytes->Put(data, count);
        else
            Impl::save_binary(data, count);
    }

protected:
    // A binary archive has nothing to do at the end of an item's preamble;
    // the library's own is a call that does nothing, made for every item.
    void end_preamble() {}

    // The primitives, as the library writes them: each item's bytes.
    using Impl::save;
    template <class T>
    void save(const T& t)
    {
        save_binary(&t, sizeof(T));
    }
    void save(bool b) { save_binary(&b, sizeof b); }
    void save(const std::string& s);
    void save(const std::wstring& s);

    using Impl::save_override;
    void save_override(const boost::serialization::collection_size_type& t);
    void save_override(const boost::serialization::item_version_type& t);
    // A pointer, as the library writes it; the class of a polymorphic
    // object and its serializer are found once per class and kept.
    template <class T>
    void save_override(T* const& t)
    {
        if (mLibraryTables) {
            Impl::save_override(t);
            return;
        }
        using U = std::remove_cv_t<T>;
        if constexpr (!boost::serialization::is_abstract<U>::value)
            this->register_type(static_cast<U*>(nullptr));
        if (!t) {
            save_null_pointer();
            end_preamble();
            return;
        }
        if constexpr (std::is_polymorphic_v<U>) {
            save_pointer(dynamic_cast<const void*>(t), FindPointerSerializer<U>(*t));
        } else {
            save_pointer(t, &PointerSerializerOf<U>());
        }
    }

private:
    struct sClass {
        boost::archive::class_id_type id;
        bool written = false;
    };

    template <class U>
    static const PointerOSerializer& PointerSerializerOf()
    {
        return boost::serialization::singleton<boost::archive::detail::pointer_oserializer<SaveOArchive, U>>::
            get_const_instance();
    }
    // The serializer of the object's own class, written through a pointer
    // to U; throws as the library does for a class or cast not registered.
    template <class U>
    const PointerOSerializer* FindPointerSerializer(const U& object)
    {
        const auto& declared = boost::serialization::singleton<
            typename boost::serialization::type_info_implementation<U>::type>::get_const_instance();
        const std::type_info& dynamic = typeid(object);
        // Objects written through one pointer class are mostly of one class:
        // the last one's answer is asked first.
        struct Last {
            const std::type_info* type;
            const PointerOSerializer* serializer;
        };
        static thread_local Last last{nullptr, nullptr};
        if (last.type == &dynamic)
            return last.serializer;
        const PointerOSerializer* found = KnownPointerSerializer(&dynamic, &declared);
        if (!found) {
            const boost::serialization::extended_type_info* own = declared.get_derived_extended_type_info(object);
            if constexpr (!boost::serialization::is_abstract<U>::value) {
                if (own && *own == declared)
                    found = KeepPointerSerializer(&dynamic, &declared, &PointerSerializerOf<U>());
            }
            if (!found)
                found = KeepPointerSerializer(&dynamic, &declared, FindDerivedSerializer(own, declared, &object));
        }
        last = Last{&dynamic, found};
        return found;
    }
    static const PointerOSerializer* KnownPointerSerializer(const std::type_info* dynamic, const void* declared);
    static const PointerOSerializer* KeepPointerSerializer(const std::type_info* dynamic, const void* declared,
                                                           const PointerOSerializer* serializer);
    static const PointerOSerializer* FindDerivedSerializer(const boost::serialization::extended_type_info* own,
                                                           const boost::serialization::extended_type_info& declared,
                                                           const void* object);

    void SaveLength(std::size_t n);
    // The class's entry, numbered in the order classes are first met; true
    // in `second` when it is new. The entry lasts until the next class.
    std::pair<sClass*, bool> RegisterClass(const OSerializer& bos);
    // The object's id; true in `second` when it is new.
    std::pair<std::uint32_t, bool> TrackObject(const void* address, boost::archive::class_id_type cls);
    // Writes the data of an object whose preamble a pointer wrote.
    void SaveThroughPointer(const void* t, const PointerOSerializer* bpos);

    static std::atomic<bool> sLibraryTables;
    const bool mLibraryTables;
    SaveBytes* const mBytes = nullptr;
    AddressTable<sClass> mClassTable;           // by serializer
    AddressTable<std::uint32_t> mObjects;       // ids by address and class
    std::vector<bool> mWrittenThroughPointer;  // by object id, one for each tracked
    const void* mPendingObject = nullptr;
    const OSerializer* mPendingSerializer = nullptr;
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
        sLoadContext context;
        context.pointer = true;
        context.declared = &boost::serialization::singleton<
            typename boost::serialization::type_info_implementation<T>::type>::get_const_instance();
        // The library registers the class of the pointer itself before it
        // reads the pointer, unless the class is abstract.
        if constexpr (!std::is_abstract_v<T>) {
            context.declaredSerializer = &SerializerOf<T>();
            RegisterClass(context.declaredSerializer);
        }
        context.namedClass = std::is_abstract_v<T> || std::is_polymorphic_v<T>;
        mContexts.push_back(context);
        try {
            Impl::load_override(t);
        } catch (...) {
            mContexts.pop_back();
            AdoptUnfinished(t);
            throw;
        }
        mContexts.pop_back();
    }
    // An object read in place: when the library registers its class, the
    // class enters the archive's own table at the same moment.
    template <class T>
    void load_override(T& t)
    {
        if constexpr (RegistersClass<std::remove_cv_t<T>>()) {
            sLoadContext context;
            context.classIndex = RegisterClass(&SerializerOf<std::remove_cv_t<T>>());
            mContexts.push_back(context);
            try {
                Impl::load_override(t);
            } catch (...) {
                mContexts.pop_back();
                throw;
            }
            mContexts.pop_back();
        } else {
            Impl::load_override(t);
        }
    }
    void load_override(boost::serialization::collection_size_type& t);
    void load_override(boost::serialization::item_version_type& t);
    // The library indexes its class and object tables with the numbers it
    // reads and trusts them; these check each number against the classes and
    // objects already read, and each class against the pointer's class,
    // before the library uses it.
    void load_override(boost::archive::class_id_type& t);
    void load_override(boost::archive::class_name_type& t);
    void load_override(boost::archive::object_id_type& t);

private:
    using Serializer = boost::archive::detail::basic_iserializer;

    // One object being read, in place or through a pointer.
    struct sLoadContext {
        bool pointer = false;
        bool classRead = false;
        bool idRead = false;
        int classIndex = -1;
        // Pointers: the declared class, its serializer (none when abstract),
        // and whether a new class is named in the file.
        const boost::serialization::extended_type_info* declared = nullptr;
        const Serializer* declaredSerializer = nullptr;
        bool namedClass = false;
    };

    // Whether the library registers the class of an object read in place:
    // the classes it reads with class information or tracking.
    template <class T>
    static constexpr bool RegistersClass()
    {
        if constexpr (!std::is_class_v<T>) {
            return false;
        } else {
            constexpr int level = boost::serialization::implementation_level<T>::value;
            constexpr int tracking = boost::serialization::tracking_level<T>::value;
            return level != boost::serialization::not_serializable &&
                   level != boost::serialization::primitive_type &&
                   (level >= boost::serialization::object_class_info ||
                    tracking != boost::serialization::track_never);
        }
    }
    template <class T>
    static const Serializer& SerializerOf()
    {
        return boost::serialization::singleton<boost::archive::detail::iserializer<SaveIArchive, T>>::
            get_const_instance();
    }
    // The class's index, added at the end when it is new.
    int RegisterClass(const Serializer* serializer);
    int FindClass(const Serializer* serializer) const;
    // Throws unless objects of the class can be read through the context's pointer.
    void CheckPointerClass(const sLoadContext& context, const Serializer& serializer) const;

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
    std::vector<const Serializer*> mClasses;  // by class id, as the library numbers them
    std::vector<int> mObjects;                // the class of each tracked object, by object id
    std::vector<sLoadContext> mContexts;
};

}  // namespace Tesmi

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Tesmi::SaveOArchive)
BOOST_SERIALIZATION_REGISTER_ARCHIVE(Tesmi::SaveIArchive)
