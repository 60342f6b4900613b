#pragma once
// Reading and resampling interleaved PCM (8-bit unsigned or 16-bit signed)
// into the mixer's float stereo frames.
#include <cstddef>
#include <cstdint>

namespace Platform {

struct PcmFormat {
    int channels = 1;
    int bitsPerSample = 16;
    int sampleRate = 22050;

    int BlockAlign() const { return channels * bitsPerSample / 8; }
    bool IsValid() const {
        return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) && sampleRate > 0;
    }
};

// The sample of `channel` in `frame`, scaled to -1..1.
float PcmSample(const uint8_t* data, const PcmFormat& format, size_t frame, int channel);

// Where a block of PCM is mixed from and how.
struct PcmMixSource {
    const uint8_t* data = nullptr;
    PcmFormat format;
    size_t frameCount = 0;
    bool wrap = false;  // the frame after the last is the first (looping)
};

// Adds output frames to `mix` (interleaved stereo) starting at source position
// `position` (in source frames, fractional), advancing by `step` per output
// frame with linear interpolation. Stops after `frames` output frames or when
// the position reaches the end of the source; returns the frames produced.
size_t MixPcm(const PcmMixSource& source, double& position, double step, float gainLeft, float gainRight,
              float* mix, size_t frames);

}  // namespace Platform
