/*
 * Converts colours between int components and their packed or byte forms. Unpacking yields
 * components of 0 to 255, apart from an alpha passed in by the caller; packing clamps nothing.
 * FromARGB builds on FromRGBAlpha and ToIntMasked on ToInt, so each pair shares one bit layout.
 */
#include "core/Color.h"

namespace Tesmi {

constexpr Color Color::Black(0, 0, 0, 255);
constexpr Color Color::White(255, 255, 255, 255);
constexpr Color Color::Yellow(255, 255, 0, 255);
constexpr Color Color::Rose(255, 0, 127, 255);
constexpr Color Color::Green(0, 255, 0, 255);

Color Color::FromARGB(std::uint32_t packed) {
    // The shift is unsigned, so alpha lands in 0..255: 0x80FF0000 gives alpha 128 and red 255.
    return FromRGBAlpha(packed, static_cast<int>(packed >> 24));
}

Color Color::FromRGBAlpha(std::uint32_t packed, int alpha) {
    return Color(static_cast<int>((packed >> 16) & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
                 static_cast<int>(packed & 0xFF), alpha);
}

Color Color::FromBGRABytes(const std::uint8_t* bytes) {
    return Color(bytes[2], bytes[1], bytes[0], bytes[3]);
}

Color Color::FromRGBBytes(const std::uint8_t* bytes) { return Color(bytes[0], bytes[1], bytes[2]); }

Color Color::MultiplyColors(const Color& a, const Color& b) {
    const auto product = [](int x, int y) {
        const float inv255 = 0.003921569f;
        // The cast drops the fraction: 128 with 128 is about 64.25 and gives 64, while 255 with
        // 255 stays 255.
        return static_cast<int>(x * inv255 * (y * inv255) * 255.0f);
    };
    return Color(product(a.mRed, b.mRed), product(a.mGreen, b.mGreen), product(a.mBlue, b.mBlue),
                 product(a.mAlpha, b.mAlpha));
}

int Color::Component(int i) const {
    switch (i) {
        case 0: return mRed;
        case 1: return mGreen;
        case 2: return mBlue;
        case 3: return mAlpha;
        default: return 0;
    }
}

int& Color::ComponentRef(int i) {
    switch (i) {
        case 0: return mRed;
        case 1: return mGreen;
        case 2: return mBlue;
        case 3: return mAlpha;
        default: {
            // One per thread, so stray writes from different threads do not race.
            thread_local int spare;
            spare = 0;
            return spare;
        }
    }
}

std::uint32_t Color::ToInt() const {
    return (static_cast<std::uint32_t>(mAlpha) << 24) | (static_cast<std::uint32_t>(mRed) << 16) |
           (static_cast<std::uint32_t>(mGreen) << 8) | static_cast<std::uint32_t>(mBlue);
}

std::uint32_t Color::ToIntMasked() const {
    // Alpha needs no mask because the shift by 24 pushes its higher bits out. A red of 256 becomes
    // 0 here, whereas ToInt would carry it into alpha's lowest bit.
    return Color(mRed & 0xFF, mGreen & 0xFF, mBlue & 0xFF, mAlpha).ToInt();
}

void Color::ToBGRABytes(std::uint8_t* out) const {
    out[0] = static_cast<std::uint8_t>(mBlue);
    out[1] = static_cast<std::uint8_t>(mGreen);
    out[2] = static_cast<std::uint8_t>(mRed);
    out[3] = static_cast<std::uint8_t>(mAlpha);
}

}  // namespace Tesmi
