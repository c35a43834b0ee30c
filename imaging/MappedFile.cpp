/*
 * Maps a file through a duplicate of its descriptor, closed at once because a mapping outlives the
 * descriptor it was made from.
 */
#include "imaging/MappedFile.h"

#include <sys/mman.h>
#include <unistd.h>

CMappedFile::CMappedFile(const CImageFile& file) : m_size(file.Size()) {
    const int fd = file.Duplicate();
    // Size() keeps the file's size even when Bytes() stays null.
    if (fd < 0)
        return;
    void* p = m_size > 0 ? mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (p != MAP_FAILED)
        m_bytes = static_cast<const std::uint8_t*>(p);
}

CMappedFile::~CMappedFile() {
    if (m_bytes)
        munmap(const_cast<std::uint8_t*>(m_bytes), m_size);
}
