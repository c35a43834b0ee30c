/*
 * Keeps the set of open HANDLE__ objects: the base constructor enters each one, the destructor
 * removes it, and CloseHandle deletes only what the set holds.
 */
#include "platform/KernelObjects.h"

#include <unordered_set>

#include "platform/KernelObject.h"

namespace {

std::unordered_set<HANDLE>& OpenObjects() {
    // Never freed, so handles destroyed during program exit still find the set.
    static auto* objects = new std::unordered_set<HANDLE>;
    return *objects;
}

thread_local DWORD lastError = ERROR_SUCCESS;

}  // namespace

HANDLE__::HANDLE__() {
    OpenObjects().insert(this);
}

HANDLE__::~HANDLE__() {
    OpenObjects().erase(this);
}

bool IsOpenObject(HANDLE handle) {
    return handle && OpenObjects().count(handle) != 0;
}

BOOL CloseHandle(HANDLE handle) {
    if (!IsOpenObject(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete handle;
    return TRUE;
}

DWORD GetLastError() {
    return lastError;
}

void SetLastError(DWORD error) {
    lastError = error;
}
