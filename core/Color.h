#pragma once
// An RGBA colour of four int components (0..255 in use); packs to and from
// 0xAARRGGBB values and BGRA/RGB byte runs.
#include <cstdint>

#include <boost/serialization/nvp.hpp>

namespace Tesmi {

struct Color {
    int mRed = 0;
    int mGreen = 0;
    int mBlue = 0;
    int mAlpha = 255;

    // Opaque black.
    constexpr Color() = default;
    // Components stored as given, without clamping.
    constexpr Color(int red, int green, int blue, int alpha = 255)
        : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}

    // Framework colour constants; constant-initialised, so usable during
    // static initialisation.
    static const Color Black;
    static const Color White;
    static const Color Yellow;
    static const Color Rose;
    static const Color Green;

    static Color FromARGB(std::uint32_t packed);
    // Red, green and blue from the low 24 bits; alpha as given.
    static Color FromRGBAlpha(std::uint32_t packed, int alpha);
    static Color FromRGB(int red, int green, int blue) { return Color(red, green, blue); }
    static Color FromRGBA(int red, int green, int blue, int alpha) {
        return Color(red, green, blue, alpha);
    }
    // Bytes blue, green, red, alpha.
    static Color FromBGRABytes(const std::uint8_t* bytes);
    // Bytes red, green, blue; opaque.
    static Color FromRGBBytes(const std::uint8_t* bytes);
    // Component-wise product: truncation of (a / 255) x (b / 255) x 255.
    static Color MultiplyColors(const Color& a, const Color& b);

    // Other's red, green and blue, fully opaque.
    void CopyRGBOpaque(const Color& o) { *this = Color(o.mRed, o.mGreen, o.mBlue); }

    int GetRed() const { return mRed; }
    int GetGreen() const { return mGreen; }
    int GetBlue() const { return mBlue; }
    int GetAlpha() const { return mAlpha; }

    // 0 red, 1 green, 2 blue, 3 alpha; another index gives 0.
    int Component(int i) const;
    // As Component; another index gives a spare int (reset to 0 on each such
    // call, one per thread) so callers can write through it harmlessly.
    int& ComponentRef(int i);

    // (alpha << 24) | (red << 16) | (green << 8) | blue, components unmasked.
    std::uint32_t ToInt() const;
    // As ToInt with red, green and blue each cut to their low 8 bits.
    std::uint32_t ToIntMasked() const;
    // Bytes blue, green, red, alpha.
    void ToBGRABytes(std::uint8_t* out) const;

    bool Equals(const Color& o) const {
        return mRed == o.mRed && mGreen == o.mGreen && mBlue == o.mBlue && mAlpha == o.mAlpha;
    }
    bool NotEquals(const Color& o) const { return !Equals(o); }
    bool operator==(const Color& o) const { return Equals(o); }
    bool operator!=(const Color& o) const { return NotEquals(o); }

    // Stored as red, green, blue, alpha in this order.
    template <class Archive>
    void serialize(Archive& ar, unsigned /*version*/) {
        using boost::serialization::make_nvp;
        ar & make_nvp("mRed", mRed) & make_nvp("mGreen", mGreen) & make_nvp("mBlue", mBlue) &
            make_nvp("mAlpha", mAlpha);
    }
};

}  // namespace Tesmi
