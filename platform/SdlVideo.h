#pragma once
#include <string>

// SDL's video subsystem, which the desktop, clipboard and window stand-ins
// need. Initialised on first use and kept for the life of the process.
namespace Platform {
// True when the video subsystem is up (false without a display).
bool EnsureSdlVideo();
// UTF-16 units (one per wchar_t) to UTF-8 for SDL; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::wstring& units);
}  // namespace Platform
