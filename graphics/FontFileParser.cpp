/*
 * Turns font-definition text into glyph records and layer settings with a single cursor that moves
 * forward through the text. Parse takes one line at a time and hands the cursor to the routine for
 * that directive, which leaves it behind the data it read. The character list creates the glyphs,
 * and the width, rectangle and offset lists fill them in by index, so it has to come before them.
 * The layer section comes last and ends the parse.
 */
#include "graphics/FontFileParser.h"

#include "core/StringUtils.h"

namespace Tesmi {

namespace {

// Compared with the whole line, so the run of spaces must match exactly.
const std::wstring kLayerLine = L"CreateLayer               Main;";

class FontFileReader {
public:
    FontFileReader(const std::wstring& text, FontFileContents& out) : mText(text), mOut(out) {}

    bool Parse() {
        while (mPos < mText.size()) {
            const std::size_t end = mText.find_first_of(L"\r\n", mPos);
            if (end == std::wstring::npos) return true;  // a last line without ending is not read
            const std::wstring line = mText.substr(mPos, end - mPos);
            // Only one line-ending character is passed, so a CR LF pair yields an extra empty
            // line, which the next check skips.
            mPos = end + 1;
            if (line.empty()) continue;
            if (line == kLayerLine) return ParseLayer();
            if (!ParseDirective(line)) return false;
        }
        return true;
    }

private:
    bool ParseDirective(const std::wstring& line) {
        if (line == L"Define CharList") return ParseCharList();
        if (line == L"Define WidthList") return ParseWidthList();
        if (line == L"Define RectList") return ParseTupleList(4);
        if (line == L"Define OffsetList") return ParseTupleList(2);
        // Kerning data is passed over, not stored. The pairs end only at a semicolon directly
        // followed by a line feed, so a semicolon listed as a character does not stop the skip
        // early.
        if (line == L"Define KerningPairs") return SkipPast(L";\n");
        if (line == L"Define KerningValues") return SkipPast(L";");
        return false;
    }

    // Leaves the cursor just behind the marker, or where it was when the marker is not found.
    bool SkipPast(const std::wstring& marker) {
        const std::size_t at = mText.find(marker, mPos);
        if (at == std::wstring::npos) return false;
        mPos = at + marker.size();
        return true;
    }

    // Moves to the next of the characters; false when none follows.
    bool SkipTo(const wchar_t* chars) {
        const std::size_t at = mText.find_first_of(chars, mPos);
        if (at == std::wstring::npos) return false;
        mPos = at;
        return true;
    }

    void SkipRestOfLine() {
        // Stops on the line ending, not behind it; Parse then sees an empty line and moves on.
        const std::size_t at = mText.find_first_of(L"\r\n", mPos);
        mPos = at == std::wstring::npos ? mText.size() : at;
    }

    bool ParseCharList() {
        if (!SkipTo(L"(")) return false;
        ++mPos;
        for (;;) {
            // A quote opens a character and a parenthesis closes the list, so an empty list is
            // accepted.
            if (!SkipTo(L"'\")")) return false;
            if (mText[mPos] == L')') {
                SkipRestOfLine();
                return true;
            }
            if (mPos + 1 >= mText.size()) return false;
            auto glyph = std::make_shared<FontGlyph>();
            // The character after the quote is taken whatever it is, and the search for the
            // closing quote starts behind it. That lets ('A',')') give two glyphs, the second
            // being the parenthesis itself. The mask keeps the low 16 bits.
            glyph->mChar = mText[mPos + 1] & 0xFFFF;
            mOut.glyphs.push_back(glyph);
            const std::size_t close = mText.find_first_of(L"'\")", mPos + 2);
            // Meeting the parenthesis first means the quote was never closed.
            if (close == std::wstring::npos || mText[close] == L')') return false;
            mPos = close + 1;
        }
    }

    // Reads the number up to the next "," or ")"; the delimiter is left in
    // `delimiter` and passed over.
    bool ReadNumber(int& value, wchar_t& delimiter) {
        const std::size_t end = mText.find_first_of(L",)", mPos);
        if (end == std::wstring::npos) return false;
        const std::string number = WStringToString(mText.substr(mPos, end - mPos));
        delimiter = mText[end];
        mPos = end + 1;
        return ParseInt(number.c_str(), value, 0);
    }

    FontGlyph* GlyphAt(std::size_t index) {
        return index < mOut.glyphs.size() ? mOut.glyphs[index].get() : nullptr;
    }

    bool ParseWidthList() {
        if (!SkipTo(L"(")) return false;
        ++mPos;
        for (std::size_t index = 0;; ++index) {
            int width;
            wchar_t delimiter;
            if (!ReadNumber(width, delimiter)) return false;
            // Widths beyond the character list are still read, to keep the cursor in step, but
            // dropped. For example, (5,7) gives advance 5 to glyph 0 and 7 to glyph 1.
            if (FontGlyph* glyph = GlyphAt(index)) glyph->mAdvance = width;
            if (delimiter == L')') {
                SkipRestOfLine();
                return true;
            }
        }
    }

    static void StoreTuple(FontGlyph& glyph, const int* values, int count) {
        if (count == 4) {
            glyph.mX = values[0], glyph.mY = values[1], glyph.mWidth = values[2], glyph.mHeight = values[3];
        } else {
            glyph.mOffsetX = values[0], glyph.mOffsetY = values[1];
        }
    }

    bool ParseTupleList(int count) {
        // Past the list's own parenthesis; each tuple then opens with its own.
        if (!SkipTo(L"(")) return false;
        ++mPos;
        int values[4] = {0, 0, 0, 0};  // missing values repeat the previous tuple's
        for (std::size_t index = 0;; ++index) {
            if (!SkipTo(L"(")) return false;
            ++mPos;
            wchar_t delimiter = L',';
            // A tuple may close early: after (1,2,3,4), a tuple (5,6) stores 5, 6, 3, 4.
            for (int i = 0; i < count && delimiter == L','; ++i)
                if (!ReadNumber(values[i], delimiter)) return false;
            if (FontGlyph* glyph = GlyphAt(index)) StoreTuple(*glyph, values, count);
            // Behind a tuple, a comma announces another one and a parenthesis ends the whole list.
            if (!SkipTo(L",)")) return false;
            if (mText[mPos++] == L')') {
                SkipRestOfLine();
                return true;
            }
        }
    }

    bool ReadLayerSetting(const wchar_t* keyword, int& value) {
        // The search only goes forward, so settings must appear in the order ParseLayer asks for
        // them. Ascent has to precede its padding also because its keyword is the beginning of the
        // padding's keyword.
        if (!SkipPast(keyword) || !SkipPast(L"Main")) return false;
        const std::size_t end = mText.find(L';', mPos);
        if (end == std::wstring::npos) return false;
        const std::string number = WStringToString(mText.substr(mPos, end - mPos));
        mPos = end + 1;
        return ParseInt(number.c_str(), value, 0);
    }

    bool ParseLayer() {
        // The first quoted text behind the layer line is the image name.
        if (!SkipPast(L"'")) return false;
        const std::size_t close = mText.find(L'\'', mPos);
        if (close == std::wstring::npos) return false;
        mOut.imageName = WStringToString(mText.substr(mPos, close - mPos));
        mPos = close + 1;
        if (!ReadLayerSetting(L"LayerSetAscent", mOut.ascent) ||
            !ReadLayerSetting(L"LayerSetAscentPadding", mOut.ascentPadding) ||
            !ReadLayerSetting(L"LineSpacingOffset", mOut.lineSpacingOffset) ||
            !ReadLayerSetting(L"LayerSetPointSize", mOut.pointSize))
            return false;
        mPos = mText.size();
        return true;
    }

    // Both are references, so the text and the output must outlive the reader.
    const std::wstring& mText;
    FontFileContents& mOut;
    std::size_t mPos = 0;
};

}  // namespace

bool ParseFontFile(const std::wstring& text, FontFileContents& out) {
    // Starting empty keeps list indexes tied to this text's glyphs. After a failure the output may
    // hold whatever was read up to that point.
    out = FontFileContents();
    return FontFileReader(text, out).Parse();
}

}  // namespace Tesmi
