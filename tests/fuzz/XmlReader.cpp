// Feeds arbitrary documents to the XML reader. The first byte picks the
// encoding, whether it is forced and whether attributes are ignored.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "resources/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const std::string path = "/tmp/fuzz_xml_" + std::to_string(getpid()) + ".xml";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return 0;
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);

    Tesmi::XMLParser parser;
    if (!parser.OpenFile(path, data[0] % 6, (data[0] & 0x10) != 0)) return 0;
    parser.SetIgnoreAttributes((data[0] & 0x20) != 0);
    Tesmi::XMLElement element;
    std::string sink;
    while (parser.NextElement(element)) {
        if (element.GetName()) sink += element.GetName();
        // A look-up before the pairs are first read in name order, and one
        // of each name after.
        const char* found = nullptr;
        if (element.GetAttribute("name", found) && found) sink += found;
        for (const auto& [name, value] : element.GetAttributes()) sink += std::string(name) + value;
        for (const auto& [name, value] : element.GetAttributes()) {
            if (element.GetAttributes().find(name) == element.GetAttributes().end()) __builtin_trap();
        }
        if (element.GetType() == Tesmi::XMLElement::TYPE_START && (data[0] & 0x40))
            parser.SkipToEndOf(element.GetName());
    }
    parser.GetCurrentLineNum();
    return 0;
}
