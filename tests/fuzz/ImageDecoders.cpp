// Feeds arbitrary bytes to the picture decoders; the first byte picks one.
#include <cstdint>
#include <cstddef>

#include "graphics/ImageLib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using namespace Tesmi::ImageLib;
    static const auto kDecoders = {DecodeTGA, DecodeJPEG, DecodePNG, DecodeGIF};
    auto decode = *(kDecoders.begin() + data[0] % kDecoders.size());
    decode(data + 1, size - 1);
    return 0;
}
