/*
 * Flushes the C streams first, because _exit leaves buffered output unwritten.
 */
#include "platform/WinProcess.h"

#include <cstdio>
#include <unistd.h>

void ExitProcess(UINT exitCode) {
    std::fflush(nullptr);
    _exit(static_cast<int>(exitCode));
}
