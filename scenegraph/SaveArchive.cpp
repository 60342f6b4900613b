#include "scenegraph/SaveArchive.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/serialization/void_cast.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iarchive.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>
#include <boost/archive/impl/basic_binary_oarchive.ipp>
#include <boost/archive/impl/basic_binary_oprimitive.ipp>

namespace boost {
namespace archive {
template class detail::archive_serializer_map<Tesmi::SaveOArchive>;
template class basic_binary_oprimitive<Tesmi::SaveOArchive, std::ostream::char_type,
                                       std::ostream::traits_type>;
template class basic_binary_oarchive<Tesmi::SaveOArchive>;
template class binary_oarchive_impl<Tesmi::SaveOArchive, std::ostream::char_type,
                                    std::ostream::traits_type>;

template class detail::archive_serializer_map<Tesmi::SaveIArchive>;
template class basic_binary_iprimitive<Tesmi::SaveIArchive, std::istream::char_type,
                                       std::istream::traits_type>;
template class basic_binary_iarchive<Tesmi::SaveIArchive>;
template class binary_iarchive_impl<Tesmi::SaveIArchive, std::istream::char_type,
                                    std::istream::traits_type>;
}  // namespace archive
}  // namespace boost

namespace Tesmi {

namespace {

[[noreturn]] void ThrowStreamError()
{
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
}

using PointerSerializer = boost::archive::detail::basic_pointer_iserializer;

// The pointer serializer of the class an export key names, or null. The
// library finds a key in its ordered registry of keys and the serializer in
// an ordered set of classes, each step a comparison of names; the answers
// never change once the program runs, so each key is looked up there once
// per thread and kept by its text (the registry's own, which lives as long
// as the program).
const PointerSerializer* FindPointerSerializer(const char* key)
{
    thread_local std::unordered_map<std::string_view, const PointerSerializer*> found;
    const auto known = found.find(std::string_view(key));
    if (known != found.end())
        return known->second;
    const boost::serialization::extended_type_info* type =
        key[0] != '\0' ? boost::serialization::extended_type_info::find(key) : nullptr;
    if (!type || !type->get_key())
        return nullptr;
    const auto* serializer = static_cast<const PointerSerializer*>(
        boost::archive::detail::archive_serializer_map<Tesmi::SaveIArchive>::find(*type));
    if (serializer)
        found.emplace(std::string_view(type->get_key()), serializer);
    return serializer;
}

// Whether an object of class `type` can be read through a pointer to
// `declared`: the library's cast registry is searched by comparing names, and
// every object read through a pointer asks, so each pair's answer is kept.
bool CastsTo(const boost::serialization::extended_type_info& type,
             const boost::serialization::extended_type_info& declared)
{
    if (&type == &declared)
        return true;
    struct PairHash {
        std::size_t operator()(const std::pair<const void*, const void*>& p) const noexcept
        {
            const std::hash<const void*> hash;
            return hash(p.first) * 31 + hash(p.second);
        }
    };
    thread_local std::unordered_map<std::pair<const void*, const void*>, bool, PairHash> answers;
    const std::pair<const void*, const void*> key(&type, &declared);
    const auto known = answers.find(key);
    if (known != answers.end())
        return known->second;
    bool casts = type == declared;
    if (!casts) {
        // Only the address arithmetic of the cast is used; nothing is read there.
        const void* probe = reinterpret_cast<const void*>(std::uintptr_t{0x10000});
        casts = boost::serialization::void_upcast(type, declared, probe) != nullptr;
    }
    answers.emplace(key, casts);
    return casts;
}

}  // namespace

std::atomic<bool> SaveOArchive::sLibraryTables{false};

SaveBytes::SaveBytes(std::string& bytes) : mBytes(bytes)
{
    // The room the string has already is the first put area.
    const std::size_t used = mBytes.size();
    mBytes.resize(std::max(mBytes.capacity(), used + 1));
    PutAreaFrom(used);
}

SaveBytes::~SaveBytes()
{
    mBytes.resize(static_cast<std::size_t>(pptr() - pbase()));
}

void SaveBytes::PutAreaFrom(std::size_t used)
{
    char* const begin = &mBytes[0];
    setp(begin, begin + mBytes.size());
    // The put position moves in steps that fit its int.
    while (used != 0) {
        const std::size_t step = std::min<std::size_t>(used, std::numeric_limits<int>::max());
        pbump(static_cast<int>(step));
        used -= step;
    }
}

void SaveBytes::PutGrowing(const void* data, std::size_t count)
{
    const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    if (used > mBytes.max_size() / 2 || count > mBytes.max_size() / 2 - used)
        throw std::length_error("saved bytes");
    // Doubling keeps the growth's copies in proportion to the bytes.
    mBytes.resize(std::max(used + count, 2 * mBytes.size()));
    std::memcpy(&mBytes[used], data, count);
    PutAreaFrom(used + count);
}

std::streamsize SaveBytes::xsputn(const char* data, std::streamsize count)
{
    if (count > 0)
        Put(data, static_cast<std::size_t>(count));
    return count;
}

SaveBytes::int_type SaveBytes::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        const char ch = traits_type::to_char_type(c);
        Put(&ch, 1);
    }
    return traits_type::not_eof(c);
}

SaveOArchive::SaveOArchive(std::ostream& os, unsigned int flags) : Impl(os, flags), mLibraryTables(sLibraryTables)
{
    init(flags);
}

SaveOArchive::SaveOArchive(SaveBytes& bytes, unsigned int flags)
    : Impl(static_cast<std::streambuf&>(bytes), flags), mLibraryTables(sLibraryTables), mBytes(&bytes)
{
    init(flags);
}

void SaveOArchive::UseLibraryTables(bool use)
{
    sLibraryTables = use;
}

void SaveOArchive::ReserveObjects(std::size_t count)
{
    mObjects.Reserve(count);
    mWrittenThroughPointer.reserve(count);
}

namespace {

using PointerKey = std::pair<const void*, const void*>;

struct PointerKeyHash {
    std::size_t operator()(const PointerKey& key) const noexcept
    {
        const std::hash<const void*> hash;
        return hash(key.first) * 31 + hash(key.second);
    }
};

// The serializer of each object class written through each declared class,
// found once per thread: the answers never change once the program runs.
std::unordered_map<PointerKey, const SaveOArchive::PointerOSerializer*, PointerKeyHash>& KnownPointerSerializers()
{
    thread_local std::unordered_map<PointerKey, const SaveOArchive::PointerOSerializer*, PointerKeyHash> known;
    return known;
}

}  // namespace

const SaveOArchive::PointerOSerializer* SaveOArchive::KnownPointerSerializer(const std::type_info* dynamic,
                                                                             const void* declared)
{
    const auto& known = KnownPointerSerializers();
    const auto found = known.find(PointerKey(dynamic, declared));
    return found == known.end() ? nullptr : found->second;
}

const SaveOArchive::PointerOSerializer* SaveOArchive::KeepPointerSerializer(const std::type_info* dynamic,
                                                                            const void* declared,
                                                                            const PointerOSerializer* serializer)
{
    KnownPointerSerializers().emplace(PointerKey(dynamic, declared), serializer);
    return serializer;
}

const SaveOArchive::PointerOSerializer* SaveOArchive::FindDerivedSerializer(
    const boost::serialization::extended_type_info* own, const boost::serialization::extended_type_info& declared,
    const void* object)
{
    using boost::archive::archive_exception;
    if (!own)
        throw archive_exception(archive_exception::unregistered_class, "derived class not registered or exported");
    // The object is written at its own class's address (found by the
    // caller); the registry must know the cast, or the reader could not
    // make the object back into the declared class.
    if (!boost::serialization::void_downcast(*own, declared, object))
        throw archive_exception(archive_exception::unregistered_cast, own->get_debug_info(),
                                declared.get_debug_info());
    const auto* serializer = static_cast<const PointerOSerializer*>(
        boost::serialization::singleton<boost::archive::detail::archive_serializer_map<SaveOArchive>>::
            get_const_instance()
                .find(*own));
    if (!serializer)
        throw archive_exception(archive_exception::unregistered_class, "derived class not registered or exported");
    return serializer;
}

std::pair<SaveOArchive::sClass*, bool> SaveOArchive::RegisterClass(const OSerializer& bos)
{
    const std::size_t next = mClassTable.Size();
    return mClassTable.Insert(&bos, 0, sClass{boost::archive::class_id_type(next)});
}

std::pair<std::uint32_t, bool> SaveOArchive::TrackObject(const void* address, boost::archive::class_id_type cls)
{
    const std::uint32_t next = static_cast<std::uint32_t>(mObjects.Size());
    const auto entry = mObjects.Insert(address, static_cast<int>(cls), next);
    if (entry.second)
        mWrittenThroughPointer.push_back(false);
    return {*entry.first, entry.second};
}

void SaveOArchive::register_basic_serializer(const OSerializer& bos)
{
    if (mLibraryTables)
        Impl::register_basic_serializer(bos);
    else
        RegisterClass(bos);
}

void SaveOArchive::save_object(const void* x, const OSerializer& bos)
{
    using namespace boost::archive;
    if (mLibraryTables) {
        Impl::save_object(x, bos);
        return;
    }
    // An object a pointer has just announced: its data follows.
    if (x == mPendingObject && &bos == mPendingSerializer) {
        end_preamble();
        bos.save_object_data(*this, x);
        return;
    }
    sClass& cls = *RegisterClass(bos).first;
    const class_id_type classId = cls.id;
    const bool tracked = bos.tracking(get_flags());
    if (bos.class_info() && !cls.written) {
        cls.written = true;
        *this << class_id_optional_type(classId);
        *this << tracking_type(tracked);
        *this << version_type(bos.version());
    }
    if (!tracked) {
        end_preamble();
        bos.save_object_data(*this, x);
        return;
    }
    const auto [id, isNew] = TrackObject(x, classId);
    if (isNew) {
        *this << object_id_type(id);
        end_preamble();
        bos.save_object_data(*this, x);
        return;
    }
    // Written before: through a pointer, the reader would make it twice.
    if (mWrittenThroughPointer[id])
        throw archive_exception(archive_exception::pointer_conflict);
    *this << object_reference_type(object_id_type(id));
    end_preamble();
}

void SaveOArchive::save_pointer(const void* t, const PointerOSerializer* bpos)
{
    using namespace boost::archive;
    if (mLibraryTables) {
        Impl::save_pointer(t, bpos);
        return;
    }
    const OSerializer& bos = bpos->get_basic_serializer();
    const auto [cls, added] = RegisterClass(bos);
    const class_id_type classId = cls->id;
    const bool tracked = bos.tracking(get_flags());
    if (!cls->written) {
        cls->written = true;
        *this << classId;
        // A class first met here through a base class is named.
        if (added && bos.is_polymorphic()) {
            const char* key = bos.get_eti().get_key();
            if (!key)
                throw archive_exception(archive_exception::unregistered_class);
            const class_name_type name(key);
            if (name.size() > BOOST_SERIALIZATION_MAX_KEY_SIZE - 1)
                throw archive_exception(archive_exception::invalid_class_name);
            *this << name;
        }
        if (bos.class_info()) {
            *this << tracking_type(tracked);
            *this << version_type(bos.version());
        }
    } else {
        *this << class_id_reference_type(classId);
    }
    if (!tracked) {
        end_preamble();
        SaveThroughPointer(t, bpos);
        return;
    }
    const auto [id, isNew] = TrackObject(t, classId);
    if (!isNew) {
        *this << object_reference_type(object_id_type(id));
        end_preamble();
        return;
    }
    *this << object_id_type(id);
    end_preamble();
    SaveThroughPointer(t, bpos);
    mWrittenThroughPointer[id] = true;
}

void SaveOArchive::SaveThroughPointer(const void* t, const PointerOSerializer* bpos)
{
    const void* const object = mPendingObject;
    const OSerializer* const serializer = mPendingSerializer;
    mPendingObject = t;
    mPendingSerializer = &bpos->get_basic_serializer();
    try {
        bpos->save_object_ptr(*this, t);
    } catch (...) {
        mPendingObject = object;
        mPendingSerializer = serializer;
        throw;
    }
    mPendingObject = object;
    mPendingSerializer = serializer;
}

void SaveOArchive::SaveLength(std::size_t n)
{
    if (n > std::numeric_limits<std::uint32_t>::max())
        throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error);
    const std::uint32_t length = static_cast<std::uint32_t>(n);
    save_binary(&length, sizeof length);
}

void SaveOArchive::save(const std::string& s)
{
    SaveLength(s.size());
    save_binary(s.data(), s.size());
}

void SaveOArchive::save(const std::wstring& s)
{
    SaveLength(s.size());
    for (wchar_t c : s) {
        const std::uint16_t unit = static_cast<std::uint16_t>(c);
        save_binary(&unit, sizeof unit);
    }
}

void SaveOArchive::save_override(const boost::serialization::collection_size_type& t)
{
    SaveLength(t);
}

void SaveOArchive::save_override(const boost::serialization::item_version_type& t)
{
    SaveLength(t);
}

SaveIArchive::SaveIArchive(std::istream& is, unsigned int flags) : Impl(is, flags), mEnd(FindEnd())
{
    // The library reads the version byte after the signature without checking
    // for the end of the input; a header cut before it is no archive.
    const std::uint64_t headerBytes = sizeof(std::uint32_t) + std::strlen(boost::archive::BOOST_ARCHIVE_SIGNATURE()) + 1;
    if ((flags & boost::archive::no_header) == 0 && BytesLeft() < headerBytes)
        throw boost::archive::archive_exception(boost::archive::archive_exception::invalid_signature);
    init(flags);
}

std::istream::pos_type SaveIArchive::FindEnd()
{
    using Traits = std::istream::traits_type;
    const auto here = m_sb.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here == Traits::pos_type(Traits::off_type(-1)))
        return here;
    const auto end = m_sb.pubseekoff(0, std::ios_base::end, std::ios_base::in);
    m_sb.pubseekpos(here, std::ios_base::in);
    return end;
}

std::uint64_t SaveIArchive::BytesLeft()
{
    using Traits = std::istream::traits_type;
    const Traits::pos_type unknown(Traits::off_type(-1));
    if (mEnd == unknown)
        return std::numeric_limits<std::uint64_t>::max();
    const auto here = m_sb.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here == unknown || mEnd < here)
        return here == unknown ? std::numeric_limits<std::uint64_t>::max() : 0;
    return static_cast<std::uint64_t>(mEnd - here);
}

void SaveIArchive::CheckCount(std::uint64_t count, std::uint64_t minItemBytes)
{
    const std::uint64_t left = BytesLeft();
    if (minItemBytes != 0 && count > left / minItemBytes)
        ThrowStreamError();
}

std::uint32_t SaveIArchive::LoadLength(std::uint64_t itemBytes)
{
    std::uint32_t length = 0;
    load_binary(&length, sizeof length);
    CheckCount(length, itemBytes);
    return length;
}

void SaveIArchive::load(bool& b)
{
    unsigned char byte = 0;
    load_binary(&byte, 1);
    b = byte != 0;
}

void SaveIArchive::load(std::string& s)
{
    const std::uint32_t length = LoadLength(1);
    s.resize(length);
    if (length != 0)
        load_binary(&s[0], length);
}

void SaveIArchive::load(std::wstring& s)
{
    const std::uint32_t length = LoadLength(sizeof(std::uint16_t));
    s.resize(length);
    for (wchar_t& c : s) {
        std::uint16_t unit = 0;
        load_binary(&unit, sizeof unit);
        c = static_cast<wchar_t>(unit);
    }
}

void SaveIArchive::load_override(boost::serialization::collection_size_type& t)
{
    // Every element takes at least one byte.
    t = boost::serialization::collection_size_type(LoadLength(1));
}

namespace {

// Where each class was last found in a class table of an archive on this
// thread. A table holds a class at most once, so an entry that names
// the class at that place in the table asked about is the answer; any other
// is from another archive and the table is searched.
std::unordered_map<const void*, std::size_t>& LastClassPlaces()
{
    thread_local std::unordered_map<const void*, std::size_t> places;
    return places;
}

}  // namespace

int SaveIArchive::FindClass(const Serializer* serializer) const
{
    // Asked for every object read: the place last seen first, then a walk.
    const Serializer* const* const classes = mClasses.data();
    const std::size_t count = mClasses.size();
    auto& places = LastClassPlaces();
    const auto last = places.find(serializer);
    if (last != places.end() && last->second < count && classes[last->second] == serializer)
        return static_cast<int>(last->second);
    for (std::size_t i = 0; i != count; ++i) {
        if (classes[i] == serializer) {
            places[serializer] = i;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SaveIArchive::RegisterClass(const Serializer* serializer)
{
    const int found = FindClass(serializer);
    if (found >= 0)
        return found;
    mClasses.push_back(serializer);
    return static_cast<int>(mClasses.size()) - 1;
}

void SaveIArchive::CheckPointerClass(const sLoadContext& context, const Serializer& serializer) const
{
    // A class the library cannot make through a pointer.
    if (!serializer.get_bpis_ptr())
        ThrowStreamError();
    const boost::serialization::extended_type_info& type = serializer.get_eti();
    if (context.declared && !CastsTo(type, *context.declared))
        throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_cast);
}

void SaveIArchive::load_override(boost::archive::class_id_type& t)
{
    Impl::load_override(t);
    if (mContexts.empty() || !mContexts.back().pointer || mContexts.back().classRead)
        return;
    sLoadContext& context = mContexts.back();
    context.classRead = true;
    const int id = t;
    if (id == -1) {  // the null pointer: nothing follows
        context.idRead = true;
        return;
    }
    const int known = static_cast<int>(mClasses.size());
    if (id < 0 || id > known)
        ThrowStreamError();
    context.classIndex = id;
    if (id < known) {
        CheckPointerClass(context, *mClasses[id]);
        return;
    }
    if (context.namedClass)
        return;  // the class name follows
    // A new class that is the pointer's own: it must not have a number yet.
    if (!context.declaredSerializer || FindClass(context.declaredSerializer) >= 0)
        ThrowStreamError();
    mClasses.push_back(context.declaredSerializer);
    CheckPointerClass(context, *context.declaredSerializer);
}

void SaveIArchive::load_override(boost::archive::class_name_type& t)
{
    Impl::load_override(t);
    if (mContexts.empty() || !mContexts.back().pointer)
        return;
    const sLoadContext& context = mContexts.back();
    const PointerSerializer* pointerSerializer = FindPointerSerializer(t);
    if (!pointerSerializer)
        throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class);
    const Serializer* serializer = &pointerSerializer->get_basic_serializer();
    // A named class is always new: one the archive has numbered already, or
    // a number out of step, would make the library index past its table.
    if (context.classIndex != static_cast<int>(mClasses.size()) || FindClass(serializer) >= 0)
        ThrowStreamError();
    mClasses.push_back(serializer);
    CheckPointerClass(context, *serializer);
}

void SaveIArchive::load_override(boost::archive::object_id_type& t)
{
    Impl::load_override(t);
    if (mContexts.empty() || mContexts.back().idRead)
        return;
    sLoadContext& context = mContexts.back();
    context.idRead = true;
    const std::uint32_t id = t;
    if (id < mObjects.size()) {
        // A reference: to an object of the same class only.
        if (mObjects[id] != context.classIndex)
            ThrowStreamError();
        return;
    }
    if (id != mObjects.size() || context.classIndex < 0)
        ThrowStreamError();
    mObjects.push_back(context.classIndex);
}

void SaveIArchive::load_override(boost::serialization::item_version_type& t)
{
    std::uint32_t version = 0;
    load_binary(&version, sizeof version);
    t = boost::serialization::item_version_type(version);
}

}  // namespace Tesmi
