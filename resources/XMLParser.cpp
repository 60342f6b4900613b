#include "resources/XMLParser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "core/StringUtils.h"
#include "resources/PakFileApi.h"

namespace Tesmi {
namespace {

constexpr const char* kWhiteSpace = " \t\r\n";
constexpr const wchar_t* kWideWhiteSpace = L" \n\t\r";

bool IsUtf16(int encoding) {
    return encoding == UTFReader::kEncodingUtf16Le || encoding == UTFReader::kEncodingUtf16 ||
           encoding == UTFReader::kEncodingUtf16Be;
}

void AppendUtf8(std::string& out, unsigned unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;  // unpaired halves stay unread
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

// The character an entity reference stands for; false for unknown names.
bool DecodeEntity(const char* name, wchar_t& out) {
    static const struct { const char* name; wchar_t ch; } kNamed[] = {
        {"quot", L'"'}, {"apos", L'\''}, {"amp", L'&'}, {"lt", L'<'},
        {"gt", L'>'},   {"nbsp", L' '},  {"cr", L'\n'},
    };
    for (const auto& e : kNamed) {
        if (std::strcmp(name, e.name) == 0) {
            out = e.ch;
            return true;
        }
    }
    int value = 0;
    if (name[0] != '#' || !ParseInt(name + 1, value, 0)) return false;
    out = static_cast<wchar_t>(value & 0xFFFF);  // text units stay 16-bit
    return true;
}

}  // namespace

XMLParser::~XMLParser() {
    if (mFile) p_fclose(mFile);
}

bool XMLParser::OpenFile(const std::string& path, int encoding, bool forceEncoding) {
    if (mFile) p_fclose(mFile);
    mFile = p_fopen(path.c_str(), "rb");
    if (!mFile) {
        mHasError = true;
        return false;
    }
    mReader.Open(mFile, encoding);
    if (forceEncoding) mReader.SetEncoding(encoding);
    mReader.LoadAll();
    if (IsUtf16(mReader.GetEncoding())) LoadUtf16AsUtf8();
    mFileName = path;
    mHasError = false;
    mPendingName = nullptr;
    mState = kTagNext;
    return true;
}

// The parser finds tags by single bytes, so UTF-16 text is re-encoded as
// UTF-8 and read as such.
void XMLParser::LoadUtf16AsUtf8() {
    std::string utf8;
    utf8.reserve(static_cast<size_t>(mReader.GetSize()));
    wchar_t ch = 0;
    bool error = false;
    while (mReader.ReadChar(ch, error)) AppendUtf8(utf8, static_cast<unsigned>(ch) & 0xFFFF);
    mReader.Close();
    if (utf8.empty()) utf8 = " ";  // a memory stream needs at least one byte
    PFILE memory{nullptr, 0, fmemopen(utf8.data(), utf8.size(), "rb")};
    if (!memory.file) return;
    mReader.Open(&memory, UTFReader::kEncodingUtf8);
    mReader.SetEncoding(UTFReader::kEncodingUtf8);
    mReader.LoadAll();
    std::fclose(memory.file);
}

bool XMLParser::Fail() {
    mHasError = true;
    return false;
}

bool XMLParser::NextElement(XMLElement& element) {
    element.Clear();
    if (!mReader.GetData()) return false;  // no file was read
    switch (mState) {
        case kTagNext: return ReadTag(element);
        case kSelfClosedEndNext: return ReadTagName(element);
        case kAfterStartTag: return ReadText(element);
        default: return false;
    }
}

bool XMLParser::ReadTag(XMLElement& element) {
    for (;;) {
        unsigned char c = 0;
        bool error = false;
        if (!mReader.SkipToByte('<') || !mReader.ReadByte(c, error)) return false;
        if (c == '?') {
            if (!mReader.SkipToByte('>')) return false;
        } else if (c == '!') {
            if (!SkipDeclaration()) return Fail();
        } else if (c == '/') {
            return ReadTagName(element);
        } else {
            mReader.Seek(-1, SEEK_CUR);
            return ReadStartTag(element);
        }
    }
}

bool XMLParser::SkipIfAt(const char* text) {
    const size_t length = std::strlen(text);
    const int position = mReader.GetPosition();
    if (static_cast<size_t>(mReader.GetSize() - position) < length ||
        std::memcmp(Text(position), text, length) != 0)
        return false;
    mReader.Seek(static_cast<int>(length), SEEK_CUR);
    return true;
}

// Follows "<!": a comment is passed over up to its "-->", a document type
// declaration whole, its internal subset in brackets included. Anything else
// (a section, a stray declaration) is refused rather than taken as a comment
// that would swallow the elements after it.
bool XMLParser::SkipDeclaration() {
    if (SkipIfAt("--")) return mReader.SkipPast("-->");
    if (!SkipIfAt("DOCTYPE")) return false;
    int depth = 0;
    unsigned char quote = 0;
    unsigned char c = 0;
    bool error = false;
    while (mReader.ReadByte(c, error)) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && depth > 0) {
            --depth;
        } else if (c == '<' && depth > 0 && SkipIfAt("!--")) {
            if (!mReader.SkipPast("-->")) return false;
        } else if (c == '>' && depth == 0) {
            return true;
        }
    }
    return false;
}

void XMLParser::SelfClose(XMLElement& element) {
    mPendingName = element.mName;
    mState = kSelfClosedEndNext;
}

bool XMLParser::ReadStartTag(XMLElement& element) {
    element.mType = XMLElement::TYPE_START;
    element.mName = Text(mReader.GetPosition());
    unsigned char delimiter = 0;
    if (!mReader.SkipToAnyOf("/> \t\r\n", delimiter)) return false;  // the text ends in the tag
    TerminateBeforePosition();
    if (delimiter == '>') {
        mState = kAfterStartTag;
        return true;
    }
    if (delimiter == '/') {
        SelfClose(element);
        return true;
    }
    if (mIgnoreAttributes) {
        if (SkipAttributeText()) SelfClose(element);
        else mState = kAfterStartTag;
        return true;
    }
    return ReadAttributeList(element);
}

bool XMLParser::ReadAttributeList(XMLElement& element) {
    for (;;) {
        unsigned char c = 0;
        mReader.SkipWhileAnyOf(kWhiteSpace, c);
        if (c == '>') {
            mState = kAfterStartTag;
            return true;
        }
        if (c == '/') {
            SelfClose(element);
            return true;
        }
        if (c == 0 && AtEnd()) return false;  // the text ends in the tag
        mReader.Seek(-1, SEEK_CUR);
        const Result result = ReadAttribute(element);
        if (result == Result::kError) return Fail();
        if (result == Result::kEnd) return false;
    }
}

// Passes over a start tag's attributes unread, up to its ">"; true when a
// "/>" closes the tag itself (its ">" is left for the end element).
bool XMLParser::SkipAttributeText() {
    unsigned char c = 0;
    while (mReader.SkipToAnyOf("/>", c)) {
        if (c == '>') return false;
        bool error = false;
        unsigned char next = 0;
        if (!mReader.ReadByte(next, error)) return false;
        mReader.Seek(-1, SEEK_CUR);
        if (next == '>') return true;
    }
    return false;
}

XMLParser::Result XMLParser::ReadAttribute(XMLElement& element) {
    const int nameStart = mReader.GetPosition();
    unsigned char c = 0;
    if (!mReader.SkipToAnyOf("= \r\n", c)) return Result::kEnd;
    TerminateBeforePosition();
    if (c != '=') {
        mReader.SkipWhileAnyOf(" \r\n", c);
        if (c != '=') return AtEnd() ? Result::kEnd : Result::kError;
    }
    unsigned char quote = 0;
    mReader.SkipWhileAnyOf(" \r\n", quote);
    if (quote != '"' && quote != '\'') return AtEnd() ? Result::kEnd : Result::kError;
    const int valueStart = mReader.GetPosition();
    if (!mReader.SkipToByte(quote)) return Result::kEnd;
    TerminateBeforePosition();
    if (!mIgnoreAttributes) element.mAttributes.emplace(Text(nameStart), Text(valueStart));
    return Result::kOk;
}

bool XMLParser::ReadTagName(XMLElement& element) {
    const int nameStart = mReader.GetPosition();
    if (!mReader.SkipToByte('>')) return Fail();
    TerminateBeforePosition();
    element.mType = XMLElement::TYPE_END;
    element.mName = Text(nameStart);
    if (element.mName[0] == '\0' && mPendingName) element.mName = mPendingName;
    mState = kTagNext;
    return true;
}

bool XMLParser::ReadText(XMLElement& element) {
    mState = kTagNext;
    wchar_t ch = 0;
    bool error = false;
    // Leading white space is dropped; malformed sequences are passed over.
    for (;;) {
        if (!mReader.ReadChar(ch, error)) {
            if (error) continue;
            return false;
        }
        if (ch == 0 || !std::wcschr(kWideWhiteSpace, ch)) break;
    }
    if (ch == L'<') {
        mReader.Seek(-1, SEEK_CUR);
        return ReadTag(element);
    }
    element.mType = XMLElement::TYPE_TEXT;
    std::wstring& value = element.mValue;
    for (;;) {
        if (ch == L'<') {
            mReader.Seek(-1, SEEK_CUR);
            return true;
        }
        if (ch == L'&') {
            const int nameStart = mReader.GetPosition();
            unsigned char end = 0;
            if (!mReader.SkipToAnyOf(";<", end)) return true;
            if (end == '<') {  // no ";": the rest of the text is dropped
                mReader.Seek(-1, SEEK_CUR);
                return true;
            }
            TerminateBeforePosition();
            wchar_t decoded = 0;
            if (DecodeEntity(Text(nameStart), decoded)) value += decoded;
        } else {
            value += ch;
        }
        while (!mReader.ReadChar(ch, error)) {
            if (!error) return true;  // the end of the text ends the value
        }
    }
}

bool XMLParser::SkipToEndOf(const char* name) {
    XMLElement element(false);
    while (NextElement(element)) {
        if (element.GetType() == XMLElement::TYPE_END && element.IsNamed(name)) return true;
    }
    return false;
}

int XMLParser::GetCurrentLineNum() const {
    const char* data = mReader.GetData();
    if (!data) return 1;
    const int end = std::min(mReader.GetPosition(), mReader.GetSize());
    int line = 1;
    for (int i = 0; i < end; ++i) line += data[i] == '\n';
    return line;
}

}  // namespace Tesmi
