/*
 * Creates mutex handles, where the lock on a file stands for the existence of a name. CreateMutex
 * turns the name into a file name, opens that file in a private runtime folder and tries the lock
 * without waiting. A handle owns a descriptor only when its call took the lock; for an unnamed or
 * already existing mutex it holds -1. The last error is set on every path.
 */
#include "platform/Mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/KernelObject.h"
#include "platform/RuntimeFolder.h"

namespace {

// Longer names would pass the file system's limit of 255 bytes a name.
constexpr int kMaxFileName = 240;

struct MutexObject : HANDLE__ {
    explicit MutexObject(int fd) : m_fd(fd) {}
    // Closing the last copy of the descriptor releases the lock, and the name is free again.
    ~MutexObject() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int m_fd;
};

bool IsPlainByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

DWORD ErrorOf(int error) {
    return error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
}

}  // namespace

// The percent sign is escaped too: "a b" becomes a%20b.lock, while "a%20b" becomes a%2520b.lock.
CString MutexFileName(const char* name) {
    CString file;
    for (const char* p = name; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (IsPlainByte(c)) {
            file += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            file += escaped;
        }
    }
    return file + ".lock";
}

HANDLE CreateMutex(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, const char* name) {
    if (attributes || initialOwner) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!name || !*name) {
        SetLastError(ERROR_SUCCESS);
        return new MutexObject(-1);
    }
    const CString file = MutexFileName(name);
    CString folder;
    // Measured after escaping, where one escaped byte counts as three.
    if (file.GetLength() > kMaxFileName) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    if (!PrivateRuntimeFolder("mutexes", folder)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Close-on-exec: a started program must not keep our lock alive.
    const int fd = ::open((folder + "/" + file).GetString(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLastError(ErrorOf(errno));
        return nullptr;
    }
    // Held by anyone, this process included, the name exists already.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) {
            SetLastError(ErrorOf(error));
            return nullptr;
        }
        SetLastError(ERROR_ALREADY_EXISTS);
        return new MutexObject(-1);
    }
    SetLastError(ERROR_SUCCESS);
    return new MutexObject(fd);
}
