#pragma once
// Writes a bitmap font: the font-definition script (characters, advance
// widths, glyph rectangles, offsets and the layer settings) and its glyph
// picture, "_" + the layer's image name, in the same folder.
#include "ContentTables.h"
#include "GlyphRenderer.h"

#include <string>

namespace Placeholders {

// The characters every generated font holds: printable ASCII.
constexpr char32_t kFirstFontChar = 0x20;
constexpr char32_t kLastFontChar = 0x7E;

// The glyph picture beside a font-definition file: "_" + the file's stem +
// ".png" in the same folder (the engine looks for "_" + the layer's image name).
std::string GlyphPicturePath(const std::string& fontPath);

// path: the font-definition file in the data folder.
void WriteBitmapFont(const std::string& dataFolder, const FontRow& row, GlyphRenderer& glyphs);

}  // namespace Placeholders
