#pragma once
// Named mutexes, as the single-instance check uses them: a name that some
// live process holds exists; it stops existing when that process ends, by
// whatever way, since the kernel drops the lock of a dead process.
//
// A named mutex is an exclusive lock (flock) on the file
// <runtime>/mensora/mutexes/<name>.lock, the name written with every byte
// outside [A-Za-z0-9._-] as %XX so that two names never share a file. The
// process that creates the name first holds the lock until it closes the
// handle or ends; the lock never passes to a started program.

#include "platform/KernelObjects.h"
#include "platform/String.h"

struct SECURITY_ATTRIBUTES;

// A handle of the mutex called name. GetLastError() then gives
// ERROR_ALREADY_EXISTS when the name existed already (held by this or another
// process), ERROR_SUCCESS when this call created it. nullptr when the lock
// file cannot be made (the reason in GetLastError()); without a name, an
// unnamed mutex that nothing else can find. Only default security and not
// initially owned are supported.
HANDLE CreateMutex(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, const char* name);

// The file name under which a mutex name is locked.
CString MutexFileName(const char* name);
