/*
 * Passes text on unchanged, adding no newline, and ignores null.
 */
#include "platform/WinDebugOutput.h"

#include <cstdio>

void OutputDebugStringA(LPCSTR text) {
    if (text) std::fputs(text, stderr);
}
