#pragma once
// Everyday text helpers: printf-style formatting, reading values out of
// attribute texts, tokenising, newline escapes, case and narrow/wide
// conversion, and case-insensitive comparison. Narrow strings hold bytes,
// wide strings 16-bit units; bytes map to characters as in the "C" locale.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

namespace Tesmi {

class Image;
struct AnimDesc;

// Longest text StrFormat returns; longer results are cut to this length.
constexpr int kStrFormatMaxLength = 2047;
// Longest text FormatString returns; longer results are cut to this length.
constexpr int kFormatStringMaxLength = 1310720;

// printf-style formatting through four rotating fixed buffers, without heap
// use other than the returned string.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf-style formatting of any length up to kFormatStringMaxLength.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// The runtime's _vsnprintf (see Platform::CrtVsnprintf).
int VSNPrintf(char* buffer, int count, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// Value readers. Each answers whether the text read; the output is written
// as each one describes. A null text does not read.
// "0x" (lower-case x) and hexadecimal digits up to the first other
// character; false, output untouched, for any other text.
bool ParseHex(const char* text, int& out);
// "true"/"false" in any case, or exactly "1"/"0"; otherwise the default.
bool ParseBool(const char* text, bool& out, bool defaultValue);
// Leading white space, then hexadecimal as ParseHex, else decimal as atoi; a
// value outside the int range stores the default and answers false.
bool ParseInt(const char* text, int& out, int defaultValue);
// Decimal as atof; always reads (an unreadable text gives 0, a value beyond
// the float range gives infinity).
bool ParseFloat(const char* text, float& out, float defaultValue);

// Reads one token at the cursor: skips bytes whose signed value is at most 32,
// then takes bytes up to the terminator, a control or high byte, or the
// separator, which is left under the cursor. False when no token starts.
bool NextToken(std::string& token, const char*& cursor, char separator);
bool NextToken(std::string& token, char*& cursor, char separator);
// Appends the non-empty runs of text between separator characters.
void SplitString(const std::string& text, std::vector<std::string>& tokens, const std::string& separators);
// Turns backslash-n into a line feed and halves runs of spaces (two become one).
void ConvertNewlineEscapes(std::wstring& text);

std::string StringToUpper(const std::string& text);
// Each byte becomes the unit of the same value (0-255).
std::wstring StringToWString(const std::string& text);
std::wstring ToWString(const std::string& text);
// Each unit 0-255 becomes the byte of the same value; a text holding any
// larger unit gives the empty string.
std::string WStringToString(const std::wstring& text);
std::string ToString(const std::wstring& text);

int StrICmp(const char* a, const char* b);
int StrNICmp(const char* a, const char* b, std::size_t count);
int WcsICmp(const wchar_t* a, const wchar_t* b);

// Ordering of maps keyed by C strings: case-insensitive by default, else
// byte-wise with bytes as unsigned values.
struct CStrLess {
    bool mCaseInsensitive = true;

    CStrLess() = default;
    explicit CStrLess(bool caseInsensitive) : mCaseInsensitive(caseInsensitive) {}
    bool operator()(const char* a, const char* b) const;
};

// Image look-ups through the image's resource record: its cell size and its
// frame animation. An image without a record answers its own size, no
// animation and frame 0; a null image answers 0, no animation and frame 0.
float GetImageWidth(const Image* image);
float GetImageHeight(const Image* image);
const AnimDesc* GetImageAnimInfo(const Image* image);
int GetImageAnimFrame(const Image* image, int time);

}  // namespace Tesmi
