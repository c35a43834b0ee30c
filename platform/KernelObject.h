#pragma once
// Private: what a HANDLE stands for. Each kind of kernel object derives from
// it; the registry of open objects lets CloseHandle refuse a handle it never
// gave out.

#include "platform/KernelObjects.h"

struct HANDLE__ {
    HANDLE__();
    virtual ~HANDLE__();
    HANDLE__(const HANDLE__&) = delete;
    HANDLE__& operator=(const HANDLE__&) = delete;
};

// The object behind handle when it is open and of kind T, or nullptr.
template <class T>
T* OpenObject(HANDLE handle);

bool IsOpenObject(HANDLE handle);

template <class T>
T* OpenObject(HANDLE handle) {
    return IsOpenObject(handle) ? dynamic_cast<T*>(handle) : nullptr;
}
