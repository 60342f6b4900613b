#pragma once
// Paints the placeholder pictures: a fill and a centred, readable label.
#include "Canvas.h"
#include "ContentTables.h"
#include "GlyphRenderer.h"

namespace Placeholders {

Canvas PaintPicture(const ImageRow& row, GlyphRenderer& glyphs);

// Whether the picture's label, of more than one word, is too wide for one
// line even at the smallest size of a line, so that its words are written
// one to a line in small letters.
bool LabelGoesWordByWord(const ImageRow& row, GlyphRenderer& glyphs);

// Draws ASCII text with its pen starting at x and its baseline at y.
void DrawText(Canvas& canvas, GlyphRenderer& glyphs, const std::string& text, int x, int y,
              std::uint32_t argb);

}  // namespace Placeholders
