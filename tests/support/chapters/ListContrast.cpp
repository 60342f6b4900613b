/*
 * Measures a list's legibility from a histogram of the colours in the rectangle its lines cover.
 * That rectangle comes from the list's layout and font in game coordinates, is mapped to window
 * pixels and then clipped to the frame. Colours are compared through their relative luminances, so
 * hue alone adds no contrast.
 */
#include "support/chapters/ListContrast.h"

#include "game/HiddenObjectsList.h"
#include "graphics/Font.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace TestSupport {
namespace {

// Only the low eight bits count, so callers shift a channel down without masking: 0xFF8000 >> 8 is
// 0xFF80 and is read as 0x80.
double ChannelLuminance(std::uint32_t value) {
    const double v = static_cast<double>(value & 0xFF) / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(std::uint32_t rgb) {
    return 0.2126 * ChannelLuminance(rgb >> 16) + 0.7152 * ChannelLuminance(rgb >> 8) + 0.0722 * ChannelLuminance(rgb);
}

// The lighter colour always goes on top, so the arguments' order is free: white and black give
// 1.05 / 0.05 = 21, equal colours 1.
double Contrast(std::uint32_t a, std::uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

ListReading ReadListLines(GameHarness& g, const Tesmi::HiddenObjectsList& list) {
    ListReading reading;
    const Tesmi::Font* font = Tesmi::HiddenObjectsList::GetFont();
    if (!font || list.GetEntries().empty()) {
        reading.where = "a list without a font or lines";
        return reading;
    }
    // The tallest column's lines: 12 entries at 5 per column give 5, while 3 entries give 3, which
    // keeps empty bar out of the rectangle.
    const int rows = std::min(std::max(list.GetRowsPerColumn(), 1), static_cast<int>(list.GetEntries().size()));
    const int columns = list.GetColumnCount();
    float left = list.GetPosition().x + list.GetOrigin().x, top = list.GetPosition().y + list.GetOrigin().y;
    float right = left + static_cast<float>(list.GetTotalWidth() + (columns - 1) * list.GetColumnSpacing());
    float bottom = top + font->GetHeight() * static_cast<float>(rows);
    g.GameToWindow(left, top);
    g.GameToWindow(right, bottom);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> frame = g.ReadFrame(width, height);
    // Clipping keeps the pixel index below inside the frame when the list reaches over its edge.
    const int x0 = std::max(0, static_cast<int>(left)), x1 = std::min(width, static_cast<int>(right));
    const int y0 = std::max(0, static_cast<int>(top)), y1 = std::min(height, static_cast<int>(bottom));
    reading.where = "the lines " + std::to_string(x0) + "," + std::to_string(y0) + " to " + std::to_string(x1) + "," +
                    std::to_string(y1);
    std::map<std::uint32_t, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++counts[frame[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF];
    // A rectangle wholly outside the frame leaves the contrast at 0; one with pixels reads at
    // least 1, the ground against itself.
    if (counts.empty()) return reading;
    const std::uint32_t ground =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    for (const auto& [colour, count] : counts) {
        const double contrast = Contrast(colour, ground);
        reading.contrast = std::max(reading.contrast, contrast);
        if (contrast >= 3) reading.inkPixels += count;
    }
    return reading;
}

}  // namespace TestSupport
