/*
 * Counts COM starts in a thread-local variable, so the CoInitialize and CoUninitialize calls of
 * one thread balance independently of other threads.
 */
#include "platform/Com.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace {

thread_local int t_nComStarts = 0;

}  // namespace

struct ModuleInstance {};

HINSTANCE AfxGetInstanceHandle() {
    static const ModuleInstance module;
    return &module;
}

DWORD GetCurrentThreadId() {
    return static_cast<DWORD>(::syscall(SYS_gettid));
}

HRESULT CoInitialize(void* pvReserved) {
    if (pvReserved)
        return E_INVALIDARG;
    // Tests the count before raising it: 0 gives S_OK, 1 gives S_FALSE.
    return t_nComStarts++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (t_nComStarts > 0)
        --t_nComStarts;
}

int CoInitializeCount() {
    return t_nComStarts;
}
