/*
 * Formats, parses, splits and converts text, and answers size and animation questions about
 * images. The formatting functions write into a buffer first and return a std::string copy. The
 * parsers return whether the text was accepted and report the value through a reference; ParseInt
 * tries ParseHex before decimal. Many of the comparisons and conversions are thin calls into the
 * Platform runtime functions, so their exact results are decided there.
 */
#include "core/StringUtils.h"

#include "graphics/Image.h"
#include "platform/CRuntime.h"
#include "resources/AnimDesc.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Tesmi {

namespace {

constexpr int kFormatBufferCount = 4;
constexpr int kFormatBufferSize = kStrFormatMaxLength + 1;
// Results up to this length are formatted on the stack.
constexpr int kShortFormatLength = 160;

char gFormatBuffers[kFormatBufferCount][kFormatBufferSize];
std::atomic<unsigned int> gFormatBufferIndex{0};

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of a formatted text that may have been cut without terminator.
int StoredLength(int reported, int capacity) {
    return (reported < 0 || reported > capacity) ? capacity : reported;
}

}  // namespace

std::string StrFormat(const char* format, ...) {
    // Calls take the buffers in turn, and the atomic add gives neighbouring calls on different
    // threads different ones. The counter may overflow without upsetting the rotation, since its
    // range is a multiple of four.
    unsigned int index = (gFormatBufferIndex.fetch_add(1, std::memory_order_relaxed) + 1) % kFormatBufferCount;
    char* buffer = gFormatBuffers[index];
    va_list args;
    va_start(args, format);
    int length = VSNPrintf(buffer, kFormatBufferSize, format, args);
    va_end(args);
    // A result that filled the buffer has no terminator: keep the first
    // kStrFormatMaxLength characters.
    return std::string(buffer, static_cast<std::size_t>(StoredLength(length, kStrFormatMaxLength)));
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = VFormatString(format, args);
    va_end(args);
    return text;
}

std::string VFormatString(const char* format, va_list args) {
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    char shortText[kShortFormatLength + 1];
    // The return value is the length of the whole text even when the buffer cut it, which tells
    // whether the stack buffer was enough: 160 characters fit, 161 do not.
    int length = std::vsnprintf(shortText, sizeof shortText, format, args);
    if (length < 0) length = 0;
    std::string text;
    if (length <= kShortFormatLength) {
        text.assign(shortText, static_cast<std::size_t>(length));
    } else {
        std::size_t kept = static_cast<std::size_t>(std::min(length, kFormatStringMaxLength));
        text.resize(static_cast<std::size_t>(length));
        // Writes the full text and its terminator, which lands on the string's own final null; the
        // cut to the maximum length comes afterwards.
        std::vsnprintf(&text[0], text.size() + 1, format, again);
        text.resize(kept);
    }
    va_end(again);
    return text;
}

int VSNPrintf(char* buffer, int count, const char* format, va_list args) {
    return Platform::CrtVsnprintf(buffer, count < 0 ? 0 : static_cast<std::size_t>(count), format, args);
}

// Accepts only a lower-case "0x" prefix and leaves out untouched on failure. Reading stops at the
// first character that is no hex digit, so "0x1Fz" gives 31 and a bare "0x" gives 0, both with
// true.
bool ParseHex(const char* text, int& out) {
    if (!text || text[0] != '0' || text[1] != 'x') return false;
    // Unsigned arithmetic so that eight digits wrap to the int's bit pattern
    // (0xFFFFFFFF gives -1, as colours expect).
    unsigned int value = 0;
    // The terminator is no hex digit either, so it ends the loop.
    for (const char* p = text + 2; HexDigitValue(*p) >= 0; ++p) {
        value = value * 16u + static_cast<unsigned int>(HexDigitValue(*p));
    }
    out = static_cast<int>(value);
    return true;
}

bool ParseBool(const char* text, bool& out, bool defaultValue) {
    if (!text) {
        out = defaultValue;
        return false;
    }
    if (StrICmp(text, "true") == 0 || std::strcmp(text, "1") == 0) {
        out = true;
        return true;
    }
    if (StrICmp(text, "false") == 0 || std::strcmp(text, "0") == 0) {
        out = false;
        return true;
    }
    // Text that matches none of the four words, the empty text included, gets the default and
    // false.
    out = defaultValue;
    return false;
}

bool ParseInt(const char* text, int& out, int defaultValue) {
    // Leading white space is allowed before a hexadecimal number as before a
    // decimal one (font files write " 0x5" in their lists).
    const char* start = text;
    while (start && std::isspace(static_cast<unsigned char>(*start))) ++start;
    if (ParseHex(start, out)) return true;
    // A null text is treated as out of range, so it yields the default and false.
    bool outOfRange = !text;
    int value = text ? Platform::CrtAtoi(text, outOfRange) : 0;
    out = outOfRange ? defaultValue : value;
    return !outOfRange;
}

bool ParseFloat(const char* text, float& out, float defaultValue) {
    if (!text) {
        out = defaultValue;
        return false;
    }
    // atof reports no range error; a value beyond the float range becomes
    // infinity (converted explicitly, as the cast itself would be undefined).
    double value = Platform::CrtAtof(text);
    if (value > FLT_MAX) {
        out = std::numeric_limits<float>::infinity();
    } else if (value < -FLT_MAX) {
        out = -std::numeric_limits<float>::infinity();
    } else {
        out = static_cast<float>(value);
    }
    return true;
}

// Leaves the cursor on the separator, so the caller must step over it; called again there, it
// returns true with an empty token and does not move. From " a b,c" with ',' the token is "a b"
// and the cursor stands on the comma.
bool NextToken(std::string& token, const char*& cursor, char separator) {
    if (!cursor) return false;
    // Blanks are spaces, control characters and, read as signed, bytes 0x80-0xFF.
    while (static_cast<signed char>(*cursor) <= 32) {
        if (*cursor == '\0') return false;
        ++cursor;
    }
    token.clear();
    // Spaces inside or after a token are kept, since 32 passes this test, while a line break or
    // other control character ends the token.
    while (*cursor != '\0' && static_cast<signed char>(*cursor) >= 32 && *cursor != separator) {
        token += *cursor++;
    }
    return true;
}

bool NextToken(std::string& token, char*& cursor, char separator) {
    // The reader never writes through the pointer, so casting the constness away again only
    // restores what the caller passed in.
    const char* position = cursor;
    bool found = NextToken(token, position, separator);
    cursor = const_cast<char*>(position);
    return found;
}

// Appends to tokens without clearing it. Runs of separators yield no empty tokens: "//a//b" split
// at "/" adds "a" and "b".
void SplitString(const std::string& text, std::vector<std::string>& tokens, const std::string& separators) {
    std::size_t start = text.find_first_not_of(separators);
    while (start != std::string::npos) {
        std::size_t end = text.find_first_of(separators, start);
        // For the last token end is npos; substr clips the oversized count, and the search from
        // npos finds nothing, which ends the loop.
        tokens.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
}

void ConvertNewlineEscapes(std::wstring& text) {
    // Comparing i + 1 with the size, rather than i with size() - 1, keeps an empty text from
    // wrapping. The index advances after each removal, so two spaces become one and three become
    // two.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == L'\\' && text[i + 1] == L'n') {
            text[i] = L'\n';
            text.erase(i + 1, 1);
        } else if (text[i] == L' ' && text[i + 1] == L' ') {
            text.erase(i + 1, 1);
        }
    }
}

std::string StringToUpper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        // Changes a to z only, whatever the locale; other bytes pass through.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::wstring StringToWString(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The step through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9
        // becomes 0x00E9.
        wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    }
    return wide;
}

std::wstring ToWString(const std::string& text) {
    return StringToWString(text);
}

std::string WStringToString(const std::wstring& text) {
    // The first call only measures, the second writes. A length of -1 reports a character that
    // cannot be converted, and the whole result is then empty. Conversion ends at the first null
    // character in the text.
    std::size_t length = Platform::CrtWcstombs(nullptr, text.c_str(), 0);
    if (length == static_cast<std::size_t>(-1)) return std::string();
    std::string narrow(length, '\0');
    Platform::CrtWcstombs(&narrow[0], text.c_str(), length);
    return narrow;
}

std::string ToString(const std::wstring& text) {
    return WStringToString(text);
}

int StrICmp(const char* a, const char* b) {
    return Platform::CrtStricmp(a, b);
}

int StrNICmp(const char* a, const char* b, std::size_t count) {
    return Platform::CrtStrnicmp(a, b, count);
}

int WcsICmp(const wchar_t* a, const wchar_t* b) {
    return Platform::CrtWcsicmp(a, b);
}

// Orders by the text pointed to, not by address, so neither pointer may be null and the text must
// not change while it serves as a key.
bool CStrLess::operator()(const char* a, const char* b) const {
    // strcmp compares bytes as unsigned values.
    return mCaseInsensitive ? StrICmp(a, b) < 0 : std::strcmp(a, b) < 0;
}

float GetImageWidth(const Image* image) {
    if (!image) return 0;
    const ResourceManager::ImageRes* record = image->GetResourceRecord();
    // The resource record's cell width takes precedence; the image's own width is used only
    // without a record.
    return record ? record->mCellWidth : image->GetWidthF();
}

float GetImageHeight(const Image* image) {
    if (!image) return 0;
    const ResourceManager::ImageRes* record = image->GetResourceRecord();
    return record ? record->mCellHeight : image->GetHeightF();
}

const AnimDesc* GetImageAnimInfo(const Image* image) {
    const ResourceManager::ImageRes* record = image ? image->GetResourceRecord() : nullptr;
    // Points into the resource record, so the caller must not free it or use it after the record
    // is gone.
    return record ? &record->mAnim : nullptr;
}

int GetImageAnimFrame(const Image* image, int time) {
    // A null image, or one without a record, comes back as null here and gives frame 0.
    const AnimDesc* anim = GetImageAnimInfo(image);
    return anim ? anim->GetFrame(time) : 0;
}

}  // namespace Tesmi
