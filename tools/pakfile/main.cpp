// Packs a folder into a data archive that the game's file layer reads.
#include <cstdio>
#include <cstring>
#include <string>

#include "resources/PakWriter.h"

namespace {

// Checks the arguments, then has one PakWriter gather the folder and write the archive, in that
// order. The exit status is 0 after success or a help request, 1 when either writer step fails and
// 2 for a wrong argument count.
void PrintHelp() {
    std::printf(
        "usage: pakfile <folder> <archive>\n"
        "\n"
        "Packs every file below <folder> into <archive> (normally Game.pak).\n"
        "Entry names are the paths relative to <folder>, upper-cased, with \"\\\"\n"
        "separators; two files whose names differ only in letter case or separator\n"
        "are refused. Layout (little-endian): u32 magic 0xBAC04AC0, u32 version 0,\n"
        "directory records {u8 flags 0, u8 name length, name, u32 size, 8 zero bytes},\n"
        "a flags byte 0x80 ending the directory, then the entries' bytes in\n"
        "directory order. Every byte of the file is stored exclusive-or'ed with 0xF7.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede the count check: a lone -h would otherwise end with status 2.
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        PrintHelp();
        return 0;
    }
    if (argc != 3) {
        PrintHelp();
        return 2;
    }
    Tesmi::PakWriter writer;
    // A failed AddFolder skips Write, and both failures are reported through the same ErrorText.
    if (!writer.AddFolder(argv[1]) || !writer.Write(argv[2])) {
        std::fprintf(stderr, "pakfile: %s\n", writer.ErrorText().c_str());
        return 1;
    }
    std::printf("pakfile: %zu entries written to %s\n", writer.EntryCount(), argv[2]);
    return 0;
}
