// Feeds arbitrary bytes to the Wav sound decoder: it must refuse or decode, never crash.
#include <cstddef>
#include <cstdint>

#include "resources/SoundDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tesmi::DecodedSound sound;
    Tesmi::DecodeWavSound(data, size, sound);
    return 0;
}
