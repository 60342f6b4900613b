#pragma once
// Turns what a recording context recorded into short readable lines, so a
// test can compare a widget's drawing with a list of expected primitives:
//   "fill x,y wxh #aarrggbb", "rect x,y wxh #aarrggbb", "line x1,y1 x2,y2 #aarrggbb",
//   "image wxh x,y [part sx,sy swxsh]" (the image's own size), "image wxh at x,y #aarrggbb"
//   (drawn through a matrix: its translation and the image colour), "text 'abc' x,y #aarrggbb"
// each followed by " clip x,y wxh" when the clip is not the whole screen.
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"

namespace Tesmi {

inline std::string DrawLogNumber(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

inline std::string DrawLogPair(float a, float b, const char* separator) {
    return DrawLogNumber(a) + separator + DrawLogNumber(b);
}

inline std::string DrawLogColour(std::uint32_t colour) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " #%08x", static_cast<unsigned>(colour));
    return buffer;
}

inline std::string DescribeCommand(const GuiCommand& c) {
    std::string line;
    switch (c.mKind) {
    case GuiCommand::kFill: {
        const float x = c.mMatrix.m[2][0] - c.mX2 / 2, y = c.mMatrix.m[2][1] - c.mY2 / 2;
        line = "fill " + DrawLogPair(x, y, ",") + " " + DrawLogPair(c.mX2, c.mY2, "x") +
               DrawLogColour(c.mColor);
        break;
    }
    case GuiCommand::kOutline:
        line = "rect " + DrawLogPair(c.mX, c.mY, ",") + " " + DrawLogPair(c.mX2, c.mY2, "x") +
               DrawLogColour(c.mColor);
        break;
    case GuiCommand::kLine:
        line = "line " + DrawLogPair(c.mX, c.mY, ",") + " " + DrawLogPair(c.mX2, c.mY2, ",") +
               DrawLogColour(c.mColor);
        break;
    case GuiCommand::kImage: {
        line = "image ";
        if (c.mImage != nullptr)
            line += std::to_string(c.mImage->GetWidth()) + "x" + std::to_string(c.mImage->GetHeight()) + " ";
        line += DrawLogPair(c.mX, c.mY, ",");
        const TRect<float>& s = c.mParams.mSource;
        if (s.mWidth > 0)
            line += " part " + DrawLogPair(s.mX, s.mY, ",") + " " + DrawLogPair(s.mWidth, s.mHeight, "x");
        break;
    }
    case GuiCommand::kImageMatrix:
        line = "image ";
        if (c.mImage != nullptr)
            line += std::to_string(c.mImage->GetWidth()) + "x" + std::to_string(c.mImage->GetHeight()) + " ";
        line += "at " + DrawLogPair(c.mMatrix.m[2][0], c.mMatrix.m[2][1], ",") + DrawLogColour(c.mParams.mColor);
        break;
    case GuiCommand::kString:
        line = "text '" + std::string(c.mText.begin(), c.mText.end()) + "' " +
               DrawLogPair(c.mX, c.mY, ",") + DrawLogColour(c.mState.mColor.ToIntMasked());
        break;
    default:
        line = "other " + std::to_string(c.mKind);
        break;
    }
    const TRect<float>& clip = c.mState.mClipRect;
    if (clip.mX != 0 || clip.mY != 0 || clip.mWidth != 1024 || clip.mHeight != 768)
        line += " clip " + DrawLogPair(clip.mX, clip.mY, ",") + " " +
                DrawLogPair(clip.mWidth, clip.mHeight, "x");
    return line;
}

inline std::vector<std::string> DescribeDrawing(const GuiGraphics& g) {
    std::vector<std::string> lines;
    for (const GuiCommand& c : g.GetCommands()) lines.push_back(DescribeCommand(c));
    return lines;
}

}  // namespace Tesmi
