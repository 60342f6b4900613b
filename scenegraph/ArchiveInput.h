#pragma once
// Reading an input archive from a stream so that nothing the file holds can
// throw where no handler takes it. The XML archives check their closing
// element when they go away and throw from their destructor when it is
// damaged or missing; a throw there ends the program whatever encloses it.
// The stream is marked failed just before the archive goes, which makes the
// archive skip that check: a reader that needs the closing element whole
// checks it itself. The binary archives check nothing then; they are read the
// same way so that every reader is safe alike.
#include <ios>
#include <utility>

namespace Tesmi {

// Makes the archive of type `Archive` over `in` with `flags` and runs `read`
// on it. Whatever the construction or `read` throws passes to the caller.
template <class Archive, class Stream, class Read>
void ReadFromArchive(Stream& in, unsigned flags, Read&& read)
{
    Archive archive(in, flags);
    // Made after the archive, so it goes first, on every way out.
    struct EndCheckOff {
        Stream& in;
        ~EndCheckOff() { in.setstate(std::ios::failbit); }
    } const endCheckOff{in};
    std::forward<Read>(read)(archive);
}

}  // namespace Tesmi
