#pragma once
// The Windows C-runtime behaviours the engine relies on, written out so they
// do not depend on glibc's or the current locale's choices. Every function
// treats text as the "C" locale does: only A-Z and a-z change case, bytes
// and 16-bit units 0-255 convert one for one.
#include <cstdarg>
#include <cstddef>

namespace Platform {

// Formats like _vsnprintf: a text shorter than count is written with its
// terminator and its length returned; a text of exactly count bytes is
// written without terminator and count returned; a longer text has its first
// count bytes written, no terminator, and -1 returned.
int CrtVsnprintf(char* buffer, std::size_t count, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// Case-insensitive comparisons (_stricmp, _strnicmp, _wcsicmp): both sides
// are lowered (A-Z only) and compared as unsigned values; the answer is
// negative, 0 or positive.
int CrtStricmp(const char* a, const char* b);
int CrtStrnicmp(const char* a, const char* b, std::size_t count);
int CrtWcsicmp(const wchar_t* a, const wchar_t* b);

// atoi: leading white space, an optional sign, decimal digits; conversion
// stops at the first other character and a text without digits gives 0. A
// value outside the int range gives INT_MAX or INT_MIN and sets outOfRange.
int CrtAtoi(const char* text, bool& outOfRange);
int CrtAtoi(const char* text);

// atof: leading white space, sign, digits, fraction and exponent only (no
// hexadecimal, infinity or NaN forms); a text that does not read gives 0.
double CrtAtof(const char* text);

// wcstombs in the "C" locale: each unit 0-255 becomes the byte of the same
// value, and any larger unit fails the whole conversion with (size_t)-1.
// With a null destination only the length is measured. Otherwise at most
// count bytes are written, the terminator included when it fits; the answer
// is the number of bytes written before the terminator.
std::size_t CrtWcstombs(char* dest, const wchar_t* src, std::size_t count);

// mbstowcs in the "C" locale: each byte becomes the unit of the same value
// (0-255). Null destination and count as for CrtWcstombs.
std::size_t CrtMbstowcs(wchar_t* dest, const char* src, std::size_t count);

// rand and srand: the linear congruential sequence of the Windows runtime
// with its 15-bit range. The state is per thread and starts as if seeded 1.
constexpr int kCrtRandMax = 0x7FFF;
int CrtRand();
void CrtSrand(unsigned int seed);

}  // namespace Platform
