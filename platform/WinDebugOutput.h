#pragma once
// Debugger output in the shape of the Windows call. There is no debugger
// channel here, so the text goes to standard error.
#include "platform/WinTypes.h"

void OutputDebugStringA(LPCSTR text);
