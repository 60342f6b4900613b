#pragma once
// The primary desktop and the clipboard, over SDL.
#include <string>

namespace Platform {

// Size of the primary display's desktop in pixels; false (and 0 x 0) without a display.
bool GetDesktopSize(int& width, int& height);

// The clipboard's text as UTF-16 units; false when there is none or it cannot be read.
bool GetClipboardUnicodeText(std::wstring& text);
// Puts UTF-16 text on the clipboard (a lone surrogate becomes U+FFFD); false without a display.
bool SetClipboardUnicodeText(const std::wstring& text);

}  // namespace Platform
