#pragma once
// Reads the text of a font-definition file: directive lines, each followed
// by its data. Lists refer to glyphs by position in the character list;
// values beyond that list are ignored.
#include <memory>
#include <string>
#include <vector>

#include "graphics/Font.h"

namespace Tesmi {

struct FontFileContents {
    std::vector<std::shared_ptr<FontGlyph>> glyphs;  // in file order
    std::string imageName;
    int ascent = 0;
    int ascentPadding = 0;
    int lineSpacingOffset = 0;
    int pointSize = 0;
};

// False when a line is not one of the directive lines or a list or setting
// is malformed.
bool ParseFontFile(const std::wstring& text, FontFileContents& out);

}  // namespace Tesmi
