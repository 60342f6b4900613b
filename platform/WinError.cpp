/*
 * Keeps one code per thread, ERROR_SUCCESS until something sets it.
 */
#include "platform/WinError.h"

namespace {
thread_local DWORD gLastError = ERROR_SUCCESS;
}

DWORD GetLastError() {
    return gLastError;
}

void SetLastError(DWORD code) {
    gLastError = code;
}
