#pragma once
// Round-trip helpers for tests of saved data.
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

}  // namespace SaveTest
