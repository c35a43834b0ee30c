#pragma once
// CMappedFile: the bytes of an opened image file, mapped read-only for as
// long as a decode runs. Decoders that read through a mapping read the bytes
// where they lie, with no copy and no buffer refills, and several threads
// may read one file at once.

#include <cstdint>

#include "imaging/ImageFile.h"

class CMappedFile {
public:
    // Bytes() is null when the file could not be mapped (or is empty).
    explicit CMappedFile(const CImageFile& file);
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    const std::uint8_t* Bytes() const { return m_bytes; }
    std::uint64_t Size() const { return m_size; }

private:
    const std::uint8_t* m_bytes = nullptr;
    std::uint64_t m_size = 0;
};
