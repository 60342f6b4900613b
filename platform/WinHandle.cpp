#include "platform/WinHandle.h"

namespace {
// The same value Windows uses for the current thread's pseudo handle.
HANDLE const kCurrentThreadPseudoHandle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-2));
}  // namespace

namespace Platform {

KernelObject* ObjectFromHandle(HANDLE handle) {
    if (handle == nullptr || handle == kCurrentThreadPseudoHandle) return nullptr;
    return static_cast<KernelObject*>(handle);
}

}  // namespace Platform

HANDLE GetCurrentThread() { return kCurrentThreadPseudoHandle; }

BOOL CloseHandle(HANDLE handle) {
    if (handle == kCurrentThreadPseudoHandle) return TRUE;
    Platform::KernelObject* object = Platform::ObjectFromHandle(handle);
    if (!object) return FALSE;
    delete object;
    return TRUE;
}
