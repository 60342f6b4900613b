/*
 * Turns PCM frames into floats and adds them to a stereo mix at a chosen speed. MixPcm steps a
 * fractional source position and blends the two nearest frames for each output frame. The caller
 * keeps the position, so the next block carries on from it.
 */
#include "platform/audio/PcmMix.h"

#include <cstring>

namespace Platform {

float PcmSample(const uint8_t* data, const PcmFormat& format, size_t frame, int channel) {
    size_t index = frame * static_cast<size_t>(format.channels) + static_cast<size_t>(channel);
    // Unsigned 8-bit silence is 128: 0 becomes -1 and 255 about 0.99.
    if (format.bitsPerSample == 8) return (static_cast<int>(data[index]) - 128) / 128.0f;
    int16_t sample;
    std::memcpy(&sample, data + index * 2, sizeof sample);
    return sample / 32768.0f;
}

namespace {

// The sample of `channel` at a fractional position between frame and its successor.
float Interpolated(const PcmMixSource& source, size_t frame, size_t next, float fraction, int channel) {
    // Mono feeds its single channel to both sides.
    int ch = source.format.channels == 1 ? 0 : channel;
    float a = PcmSample(source.data, source.format, frame, ch);
    if (fraction == 0.0f) return a;
    float b = PcmSample(source.data, source.format, next, ch);
    return a + (b - a) * fraction;
}

}  // namespace

size_t MixPcm(const PcmMixSource& source, double& position, double step, float gainLeft, float gainRight,
              float* mix, size_t frames) {
    size_t produced = 0;
    while (produced < frames && position < static_cast<double>(source.frameCount)) {
        size_t frame = static_cast<size_t>(position);
        size_t next = frame + 1;
        // Without wrap the last frame blends with itself, which avoids reading past the data. Wrap
        // affects only this blend; the loop still stops at the end.
        if (next >= source.frameCount) next = source.wrap ? 0 : frame;
        float fraction = static_cast<float>(position - static_cast<double>(frame));
        mix[produced * 2] += Interpolated(source, frame, next, fraction, 0) * gainLeft;
        mix[produced * 2 + 1] += Interpolated(source, frame, next, fraction, 1) * gainRight;
        position += step;
        ++produced;
    }
    return produced;
}

}  // namespace Platform
