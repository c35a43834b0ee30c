#include "imaging/TiffHandle.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "imaging/Resolution.h"

namespace {

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

}  // namespace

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
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        ::close(fd);
        return;
    }
    const std::uint64_t most = std::min<std::uint64_t>(
        limits.MostAdmitted(), static_cast<std::uint64_t>(std::numeric_limits<tmsize_t>::max()));
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(most));
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, IgnoreWarning, nullptr);
    // The handle closes the descriptor with itself; a failed open leaves it.
    m_tif = TIFFFdOpenExt(fd, "image", mode, options);
    TIFFOpenOptionsFree(options);
    if (!m_tif)
        ::close(fd);
}

CTiffHandle::~CTiffHandle() {
    if (m_tif)
        TIFFClose(m_tif);
}

LoadError CTiffHandle::Failure() const {
    return m_refusedAllocation ? LoadError::TooLarge : LoadError::Damaged;
}
