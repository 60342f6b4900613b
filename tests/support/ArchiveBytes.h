// Saved bytes for tests that compare a block with the same fields written
// one by one: what a write puts into a save archive without its header.
#pragma once

#include "scenegraph/SaveArchive.h"

#include <boost/archive/basic_archive.hpp>

#include <sstream>
#include <string>

namespace TestSupport {

template <class Write>
std::string ArchiveBytes(Write&& write) {
    std::stringstream bytes;
    {
        Tesmi::SaveOArchive archive(bytes, boost::archive::no_header);
        write(archive);
    }
    return bytes.str();
}

// A chapter's block as its save operation writes it.
template <class Chapter>
std::string SavedBlock(Chapter& chapter) {
    return ArchiveBytes([&chapter](Tesmi::SaveOArchive& archive) { chapter.SaveState(archive); });
}

}  // namespace TestSupport
