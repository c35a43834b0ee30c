/*
 * Opens a file once, checks that it is a regular one and lets it be read by offset, through a
 * duplicate descriptor or as a stream. Open has to succeed first, as it sets both the descriptor
 * and the identity. A later Open that fails changes neither.
 */
#include "imaging/ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool IsSpecial(mode_t mode) {
    return S_ISFIFO(mode) || S_ISCHR(mode) || S_ISBLK(mode) || S_ISSOCK(mode);
}

LoadError Refusal(mode_t mode) {
    return IsSpecial(mode) ? LoadError::SpecialFile : LoadError::CannotOpen;
}

}  // namespace

CImageFile::~CImageFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

LoadError CImageFile::Open(const char* path) {
    // Looked at before opening: opening some devices has effects of its own.
    struct stat st {};
    if (!path || ::stat(path, &st) != 0)
        return LoadError::CannotOpen;
    if (!S_ISREG(st.st_mode))
        return Refusal(st.st_mode);
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return LoadError::CannotOpen;
    // The path may have been replaced meanwhile: what counts is what was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // If fstat itself failed, st still holds the regular mode from stat, and Refusal gives
        // CannotOpen.
        const LoadError e = Refusal(st.st_mode);
        ::close(fd);
        return e;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    m_identity = Identity{st.st_dev, st.st_ino, st.st_size,
                          std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    return LoadError::None;
}

// pread leaves the file position alone. A read error ends the loop just as the end of the file
// does, so callers see only a short count.
std::size_t CImageFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, static_cast<char*>(buffer) + done, length - done,
                                  static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

int CImageFile::Duplicate() const {
    if (m_fd < 0)
        return -1;
    const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    // A duplicate shares its file position with m_fd and earlier duplicates, so this rewind moves
    // theirs as well.
    if (fd >= 0 && ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* CImageFile::OpenStream() const {
    const int fd = Duplicate();
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    // On success the stream owns fd and fclose closes it; on failure it is still ours.
    if (!f)
        ::close(fd);
    return f;
}
