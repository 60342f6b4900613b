#include "PicturePainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Placeholders {
namespace {

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int t, int range) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF);
        int cb = static_cast<int>((b >> shift) & 0xFF);
        int c = range > 0 ? ca + (cb - ca) * t / range : ca;
        result |= static_cast<std::uint32_t>(c) << shift;
    }
    return result;
}

void FillRows(Canvas& canvas, std::uint32_t top, std::uint32_t bottom) {
    for (int y = 0; y < canvas.height; ++y) {
        std::uint32_t colour = Mix(top, bottom, y, canvas.height - 1);
        for (int x = 0; x < canvas.width; ++x) canvas.Set(x, y, colour);
    }
}

// Keeps the pixels inside the ellipse that fills the picture; the rim is
// smoothed over about a pixel.
void CutEllipse(Canvas& canvas) {
    const double rx = canvas.width / 2.0;
    const double ry = canvas.height / 2.0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            double dx = (x + 0.5 - rx) / rx;
            double dy = (y + 0.5 - ry) / ry;
            double edge = (1.0 - (dx * dx + dy * dy)) * std::min(rx, ry) / 2.0;
            double keep = std::clamp(edge + 0.5, 0.0, 1.0);
            std::uint8_t* p = canvas.At(x, y);
            p[3] = static_cast<std::uint8_t>(p[3] * keep + 0.5);
        }
}

// How thick the border of each of `columns` cells is drawn.
int BorderThickness(const Canvas& canvas, int columns) {
    const int cell = canvas.width / std::max(1, columns);
    return std::max(1, std::min(cell, canvas.height) / 16);
}

// A border round each of `columns` equal cells side by side.
void DrawBorder(Canvas& canvas, std::uint32_t colour, int columns) {
    const int cell = canvas.width / std::max(1, columns);
    const int thickness = BorderThickness(canvas, columns);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            const int cx = x % cell;
            bool inside = cx >= thickness && y >= thickness && cx < cell - thickness &&
                          y < canvas.height - thickness;
            if (!inside) canvas.Set(x, y, colour);
        }
}

// Keeps the arrow pointing up that fills the picture: a head of the full
// width over the top 45 % and a shaft of half the width below it; the
// pixels at its edge take the border colour.
void CutArrowUp(Canvas& canvas, std::uint32_t border) {
    const int w = canvas.width, h = canvas.height;
    const double head = h * 0.45;
    const double edge = std::max(1.0, std::min(w, h) / 16.0);
    const auto inside = [&](double x, double y, double margin) {
        const double cx = std::abs(x - w / 2.0);
        if (y < head) return cx <= (w / 2.0) * (y / head) - margin && y >= margin;
        return cx <= w / 4.0 - margin && y <= h - margin;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            if (!inside(px, py, 0)) {
                canvas.At(x, y)[3] = 0;
            } else if (!inside(px, py, edge)) {
                canvas.Set(x, y, border);
            }
        }
}

// The picture turned by quarter turns clockwise (1 to 3).
Canvas Turned(const Canvas& source, int quarters) {
    Canvas out = quarters % 2 ? Canvas(source.height, source.width) : Canvas(source.width, source.height);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            int tx = x, ty = y;
            if (quarters == 1) tx = source.height - 1 - y, ty = x;
            if (quarters == 2) tx = source.width - 1 - x, ty = source.height - 1 - y;
            if (quarters == 3) tx = y, ty = source.width - 1 - x;
            std::copy_n(source.At(x, y), 4, out.At(tx, ty));
        }
    return out;
}

// Quarter turns from the arrow pointing up to the fill's direction.
int ArrowTurns(Fill fill) {
    switch (fill) {
    case Fill::ArrowRight: return 1;
    case Fill::ArrowDown: return 2;
    case Fill::ArrowLeft: return 3;
    default: return 0;
    }
}

// A band from the middle to the top edge and to the left (elbow) or bottom
// (straight) edge, with its border colour along its sides, on a tile of the
// border colour at a quarter of its alpha.
void PaintPipe(Canvas& canvas, bool straight, std::uint32_t band, std::uint32_t border) {
    const int w = canvas.width, h = canvas.height;
    const double half = std::min(w, h) / 6.0;
    const double edge = std::max(2.0, half / 3.0);
    const std::uint32_t tile = (((border >> 24) / 4) << 24) | (border & 0xFFFFFF);
    const auto distance = [&](double x, double y) {
        const double cx = w / 2.0, cy = h / 2.0;
        // Distance from the band's middle line: the vertical arm up (and
        // down), the horizontal arm left.
        double d = 1e9;
        if (y <= cy + half || straight) d = std::min(d, std::abs(x - cx));
        if (!straight && x <= cx + half) d = std::min(d, std::abs(y - cy));
        return d;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = distance(x + 0.5, y + 0.5);
            canvas.Set(x, y, d <= half - edge ? band : d <= half ? border : tile);
        }
}

// Light text on dark ground, dark text on light ground.
std::uint32_t LabelColour(std::uint32_t top, std::uint32_t bottom) {
    std::uint32_t middle = Mix(top, bottom, 1, 2);
    int luma = (static_cast<int>((middle >> 16) & 0xFF) * 3 + static_cast<int>((middle >> 8) & 0xFF) * 6 +
                static_cast<int>(middle & 0xFF)) / 10;
    return luma < 128 ? 0xFFFFFFFF : 0xFF000000;
}

// The label's words one to a line.
std::vector<std::string> Words(const std::string& label) {
    std::vector<std::string> words;
    std::string word;
    for (char c : label) {
        if (c != ' ') word += c;
        else if (!word.empty()) words.push_back(word), word.clear();
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The width a label's line may take: a frame's label keeps inside its border.
int LabelRoom(const Canvas& canvas, const ImageRow& row) {
    return canvas.width - (row.fill == Fill::Frame ? 2 * BorderThickness(canvas, row.columns) : 0);
}

// Sets the size a label's one line is written in, from a third of the
// picture's height down to 8 pixels, and answers whether the label of more
// than one word is still too wide for its line there, so that its words go
// one to a line.
bool SizeOneLine(const Canvas& canvas, GlyphRenderer& glyphs, const ImageRow& row, int& size) {
    const int room = LabelRoom(canvas, row);
    size = std::clamp(canvas.height / 3, 8, 48);
    glyphs.SetPixelSize(size);
    while (size > 8 && glyphs.TextWidth(row.label) > room - 4) glyphs.SetPixelSize(--size);
    return glyphs.TextWidth(row.label) > room - 4 && Words(row.label).size() > 1;
}

void DrawLabel(Canvas& canvas, GlyphRenderer& glyphs, const ImageRow& row) {
    const int room = LabelRoom(canvas, row);
    int size = 0;
    const bool wordByWord = SizeOneLine(canvas, glyphs, row, size);
    // A frame's or a flat picture's label lies on its fill alone.
    const bool onFill = row.fill == Fill::Frame || row.fill == Fill::Flat;
    const std::uint32_t colour = LabelColour(row.top, onFill ? row.top : row.bottom);
    const std::vector<std::string> words = Words(row.label);
    if (wordByWord) {
        // Too long for one line on a small picture: a word to a line, as
        // large as the widest word and the lines' height allow, never cut.
        const auto fits = [&] {
            for (const std::string& word : words)
                if (glyphs.TextWidth(word) > room - 2) return false;
            return static_cast<int>(words.size()) * (glyphs.Ascent() + glyphs.Descent()) <= canvas.height + 4;
        };
        for (size = 10, glyphs.SetPixelSize(size); size > 5 && !fits();) glyphs.SetPixelSize(--size);
        const int line = glyphs.Ascent() + glyphs.Descent();
        const int lines = line * static_cast<int>(words.size());
        int y = (row.labelHigh ? std::max(0, canvas.height / 2 - lines) : (canvas.height - lines) / 2) + glyphs.Ascent();
        for (const std::string& word : words) {
            DrawText(canvas, glyphs, word, (canvas.width - glyphs.TextWidth(word)) / 2, y, colour);
            y += line;
        }
        return;
    }
    // One word too wide at the smallest size of a line shrinks further, as
    // the words of a wrapped label do, rather than being cut at the edges.
    while (size > 5 && glyphs.TextWidth(row.label) > room - 2) glyphs.SetPixelSize(--size);
    int width = glyphs.TextWidth(row.label);
    int x = (canvas.width - width) / 2;
    int y = row.labelHigh ? canvas.height / 2 - glyphs.Descent() : (canvas.height + glyphs.Ascent() - glyphs.Descent()) / 2;
    DrawText(canvas, glyphs, row.label, x, y, colour);
}

// The label four times, along the bottom, left, top and right sides, each
// turned a quarter more (clockwise) so that its foot lies towards its side
// and clear of the other copies at the corners.
void DrawLabelEachWay(Canvas& canvas, GlyphRenderer& glyphs, const ImageRow& row) {
    const int side = std::min(canvas.width, canvas.height);
    const int margin = side / 12;
    int size = std::clamp(side / 7, 8, 48);
    glyphs.SetPixelSize(size);
    const auto room = [&] { return side - 2 * (margin + glyphs.Ascent() + glyphs.Descent()); };
    while (size > 6 && glyphs.TextWidth(row.label) > room()) glyphs.SetPixelSize(--size);
    const int line = glyphs.Ascent() + glyphs.Descent();
    const int length = glyphs.TextWidth(row.label);
    const std::uint32_t colour = LabelColour(row.top, row.bottom);
    const int left = (canvas.width - side) / 2, top = (canvas.height - side) / 2;
    for (int turns = 0; turns < 4; ++turns) {
        // The pen on an upright line of the side's length, turned onto its side.
        int pen = (side - length) / 2;
        for (unsigned char c : row.label) {
            const Glyph glyph = glyphs.Render(c);
            for (int gy = 0; gy < glyph.height; ++gy)
                for (int gx = 0; gx < glyph.width; ++gx) {
                    const int sx = pen + glyph.left + gx, sy = glyphs.Ascent() - glyph.top + gy;
                    int x = 0, y = 0;
                    switch (turns) {
                    case 0: x = left + sx, y = top + side - margin - line + sy; break;
                    case 1: x = left + margin + line - 1 - sy, y = top + sx; break;
                    case 2: x = left + side - 1 - sx, y = top + margin + line - 1 - sy; break;
                    default: x = left + side - margin - line + sy, y = top + side - 1 - sx; break;
                    }
                    if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height)
                        canvas.Blend(x, y, colour, glyph.coverage[static_cast<std::size_t>(gy) * glyph.width + gx]);
                }
            pen += glyph.advance;
        }
    }
}

}  // namespace

void DrawText(Canvas& canvas, GlyphRenderer& glyphs, const std::string& text, int x, int y,
              std::uint32_t argb) {
    for (unsigned char c : text) {
        Glyph glyph = glyphs.Render(c);
        for (int gy = 0; gy < glyph.height; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx)
                canvas.Blend(x + glyph.left + gx, y - glyph.top + gy, argb,
                             glyph.coverage[static_cast<std::size_t>(gy) * glyph.width + gx]);
        x += glyph.advance;
    }
}

bool LabelGoesWordByWord(const ImageRow& row, GlyphRenderer& glyphs) {
    if (row.label.empty() || row.labelEachWay) return false;
    // A strip's cells are each the picture whole, labelled alike.
    const bool strip = row.columns > 1 && row.fill != Fill::Frame;
    const Canvas canvas(strip ? row.width / row.columns : row.width, row.height);
    int size = 0;
    return SizeOneLine(canvas, glyphs, row, size);
}

Canvas PaintPicture(const ImageRow& row, GlyphRenderer& glyphs) {
    // An animation strip of any fill but a frame: every cell the whole
    // picture with its label, so that each frame shows the thing whole.
    if (row.columns > 1 && row.fill != Fill::Frame) {
        ImageRow cell = row;
        cell.width = row.width / row.columns;
        cell.columns = 1;
        const Canvas one = PaintPicture(cell, glyphs);
        Canvas strip(row.width, row.height);
        for (int c = 0; c < row.columns; ++c)
            for (int y = 0; y < one.height; ++y)
                std::copy_n(one.At(0, y), static_cast<std::size_t>(one.width) * 4, strip.At(c * one.width, y));
        return strip;
    }
    Canvas canvas(row.width, row.height);
    switch (row.fill) {
    case Fill::Flat:
        FillRows(canvas, row.top, row.top);
        break;
    case Fill::Gradient:
        FillRows(canvas, row.top, row.bottom);
        break;
    case Fill::Ellipse:
        FillRows(canvas, row.top, row.bottom);
        CutEllipse(canvas);
        break;
    case Fill::Frame:
        FillRows(canvas, row.top, row.top);
        DrawBorder(canvas, row.bottom, row.columns);
        break;
    case Fill::ArrowUp:
    case Fill::ArrowDown:
    case Fill::ArrowLeft:
    case Fill::ArrowRight: {
        // Drawn pointing up in the size it has when turned, then turned.
        const int turns = ArrowTurns(row.fill);
        Canvas up = turns % 2 ? Canvas(row.height, row.width) : Canvas(row.width, row.height);
        FillRows(up, row.top, row.top);
        CutArrowUp(up, row.bottom);
        canvas = turns ? Turned(up, turns) : up;
        break;
    }
    case Fill::PipeElbow:
    case Fill::PipeStraight:
        PaintPipe(canvas, row.fill == Fill::PipeStraight, row.top, row.bottom);
        break;
    }
    if (row.paint) row.paint(canvas);
    if (!row.label.empty()) (row.labelEachWay ? DrawLabelEachWay : DrawLabel)(canvas, glyphs, row);
    return canvas;
}

}  // namespace Placeholders
