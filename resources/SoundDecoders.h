#pragma once
// Decoders that turn a whole sound file held in memory into PCM samples for
// a sound buffer: RIFF WAVE (with the "dep " and "xor " chunks), AU and Ogg
// Vorbis. Every length read from a file is checked against the bytes there.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tesmi {

struct DecodedSound {
    int channels = 1;
    int bitsPerSample = 16;
    int sampleRate = 22050;
    std::vector<uint8_t> samples;
};

// Each returns false for a file it cannot read; `out` is then unspecified.
bool DecodeWavSound(const uint8_t* data, size_t size, DecodedSound& out);
bool DecodeAuSound(const uint8_t* data, size_t size, DecodedSound& out);
bool DecodeOggSound(const uint8_t* data, size_t size, DecodedSound& out);

// One mu-law byte expanded to a 16-bit sample.
int16_t MuLawToLinear(uint8_t value);

// Largest decoded sound accepted, in bytes.
constexpr size_t kMaxDecodedSoundBytes = 0x0FFFFFFF;

}  // namespace Tesmi
