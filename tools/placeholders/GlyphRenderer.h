#pragma once
// Renders text from a TrueType font file with FreeType, as coverage bitmaps.
#include <cstdint>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace Placeholders {

// The free font the generator writes its words in, unless told another.
constexpr char kDefaultFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0;     // from the pen to the bitmap's left edge
    int top = 0;      // from the baseline up to the bitmap's top edge
    int advance = 0;  // whole pixels
    std::vector<std::uint8_t> coverage;  // width x height, rows top first
};

class GlyphRenderer {
public:
    // Throws std::runtime_error when the font file cannot be read.
    explicit GlyphRenderer(const std::string& fontFile);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    void SetPixelSize(int size);
    Glyph Render(char32_t character);
    int Ascent() const;   // whole pixels above the baseline
    int Descent() const;  // whole pixels below the baseline, positive
    int TextWidth(const std::string& ascii);

private:
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
};

}  // namespace Placeholders
