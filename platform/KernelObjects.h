#pragma once
// Kernel objects of the platform: a HANDLE names a started process or a
// named mutex until CloseHandle; GetLastError tells why the last call that
// sets it failed, or that a mutex existed already.

#include "platform/Types.h"

struct HANDLE__;
using HANDLE = HANDLE__*;

// Frees what the handle holds (a mutex's lock goes with it); FALSE for a
// handle that names no open object.
BOOL CloseHandle(HANDLE handle);

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_BAD_FORMAT = 11;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;

// The calling thread's last error; each call that sets it says so.
DWORD GetLastError();
void SetLastError(DWORD error);

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_TIMEOUT = 0x102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
