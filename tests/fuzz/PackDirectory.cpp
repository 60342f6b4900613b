// Feeds arbitrary plain archive bytes to the archive reader and reads every
// entry it accepts.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "resources/PakFormat.h"
#include "resources/PakInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz_pack_" + std::to_string(getpid()) + ".pak";
    std::vector<std::uint8_t> stored(data, data + size);
    Tesmi::PakFormat::ScrambleBytes(stored.data(), stored.size());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(stored.data(), 1, stored.size(), out);
    std::fclose(out);

    Tesmi::PakInterface pak;
    if (!pak.AddPakFile(path, "")) return 0;
    // Every name the archive may hold is at most 255 bytes; try each record
    // by reading it back through its stored name.
    size_t pos = Tesmi::PakFormat::kHeaderSize;
    while (pos + 2 <= size && !(data[pos] & Tesmi::PakFormat::kEndOfDirectory)) {
        const size_t n = data[pos + 1];
        if (pos + 2 + n > size) break;
        const std::string name(reinterpret_cast<const char*>(data + pos + 2), n);
        if (Tesmi::PFILE* f = pak.FOpen(name.c_str(), "rb")) {
            char buf[512];
            while (pak.FRead(buf, 1, sizeof(buf), f) > 0) {
            }
            pak.FSeek(f, -3, SEEK_END);
            pak.FGetC(f);
            pak.FClose(f);
        }
        pos += 2 + n + 12;
    }
    return 0;
}
