#pragma once
// Kernel object handles. Every object that a stand-in hands out as a HANDLE
// derives from KernelObject, so CloseHandle can release any of them.
#include "platform/WinTypes.h"

namespace Platform {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// The handle that names an object, and the object behind a handle (nullptr
// for null and pseudo handles).
inline HANDLE HandleFromObject(KernelObject* object) { return object; }
KernelObject* ObjectFromHandle(HANDLE handle);

}  // namespace Platform

// The pseudo handle that always names the calling thread; closing it does nothing.
HANDLE GetCurrentThread();
// Releases the handle's object; false for a null handle.
BOOL CloseHandle(HANDLE handle);
