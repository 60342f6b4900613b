/*
 * Turns characters into coverage bitmaps and whole-pixel metrics through one FreeType face.
 * SetPixelSize comes first, since rendering and line metrics use the face's current size. Render
 * copies each bitmap because the next load reuses the glyph slot.
 */
#include "GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace Placeholders {

GlyphRenderer::GlyphRenderer(const std::string& fontFile) {
    if (FT_Init_FreeType(&mLibrary) != 0) throw std::runtime_error("FreeType did not start");
    if (FT_New_Face(mLibrary, fontFile.c_str(), 0, &mFace) != 0) {
        // The destructor does not run when the constructor throws.
        FT_Done_FreeType(mLibrary);
        throw std::runtime_error("cannot read the font " + fontFile);
    }
}

GlyphRenderer::~GlyphRenderer() {
    FT_Done_Face(mFace);
    FT_Done_FreeType(mLibrary);
}

void GlyphRenderer::SetPixelSize(int size) { FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(size)); }

Glyph GlyphRenderer::Render(char32_t character) {
    Glyph glyph;
    // A failed load yields an empty glyph with no advance.
    if (FT_Load_Char(mFace, character, FT_LOAD_RENDER) != 0) return glyph;
    const FT_GlyphSlot slot = mFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // Rounds 26.6 fixed point to the nearest pixel: 360 (5.625) gives 6.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    // FreeType's rows lie pitch bytes apart; the copy packs them to width.
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] =
                bitmap.buffer[y * bitmap.pitch + x];
    return glyph;
}

int GlyphRenderer::Ascent() const { return static_cast<int>((mFace->size->metrics.ascender + 63) >> 6); }

int GlyphRenderer::Descent() const {
    // The descender is negative below the baseline; -130 gives 193 >> 6 = 3, rounded up.
    return static_cast<int>((-mFace->size->metrics.descender + 63) >> 6);
}

int GlyphRenderer::TextWidth(const std::string& ascii) {
    int width = 0;
    for (unsigned char c : ascii) width += Render(c).advance;
    return width;
}

}  // namespace Placeholders
