// Feeds arbitrary documents to the resource-list and atlas-set readers; the
// first byte picks which (odd: an atlas set). Seeds: tests/fuzz/seeds/ResourceLists
// (a list and an atlas set cut short, each after its byte), e.g.
//   mkdir -p /tmp/reslist-corpus && cp tests/fuzz/seeds/ResourceLists/* /tmp/reslist-corpus
//   build/fuzz/tests/fuzz/fuzz_ResourceLists /tmp/reslist-corpus -max_total_time=150
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const std::string path = "/tmp/fuzz_reslist_" + std::to_string(getpid()) + ".xml";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);

    Tesmi::ResourceManager manager;
    manager.SetImageFactory([] { return nullptr; });
    if (data[0] & 1)
        manager.LoadAtlasSet(path);
    else
        manager.LoadResourceManifest(path);
    return 0;
}
