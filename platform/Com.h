#pragma once
// The COM run time as the viewer uses it: started and stopped per thread, with
// result codes in the platform's HRESULT form. It serves no objects across
// processes; what it keeps is whether, and how often, a thread started it.

#include "platform/Types.h"

using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;  // success, but COM was started on this thread already
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT TYPE_E_CANTLOADLIBRARY = static_cast<HRESULT>(0x80029C4A);

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// Class contexts and registration flags of class objects.
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD REGCLS_MULTIPLEUSE = 1;

// The running program's module; one per process, as the executable is.
struct ModuleInstance;
using HINSTANCE = const ModuleInstance*;
HINSTANCE AfxGetInstanceHandle();

// The calling thread's id, as the kernel numbers it.
DWORD GetCurrentThreadId();

// pvReserved must be nullptr (E_INVALIDARG otherwise). S_OK on the thread's
// first start, S_FALSE on a further one; each success wants one CoUninitialize.
HRESULT CoInitialize(void* pvReserved);
// Undoes one successful CoInitialize of the calling thread; does nothing on a
// thread that has none left.
void CoUninitialize();
// How many successful CoInitialize calls of this thread are not yet undone.
int CoInitializeCount();
