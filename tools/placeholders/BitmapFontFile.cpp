#include "BitmapFontFile.h"

#include "FileOut.h"
#include "ImageFiles.h"

#include <algorithm>
#include <filesystem>

namespace Placeholders {
namespace {

constexpr int kSheetWidth = 256;
constexpr int kPadding = 1;

struct PlacedGlyph {
    char32_t character;
    Glyph glyph;
    int x = 0;
    int y = 0;
};

// Shelf packing, left to right and top down. Returns the sheet's height,
// rounded up to a power of two.
int PlaceGlyphs(std::vector<PlacedGlyph>& glyphs) {
    int x = kPadding;
    int y = kPadding;
    int shelf = 0;
    for (PlacedGlyph& placed : glyphs) {
        if (x + placed.glyph.width + kPadding > kSheetWidth) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        placed.x = x;
        placed.y = y;
        x += placed.glyph.width + kPadding;
        shelf = std::max(shelf, placed.glyph.height);
    }
    int height = 1;
    while (height < y + shelf + kPadding) height *= 2;
    return height;
}

// One character entry; the quote that encloses it must differ from it only
// when it is a quote itself, and either quote reads the next character.
std::string CharEntry(char32_t c) {
    char ch = static_cast<char>(c);
    return ch == '\'' ? std::string("\"'\"") : std::string("'") + ch + "'";
}

std::string List(const std::vector<std::string>& items) {
    std::string text = "(";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i % 16 == 0 ? ",\n" : ", ";
        text += items[i];
    }
    return text + ")\n";
}

std::string DefinitionText(const std::vector<PlacedGlyph>& glyphs, const std::string& imageName,
                           int ascent, int pointSize) {
    std::vector<std::string> chars, widths, rects, offsets;
    for (const PlacedGlyph& p : glyphs) {
        chars.push_back(CharEntry(p.character));
        widths.push_back(std::to_string(p.glyph.advance));
        rects.push_back("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                        std::to_string(p.glyph.width) + ", " + std::to_string(p.glyph.height) + ")");
        offsets.push_back("(" + std::to_string(p.glyph.left) + ", " +
                          std::to_string(ascent - p.glyph.top) + ")");
    }
    return "Define CharList\n" + List(chars) + "\nDefine WidthList\n" + List(widths) +
           "\nDefine RectList\n" + List(rects) + "\nDefine OffsetList\n" + List(offsets) +
           "\nCreateLayer               Main;\n"
           "LayerSetImage Main '" + imageName + "';\n"
           "LayerSetAscent Main " + std::to_string(ascent) + ";\n"
           "LayerSetAscentPadding Main 0;\n"
           "LineSpacingOffset Main 0;\n"
           "LayerSetPointSize Main " + std::to_string(pointSize) + ";\n";
}

}  // namespace

void WriteBitmapFont(const std::string& dataFolder, const FontRow& row, GlyphRenderer& glyphs) {
    glyphs.SetPixelSize(row.pixelSize);
    std::vector<PlacedGlyph> placed;
    for (char32_t c = kFirstFontChar; c <= kLastFontChar; ++c) placed.push_back({c, glyphs.Render(c)});
    int sheetHeight = PlaceGlyphs(placed);

    // The engine takes a font picture's alpha from its first colour byte, so
    // each pixel's coverage is its grey level as well as its alpha.
    Canvas sheet(kSheetWidth, sheetHeight);
    for (const PlacedGlyph& p : placed)
        for (int y = 0; y < p.glyph.height; ++y)
            for (int x = 0; x < p.glyph.width; ++x) {
                const std::uint32_t c = p.glyph.coverage[static_cast<std::size_t>(y) * p.glyph.width + x];
                sheet.Set(p.x + x, p.y + y, c << 24 | c << 16 | c << 8 | c);
            }

    const std::string file = dataFolder + "/" + row.path;
    const std::string imageName = std::filesystem::path(file).stem().string() + ".png";
    WritePng(GlyphPicturePath(file), sheet);
    WriteWholeFile(file, DefinitionText(placed, imageName, glyphs.Ascent(), row.pixelSize));
}

}  // namespace Placeholders
