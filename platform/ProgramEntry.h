#pragma once
// The program's Windows-shaped entry. The Linux `main` joins its arguments
// into one command-line text, quoting those that need it, and hands it on.
#include "platform/WinTypes.h"

#include <string>

// Defined by the application core; returns the process exit code.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

namespace Platform {
// Joins arguments (without the program name) the way Windows hands a command
// line to a GUI program: separated by one space, quoted when they hold a
// space, a tab or a quote, with embedded quotes escaped.
std::string JoinCommandLine(int argc, const char* const* argv);
}  // namespace Platform
