#include "graphics/Font.h"

#include <algorithm>
#include <cwctype>

#include "core/PathUtils.h"
#include "core/UTFReader.h"
#include "graphics/FontFileParser.h"
#include "graphics/Image.h"
#include "resources/PakFileApi.h"
#include "resources/ResourceManager.h"

namespace Tesmi {

namespace {

// The whole file as characters; false when it cannot be opened.
bool ReadFontText(const std::string& path, std::wstring& text) {
    PFILE* file = p_fopen(path.c_str(), "rb");
    if (!file) return false;
    UTFReader reader(file, UTFReader::kEncodingUtf8);
    reader.LoadAll();
    p_fclose(file);
    text.clear();
    wchar_t ch;
    bool error = false;
    while (reader.ReadChar(ch, error)) text += ch;
    return true;
}

}  // namespace

bool SimpleFont::Load(const std::string& path) {
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = mPointSize = 0;
    std::wstring text;
    if (!ReadFontText(path, text)) return false;
    mFilePath = path;

    mGlyphs.clear();
    FontFileContents contents;
    const bool parsed = ParseFontFile(text, contents);
    if (parsed) {
        for (const auto& glyph : contents.glyphs) {
            mGlyphs.emplace(wchar_t(glyph->mChar), glyph);  // the first glyph of a character stays
            mHeight = std::max(mHeight, glyph->mOffsetY + glyph->mHeight);
        }
        mImageName = contents.imageName;
        mAscent = contents.ascent;
        mAscentPadding = contents.ascentPadding;
        mLineSpacingOffset = contents.lineSpacingOffset;
        mPointSize = contents.pointSize;
    }

    const std::string imagePath = ResolvePath("_" + mImageName, GetFolderPart(path, false));
    mImage = gResourceManager ? gResourceManager->GetImageShared(imagePath, ResourceManager::kNoAlphaFile) : nullptr;
    return parsed && mImage;
}

const FontGlyph* SimpleFont::FindGlyph(wchar_t ch) const {
    if (mUpperCase) ch = wchar_t(std::towupper(wint_t(ch)));
    auto it = mGlyphs.find(ch);
    return it == mGlyphs.end() ? nullptr : it->second.get();
}

float SimpleFont::CharWidthAfter(wchar_t ch, wchar_t) const {
    const FontGlyph* glyph = FindGlyph(ch);
    return glyph ? glyph->mAdvance * mScaleX : 0.0f;
}

float SimpleFont::StringWidth(const std::wstring& text) const {
    float width = 0.0f;
    wchar_t previous = 0;
    for (wchar_t ch : text) {
        width += CharWidthAfter(ch, previous);
        previous = ch;
    }
    return width;
}

float SimpleFont::GetOffsetX(wchar_t ch) const {
    const FontGlyph* glyph = FindGlyph(ch);
    return glyph ? glyph->mOffsetX * mScaleX : 0.0f;
}

float SimpleFont::GetOffsetY(wchar_t ch) const {
    const FontGlyph* glyph = FindGlyph(ch);
    return glyph ? glyph->mOffsetY * mScaleY : 0.0f;
}

}  // namespace Tesmi
