/*
 * Opens a TIFF through libtiff from a duplicated descriptor or from bytes in memory, with a cap on
 * single allocations and its messages diverted. Both constructors leave a null handle on failure,
 * so callers test Get before decoding and ask Failure for the reason. libtiff keeps pointers to
 * the object for its error callback and to the memory cursor inside it, so the object has to stay
 * in place until its destructor closes the handle.
 */
#include "imaging/TiffHandle.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "imaging/Resolution.h"

namespace {

// Returning 1 tells libtiff the message is dealt with, so it does not go on to the process-wide
// handler.
int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// Options that bound libtiff's allocations by the limits and route its
// messages to the handle; null when none could be made.
TIFFOpenOptions* OptionsFor(const CLoadLimits& limits, TIFFErrorHandlerExtR onError, void* self) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    // Clamped because tmsize_t is signed: a larger limit would turn negative in the cast.
    const std::uint64_t most = std::min<std::uint64_t>(
        limits.MostAdmitted(), static_cast<std::uint64_t>(std::numeric_limits<tmsize_t>::max()));
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(most));
    TIFFOpenOptionsSetErrorHandlerExtR(options, onError, self);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, nullptr);
    return options;
}

tmsize_t NoWrite(thandle_t, void*, tmsize_t) {
    return -1;
}

int NoClose(thandle_t) {
    return 0;
}

void NoUnmap(thandle_t, void*, toff_t) {}

}  // namespace

// The flag is never cleared, so after one refused allocation Failure answers TooLarge for the rest
// of the handle's life.
int CTiffHandle::OnError(TIFF*, void* self, const char*, const char* format, va_list) {
    // libtiff says so in these words when an allocation passes the limit set
    // in its open options.
    if (format && std::strstr(format, "byte limit"))
        static_cast<CTiffHandle*>(self)->m_refusedAllocation = true;
    return 1;
}

CTiffHandle::CTiffHandle(const CImageFile& file, const CLoadLimits& limits, const char* mode) {
    // Messages of libtiff outside our own handles (Qt's reader opens its own).
    SilenceTiff();
    const int fd = file.Duplicate();
    if (fd < 0)
        return;
    TIFFOpenOptions* options = OptionsFor(limits, OnError, this);
    if (!options) {
        ::close(fd);
        return;
    }
    // The handle closes the descriptor with itself; a failed open leaves it.
    m_tif = TIFFFdOpenExt(fd, "image", mode, options);
    TIFFOpenOptionsFree(options);
    if (!m_tif)
        ::close(fd);
}

CTiffHandle::CTiffHandle(const std::uint8_t* bytes, std::uint64_t size, const CLoadLimits& limits) {
    SilenceTiff();
    // Filled before the open, which already reads the header through it. The bytes are not copied
    // and must outlive the handle.
    m_memory = Memory{bytes, size, 0};
    TIFFOpenOptions* options = OptionsFor(limits, OnError, this);
    if (!options)
        return;
    auto read = [](thandle_t self, void* buffer, tmsize_t length) -> tmsize_t {
        return ReadMemory(self, buffer, length);
    };
    auto seek = [](thandle_t self, toff_t offset, int whence) -> toff_t {
        return SeekMemory(self, offset, whence);
    };
    auto size_of = [](thandle_t self) -> toff_t { return static_cast<Memory*>(self)->size; };
    auto map = [](thandle_t self, void** base, toff_t* length) -> int {
        auto* m = static_cast<Memory*>(self);
        *base = const_cast<std::uint8_t*>(m->bytes);
        *length = m->size;
        return 1;
    };
    m_tif = TIFFClientOpenExt("image", "r", &m_memory, read, NoWrite, seek, NoClose, size_of, map,
                              NoUnmap, options);
    TIFFOpenOptionsFree(options);
}

// Cuts a read off at the end of the bytes: with size 100 and at 90, a request for 20 copies 10,
// and the next one returns 0.
std::intptr_t CTiffHandle::ReadMemory(void* self, void* buffer, std::intptr_t length) {
    auto* m = static_cast<Memory*>(self);
    if (length <= 0 || m->at >= m->size)
        return 0;
    const std::uint64_t n =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(length), m->size - m->at);
    std::memcpy(buffer, m->bytes + m->at, n);
    m->at += n;
    return static_cast<std::intptr_t>(n);
}

// A negative step arrives as a huge unsigned offset and wraps back: with size 100, SEEK_END and -8
// give 92. A position past the end is accepted, and ReadMemory then returns 0.
std::uint64_t CTiffHandle::SeekMemory(void* self, std::uint64_t offset, int whence) {
    auto* m = static_cast<Memory*>(self);
    const std::uint64_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->size : 0;
    m->at = base + offset;
    return m->at;
}

CTiffHandle::~CTiffHandle() {
    if (m_tif)
        TIFFClose(m_tif);
}

LoadError CTiffHandle::Failure() const {
    return m_refusedAllocation ? LoadError::TooLarge : LoadError::Damaged;
}
