#pragma once
// Starting another program and waiting until it is ready for input, as the
// control panel starts the tool-bar program.
//
// CreateProcess runs the file at applicationName directly, without a shell
// and without a command line (its only argument is its own path), with this
// process's environment and current folder. The program is not a child that
// must be waited for: it runs on its own, and its handle only serves
// WaitForInputIdle. Descriptors of the platform's own (sockets, locks) never
// pass to it.

#include "platform/KernelObjects.h"

struct SECURITY_ATTRIBUTES;

// The start-up record; only its size field exists here.
struct STARTUPINFO {
    DWORD cb = 0;
};

struct PROCESS_INFORMATION {
    HANDLE hProcess = nullptr;  // for WaitForInputIdle and CloseHandle
    HANDLE hThread = nullptr;   // none: programs here have no thread handle
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};

constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;

// Starts the program; FALSE at once, without waiting, when the file is
// missing (ERROR_FILE_NOT_FOUND), not an executable file of ours to run
// (ERROR_ACCESS_DENIED) or cannot be run (ERROR_BAD_FORMAT). Supported as the
// panel calls it: no command line (null or empty), no security attributes,
// creation flags 0 or NORMAL_PRIORITY_CLASS, the caller's environment and
// folder (both null); handles are inherited either way. Anything else is
// ERROR_INVALID_PARAMETER.
BOOL CreateProcess(const char* applicationName, char* commandLine,
                   SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                   BOOL inheritHandles, DWORD creationFlags, void* environment,
                   const char* currentDirectory, STARTUPINFO* startupInfo,
                   PROCESS_INFORMATION* processInformation);

// The longest that WaitForInputIdle waits, INFINITE included: a started
// program that never reaches its message loop must not stop its starter.
constexpr DWORD kInputIdleTimeLimitMs = 10000;

// Waits until the started program's message loop first has nothing to do
// and waits for input: 0 then (and at once on later calls); WAIT_TIMEOUT
// after milliseconds or kInputIdleTimeLimitMs, whichever is less; WAIT_FAILED
// when the program ended before, or for a handle that is no started process.
// A program on this platform signals the moment by itself.
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);
