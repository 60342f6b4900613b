// Feeds arbitrary bytes to the Ogg sound decoder: it must refuse or decode, never crash.
#include <cstddef>
#include <cstdint>

#include "resources/SoundDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tesmi::DecodedSound sound;
    Tesmi::DecodeOggSound(data, size, sound);
    return 0;
}
