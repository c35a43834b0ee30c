#pragma once
// CImageFile: an image file opened for reading, known to be a regular file.
// Every decoder reads through this one descriptor, so that a path replaced by
// a pipe or a device between the check and the read cannot make a load hang.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <tuple>

#include "imaging/LoadError.h"

class CImageFile {
public:
    CImageFile() = default;
    ~CImageFile();
    CImageFile(const CImageFile&) = delete;
    CImageFile& operator=(const CImageFile&) = delete;

    // Opens path without blocking (a pipe with no writer would block an
    // ordinary open) and accepts only a regular file: SpecialFile for a pipe,
    // device or socket, CannotOpen for anything else that cannot be read.
    LoadError Open(const char* path);

    // What tells one version of a file from another: a replaced or
    // rewritten file gets another identity.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t mtimeNs = 0;
        bool operator<(const Identity& o) const {
            return std::tie(device, inode, size, mtimeNs) <
                   std::tie(o.device, o.inode, o.size, o.mtimeNs);
        }
    };
    const Identity& GetIdentity() const { return m_identity; }
    std::uint64_t Size() const { return static_cast<std::uint64_t>(m_identity.size); }

    // Up to length bytes from offset; the count read (short at the end of the file).
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const;

    // A new descriptor of the same open file, positioned at its start, for a
    // library that closes what it is given; -1 when none is left.
    int Duplicate() const;
    // The same as a stream of its own; null when none is left.
    std::FILE* OpenStream() const;

private:
    int m_fd = -1;
    Identity m_identity;
};
