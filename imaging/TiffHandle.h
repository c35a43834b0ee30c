#pragma once
// CTiffHandle: libtiff reading one of our image files, with no single
// allocation beyond what the load's limits could admit, and its messages
// kept to itself: a failure reaches the user as our own sentence.

#include <cstdarg>
#include <cstdint>

#include "imaging/ImageFile.h"
#include "imaging/LoadError.h"
#include "imaging/LoadLimits.h"

struct tiff;

class CTiffHandle {
public:
    // mode as TIFFOpen's, starting with "r".
    CTiffHandle(const CImageFile& file, const CLoadLimits& limits, const char* mode);
    // The same over the bytes of a file mapped into memory, which libtiff
    // reads as its own mapping: several handles may decode one file at once.
    CTiffHandle(const std::uint8_t* bytes, std::uint64_t size, const CLoadLimits& limits);
    ~CTiffHandle();
    CTiffHandle(const CTiffHandle&) = delete;
    CTiffHandle& operator=(const CTiffHandle&) = delete;

    // Null when libtiff could not read the first page.
    tiff* Get() const { return m_tif; }
    // Why libtiff failed: TooLarge when it refused an allocation beyond the
    // limit, else Damaged.
    LoadError Failure() const;

private:
    static int OnError(tiff*, void* self, const char*, const char* format, va_list);

    struct Memory {
        const std::uint8_t* bytes = nullptr;
        std::uint64_t size = 0;
        std::uint64_t at = 0;
    };
    static std::intptr_t ReadMemory(void* self, void* buffer, std::intptr_t length);
    static std::uint64_t SeekMemory(void* self, std::uint64_t offset, int whence);

    tiff* m_tif = nullptr;
    bool m_refusedAllocation = false;
    Memory m_memory;
};
