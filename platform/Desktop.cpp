/*
 * Answers desktop-size and clipboard requests through SDL, each failing when EnsureSdlVideo does.
 * SDL takes and returns UTF-8 while callers hold one UTF-16 unit per wchar_t, so clipboard text is
 * decoded to code points and encoded again in either direction. Malformed text does not fail a
 * call; the bad part is replaced.
 */
#include "platform/Desktop.h"

#include "platform/SdlVideo.h"

#include <SDL.h>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::wstring& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<wchar_t>(c);
        return;
    }
    // U+1F600 leaves 0xF600 here: the upper ten bits give 0xD83D, the lower ten 0xDE00.
    c -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (c >> 10));
    out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
}

// UTF-8 as SDL hands it out; a malformed sequence becomes U+FFFD.
std::wstring Utf8ToUtf16(const std::string& utf8) {
    std::wstring out;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = static_cast<unsigned char>(utf8[i++]);
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                  : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) {
            out += static_cast<wchar_t>(kReplacement);
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
        // bytes.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        int read = 0;
        // A byte that is no continuation stays unread, so it starts the next character instead of
        // being swallowed by a broken one.
        while (read < extra && i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
            ++read;
        }
        static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // The minimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte
        // sequence must reach. Surrogates and values past 0x10FFFF are refused as well.
        bool valid = read == extra && c >= kMinimum[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        AppendUtf16(out, valid ? c : kReplacement);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

namespace Platform {

// UTF-16 units to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::wstring& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = static_cast<char32_t>(units[i]) & 0xFFFF;
        bool high = c >= 0xD800 && c <= 0xDBFF;
        // At the end of the text next is 0, which is no low surrogate, so a trailing high one gets
        // replaced.
        char32_t next = i + 1 < units.size() ? static_cast<char32_t>(units[i + 1]) & 0xFFFF : 0;
        if (high && next >= 0xDC00 && next <= 0xDFFF) {
            // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which is 0x1F600; the extra
            // increment skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

bool GetDesktopSize(int& width, int& height) {
    width = height = 0;
    SDL_DisplayMode mode;
    if (!EnsureSdlVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    width = mode.w;
    height = mode.h;
    return true;
}

bool GetClipboardUnicodeText(std::wstring& text) {
    text.clear();
    if (!EnsureSdlVideo()) return false;
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) return false;
    text = Utf8ToUtf16(utf8);
    // SDL allocated this text, so it must be released with SDL_free once it is converted.
    SDL_free(utf8);
    return true;
}

bool SetClipboardUnicodeText(const std::wstring& text) {
    if (!EnsureSdlVideo()) return false;
    return SDL_SetClipboardText(Utf16ToUtf8(text).c_str()) == 0;
}

}  // namespace Platform
