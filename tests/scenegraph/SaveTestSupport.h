#pragma once
// Round-trip helpers for tests of saved data.
#include <cstdint>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include <boost/archive/basic_archive.hpp>

#include "scenegraph/SaveArchive.h"

namespace SaveTest {

// The bytes `write` puts into a save archive; with `bare` the archive writes
// no header, so the bytes are the items alone.
template <class Write>
std::string Save(Write&& write, bool bare = false)
{
    std::ostringstream out(std::ios::binary);
    {
        Tesmi::SaveOArchive ar(out, bare ? boost::archive::no_header : 0);
        write(ar);
    }
    return out.str();
}

template <class Read>
void Load(const std::string& bytes, Read&& read, bool bare = false)
{
    std::istringstream in(bytes, std::ios::binary);
    Tesmi::SaveIArchive ar(in, bare ? boost::archive::no_header : 0);
    read(ar);
}

// The name, kind and size at the start of a saved callback's record.
struct Header {
    std::string name;
    std::int32_t kind = 0;
    std::int32_t size = 0;
    bool operator==(const Header& o) const { return name == o.name && kind == o.kind && size == o.size; }
};

inline std::ostream& operator<<(std::ostream& out, const Header& h)
{
    return out << h.name << " kind " << h.kind << " size " << h.size;
}

// The header of the record `bytes` begins with; empty when there is none.
inline Header ReadHeader(const std::string& bytes)
{
    Header h;
    std::int32_t length = 0;
    if (bytes.size() < 13 || bytes[0] != '\0')
        return h;
    std::memcpy(&length, bytes.data() + 1, 4);
    if (length < 0 || bytes.size() < 13u + static_cast<std::size_t>(length))
        return h;
    h.name = bytes.substr(5, static_cast<std::size_t>(length));
    std::memcpy(&h.kind, bytes.data() + 5 + length, 4);
    std::memcpy(&h.size, bytes.data() + 9 + length, 4);
    return h;
}

}  // namespace SaveTest
