#pragma once
// The process command line as one text, program name first, in the shape
// of the Windows call: arguments joined by blanks and quoted where needed.
#include "platform/WinTypes.h"

LPCSTR GetCommandLineA();
