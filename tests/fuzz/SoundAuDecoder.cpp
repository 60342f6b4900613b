// Feeds arbitrary bytes to the Au sound decoder: it must refuse or decode, never crash.
#include <cstddef>
#include <cstdint>

#include "resources/SoundDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tesmi::DecodedSound sound;
    Tesmi::DecodeAuSound(data, size, sound);
    return 0;
}
