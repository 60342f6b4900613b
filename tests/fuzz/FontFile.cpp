// Feeds arbitrary text to the font-definition reader, as 16-bit characters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/FontFileParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < size; i += 2) text += wchar_t(data[i] | (data[i + 1] << 8));
    Tesmi::FontFileContents contents;
    Tesmi::ParseFontFile(text, contents);
    return 0;
}
