#include "resources/XMLParser.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/StringUtils.h"
#include "resources/PakFileApi.h"

namespace Tesmi {
namespace {

constexpr const char* kSyntaxError = "XML syntax error";
constexpr const char* kNotOpened = "The file could not be opened";
constexpr const char* kEndsInTag = "XML syntax error: the file ends inside a tag";
constexpr const char* kEndsInElement = "XML syntax error: the file ends before its elements are closed";

// A table of the bytes of a set, for the scans over the text.
struct ByteSet {
    bool in[256] = {};
};

constexpr ByteSet MakeSet(const char* bytes) {
    ByteSet set;
    for (; *bytes; ++bytes) set.in[static_cast<unsigned char>(*bytes)] = true;
    return set;
}

// The sets a scan stops at also hold the zero byte, so that the zero byte
// after the text ends a scan without a bound check on every byte.
constexpr ByteSet MakeStopSet(const char* bytes) {
    ByteSet set = MakeSet(bytes);
    set.in[0] = true;
    return set;
}

constexpr ByteSet kWhiteSpace = MakeSet(" \t\r\n");
constexpr ByteSet kTagNameEnd = MakeStopSet("/> \t\r\n");
constexpr ByteSet kAttributeNameEnd = MakeStopSet("= \r\n");
// Around "=" only spaces and line ends are passed over, not tabs.
constexpr ByteSet kAttributeSpace = MakeSet(" \r\n");
constexpr ByteSet kTagClose = MakeStopSet("/>");
constexpr ByteSet kEntityEnd = MakeStopSet(";<");

bool IsWideWhiteSpace(wchar_t ch) {
    return ch == L' ' || ch == L'\n' || ch == L'\t' || ch == L'\r';
}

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

// Eight bytes at a time: a word's bytes are tested together, and the lowest
// flagged byte is exact (a borrow only runs up from a byte that is flagged).
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kWordScan = true;
#else
constexpr bool kWordScan = false;
#endif

std::uint64_t Word(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// High bits of the bytes of `word` equal to `byte`.
std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kOnes * byte);
    return (x - kOnes) & ~x & kHighs;
}

// The first flagged byte; `flags` is not zero.
char* FirstFlagged(char* at, std::uint64_t flags) { return at + (__builtin_ctzll(flags) >> 3); }

// The first `byte` in [at, end), or null. Most of what the reader looks for
// lies a few bytes on (the end of a short value, the "<" after a line's
// indent): words are tested first, memchr takes over for longer runs.
char* FindByte(char* at, char* end, char byte) {
    if (kWordScan) {
        for (int i = 0; i < 4 && end - at >= 8; ++i, at += 8) {
            if (const std::uint64_t flags = BytesEqual(Word(at), static_cast<unsigned char>(byte)))
                return FirstFlagged(at, flags);
        }
    }
    return static_cast<char*>(std::memchr(at, byte, static_cast<size_t>(end - at)));
}

// The first byte from `at` that is a control byte, a space, `a` or `b`: a
// candidate for the end of a name, which the caller checks against its set.
// At most `end`, whose byte is the zero after the text.
char* FindNameEndCandidate(char* at, char* end, char a, char b) {
    if (kWordScan) {
        for (; end - at >= 8; at += 8) {
            const std::uint64_t word = Word(at);
            const std::uint64_t flags = ((word - kOnes * 0x21) & ~word & kHighs) |
                                        BytesEqual(word, static_cast<unsigned char>(a)) |
                                        BytesEqual(word, static_cast<unsigned char>(b));
            if (flags) return FirstFlagged(at, flags);
        }
    }
    while (static_cast<unsigned char>(*at) > 0x20 && *at != a && *at != b) ++at;
    return at;
}

unsigned char Byte(const char* at) { return static_cast<unsigned char>(*at); }

// The first byte of `set` from `at` (which holds `a`, `b`, the space and the
// line ends), passing over zero bytes inside the text and telling whether it
// met one; null when the text ends first.
char* FindNameEnd(char* at, char* end, char a, char b, const ByteSet& set, bool& innerZero) {
    for (;; ++at) {
        at = FindNameEndCandidate(at, end, a, b);
        if (!set.in[Byte(at)]) continue;  // a tab or another control byte
        if (*at != 0) return at;
        if (at >= end) return nullptr;
        innerZero = true;
    }
}

}  // namespace

XMLParser::~XMLParser() {
    if (mFile) p_fclose(mFile);
}

bool XMLParser::OpenFile(const std::string& path, int encoding, bool forceEncoding) {
    if (mFile) p_fclose(mFile);
    mFile = p_fopen(path.c_str(), "rb");
    mOpenElements = 0;
    if (!mFile) {
        mHasError = true;
        mErrorText = kNotOpened;
        mCursor = mEnd = nullptr;
        return false;
    }
    mReader.OpenAndLoadAllFromStart(mFile, encoding);
    if (forceEncoding) mReader.SetEncoding(encoding);
    if (IsUtf16(mReader.GetEncoding())) LoadUtf16AsUtf8();
    mCursor = mEnd = nullptr;
    if (char* data = mReader.GetData()) {
        // The first byte read passes over a byte-order prefix.
        unsigned char first = 0;
        bool error = false;
        if (mReader.ReadByte(first, error)) mReader.Seek(-1, SEEK_CUR);
        mCursor = data + mReader.GetPosition();
        mEnd = data + mReader.GetSize();
    }
    switch (mReader.GetEncoding()) {
        case UTFReader::kEncodingBytes: mPlainCharLimit = 0x100; break;
        case UTFReader::kEncodingUtf8:
        case UTFReader::kEncodingUtf8Bom: mPlainCharLimit = 0x80; break;
        default: mPlainCharLimit = 0; break;
    }
    mFileName = path;
    mHasError = false;
    mErrorText = nullptr;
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

bool XMLParser::Fail(const char* text) {
    if (!mHasError) mErrorText = text;
    return Fail();
}

std::string XMLParser::GetErrorText() const {
    if (!mHasError) return std::string();
    return mErrorText ? mErrorText : kSyntaxError;
}

bool XMLParser::SkipToByte(char byte) {
    char* const found = FindByte(mCursor, mEnd, byte);
    if (!found) {
        mCursor = mEnd;
        return false;
    }
    mCursor = found + 1;
    return true;
}

bool XMLParser::SkipToAnyOf(const bool* set, char& found) {
    // `set` holds the zero byte, which the text ends with: a zero byte
    // inside the text is passed over, the one after it ends the scan.
    const char* at = mCursor;
    for (;;) {
        while (!set[static_cast<unsigned char>(*at)]) ++at;
        if (*at != 0) break;
        if (at >= mEnd) {
            mCursor = mEnd;
            found = 0;
            return false;
        }
        ++at;
    }
    found = *at;
    mCursor = const_cast<char*>(at) + 1;
    return true;
}

void XMLParser::SkipWhileAnyOf(const bool* set, char& found) {
    // `set` lacks the zero byte after the text, which so ends the scan.
    while (set[static_cast<unsigned char>(*mCursor)]) ++mCursor;
    found = mCursor < mEnd ? *mCursor++ : 0;
}

// Consumes up to the end of the first occurrence of text.
bool XMLParser::SkipPast(const char* text) {
    const size_t length = std::strlen(text);
    if (length == 0) return true;
    while (SkipToByte(text[0])) {
        if (static_cast<size_t>(mEnd - mCursor) < length - 1) break;
        if (std::memcmp(mCursor, text + 1, length - 1) == 0) {
            mCursor += length - 1;
            return true;
        }
    }
    mCursor = mEnd;
    return false;
}

bool XMLParser::ReadChar(wchar_t& ch, bool& error) {
    if (mCursor < mEnd && static_cast<unsigned char>(*mCursor) < mPlainCharLimit) {
        ch = static_cast<unsigned char>(*mCursor++);
        error = false;
        return true;
    }
    // Sequences and other encodings are decoded by the text reader.
    char* data = mReader.GetData();
    mReader.Seek(static_cast<int>(mCursor - data), SEEK_SET);
    const bool read = mReader.ReadChar(ch, error);
    mCursor = data + mReader.GetPosition();
    return read;
}

bool XMLParser::NextElement(XMLElement& element) {
    element.Clear();
    if (!mCursor) return false;  // no file was read
    switch (mState) {
        case kTagNext: return ReadTag(element);
        case kSelfClosedEndNext: return ReadTagName(element);
        case kAfterStartTag: return ReadText(element);
        default: return false;
    }
}

bool XMLParser::ReadTag(XMLElement& element) {
    for (;;) {
        if (!SkipToByte('<')) return AtTextEnd();
        if (AtEnd()) return Fail(kEndsInTag);
        const char c = *mCursor++;
        if (c == '?') {
            if (!SkipToByte('>')) return Fail(kEndsInTag);
        } else if (c == '!') {
            if (!SkipDeclaration()) return AtEnd() ? Fail(kEndsInTag) : Fail();
        } else if (c == '/') {
            if (mOpenElements > 0) --mOpenElements;
            return ReadTagName(element);
        } else {
            --mCursor;
            return ReadStartTag(element);
        }
    }
}

bool XMLParser::SkipIfAt(const char* text) {
    const size_t length = std::strlen(text);
    if (static_cast<size_t>(mEnd - mCursor) < length || std::memcmp(mCursor, text, length) != 0) return false;
    mCursor += length;
    return true;
}

// Follows "<!": a comment is passed over up to its "-->", a document type
// declaration whole, its internal subset in brackets included. Anything else
// (a section, a stray declaration) is refused rather than taken as a comment
// that would swallow the elements after it.
bool XMLParser::SkipDeclaration() {
    if (SkipIfAt("--")) return SkipPast("-->");
    if (!SkipIfAt("DOCTYPE")) return false;
    int depth = 0;
    char quote = 0;
    while (mCursor < mEnd) {
        const char c = *mCursor++;
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']' && depth > 0) {
            --depth;
        } else if (c == '<' && depth > 0 && SkipIfAt("!--")) {
            if (!SkipPast("-->")) return false;
        } else if (c == '>' && depth == 0) {
            return true;
        }
    }
    return false;
}

bool XMLParser::AtTextEnd() {
    return mOpenElements > 0 ? Fail(kEndsInElement) : false;
}

bool XMLParser::OpenElement() {
    ++mOpenElements;
    mState = kAfterStartTag;
    return true;
}

void XMLParser::SelfClose(XMLElement& element) {
    mPendingName = element.mName;
    mState = kSelfClosedEndNext;
}

bool XMLParser::ReadStartTag(XMLElement& element) {
    element.mType = XMLElement::TYPE_START;
    element.mName = mCursor;
    bool innerZero = false;
    char* const at = FindNameEnd(mCursor, mEnd, '/', '>', kTagNameEnd, innerZero);
    if (!at) {
        mCursor = mEnd;
        return Fail(kEndsInTag);
    }
    const char delimiter = *at;
    *at = 0;
    mCursor = at + 1;
    if (delimiter == '>') return OpenElement();
    if (delimiter == '/') {
        SelfClose(element);
        return true;
    }
    if (mIgnoreAttributes) {
        if (SkipAttributeText()) {
            SelfClose(element);
            return true;
        }
        // Unless the scan stopped at the tag's ">", the text ended inside it.
        return mCursor[-1] == '>' ? OpenElement() : Fail(kEndsInTag);
    }
    return ReadAttributeList(element);
}

// Reads name="value" pairs up to the tag's ">" or "/". The scans work on a
// local cursor, stored back at each way out. Around "=" only spaces and line
// ends are passed over; a name ends at "=", a space or a line end; a zero
// byte inside the text is passed over in names and values, the one after
// the text ends the tag unfinished.
bool XMLParser::ReadAttributeList(XMLElement& element) {
    char* at = mCursor;
    char* const end = mEnd;
    XMLAttributeList& attributes = element.mAttributes;
    for (;;) {
        while (kWhiteSpace.in[Byte(at)]) ++at;
        char c = at < end ? *at++ : 0;
        if (c == '>') {
            mCursor = at;
            return OpenElement();
        }
        if (c == '/') {
            mCursor = at;
            SelfClose(element);
            return true;
        }
        if (c == 0 && at >= end) {
            mCursor = at;
            return Fail(kEndsInTag);
        }
        char* const name = --at;
        bool innerZero = false;
        at = FindNameEnd(at, end, '=', '=', kAttributeNameEnd, innerZero);
        if (!at) {
            mCursor = end;
            return Fail(kEndsInTag);
        }
        const std::size_t nameLength = static_cast<std::size_t>(at - name);
        c = *at;
        *at++ = 0;
        if (c != '=') {
            while (kAttributeSpace.in[Byte(at)]) ++at;
            c = at < end ? *at++ : 0;
            if (c != '=') {
                mCursor = at;
                return at >= end ? Fail(kEndsInTag) : Fail();
            }
        }
        while (kAttributeSpace.in[Byte(at)]) ++at;
        const char quote = at < end ? *at++ : 0;
        if (quote != '"' && quote != '\'') {
            mCursor = at;
            return at >= end ? Fail(kEndsInTag) : Fail();
        }
        char* const value = at;
        char* const close = FindByte(at, end, quote);
        if (!close) {
            mCursor = end;
            return Fail(kEndsInTag);
        }
        *close = 0;
        at = close + 1;
        // A zero byte inside the name ends it as a string sooner.
        if (innerZero)
            attributes.emplace(name, value);
        else
            attributes.EmplaceSized(name, nameLength, value);
    }
}

// Passes over a start tag's attributes unread, up to its ">"; true when a
// "/>" closes the tag itself (its ">" is left for the end element).
bool XMLParser::SkipAttributeText() {
    char c = 0;
    while (SkipToAnyOf(kTagClose.in, c)) {
        if (c == '>' || AtEnd()) return false;
        if (*mCursor == '>') return true;
    }
    return false;
}

bool XMLParser::ReadTagName(XMLElement& element) {
    char* const name = mCursor;
    if (!SkipToByte('>')) return Fail(kEndsInTag);
    TerminateBeforeCursor();
    element.mType = XMLElement::TYPE_END;
    element.mName = name;
    if (name[0] == '\0' && mPendingName) element.mName = mPendingName;
    mState = kTagNext;
    return true;
}

bool XMLParser::ReadText(XMLElement& element) {
    mState = kTagNext;
    wchar_t ch = 0;
    bool error = false;
    // Leading white space is dropped; malformed sequences are passed over.
    // White space bytes are characters of their own wherever any byte is.
    if (mPlainCharLimit != 0) {
        while (kWhiteSpace.in[Byte(mCursor)]) ++mCursor;
    }
    for (;;) {
        if (!ReadChar(ch, error)) {
            if (error) continue;
            return AtTextEnd();
        }
        if (ch == 0 || !IsWideWhiteSpace(ch)) break;
    }
    if (ch == L'<') {
        --mCursor;
        return ReadTag(element);
    }
    element.mType = XMLElement::TYPE_TEXT;
    std::wstring& value = element.mValue;
    for (;;) {
        if (ch == L'<') {
            --mCursor;
            return true;
        }
        if (ch == L'&') {
            char* const name = mCursor;
            char end = 0;
            if (!SkipToAnyOf(kEntityEnd.in, end)) return true;
            if (end == '<') {  // no ";": the rest of the text is dropped
                --mCursor;
                return true;
            }
            TerminateBeforeCursor();
            wchar_t decoded = 0;
            if (DecodeEntity(name, decoded)) value += decoded;
        } else {
            value += ch;
        }
        // A run of characters that are their own bytes goes in at once.
        const auto* run = reinterpret_cast<const unsigned char*>(mCursor);
        const auto* stop = run;
        const auto* end = reinterpret_cast<const unsigned char*>(mEnd);
        while (stop < end && *stop < mPlainCharLimit && *stop != '<' && *stop != '&') ++stop;
        value.append(run, stop);
        mCursor += stop - run;
        while (!ReadChar(ch, error)) {
            if (!error) return true;  // the end of the text ends the value
        }
    }
}

bool XMLParser::SkipEndTag() {
    // The end of a self-closed tag, the usual case, is read as ReadTagName
    // reads it, with no element to fill.
    if (mCursor && mState == kSelfClosedEndNext) {
        if (!SkipToByte('>')) return Fail(kEndsInTag);
        TerminateBeforeCursor();
        mState = kTagNext;
        return true;
    }
    XMLElement element;
    return NextElement(element) && element.GetType() == XMLElement::TYPE_END;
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
    if (!data || !mCursor) return 1;
    return 1 + static_cast<int>(std::count(static_cast<const char*>(data), static_cast<const char*>(mCursor), '\n'));
}

}  // namespace Tesmi
