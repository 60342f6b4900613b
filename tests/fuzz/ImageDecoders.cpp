// Feeds arbitrary bytes to the picture decoders; the first byte picks one
// (TGA, JPEG, PNG, GIF by its value modulo 4). Seeds: tests/fuzz/seeds/ImageDecoders, e.g.
//   mkdir -p /tmp/image-corpus && cp tests/fuzz/seeds/ImageDecoders/* /tmp/image-corpus
//   build/fuzz/tests/fuzz/fuzz_ImageDecoders /tmp/image-corpus -max_total_time=180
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
