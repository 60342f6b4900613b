#pragma once
// Ending the process at once, as ExitProcess does: output streams are flushed,
// but no destructor or exit handler of the program runs.
#include "platform/WinTypes.h"

[[noreturn]] void ExitProcess(UINT exitCode);
