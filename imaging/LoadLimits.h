#pragma once
// CLoadLimits: what one decode may take. The decoders work out, from the
// sizes a file declares and before they decode, how many bytes they would
// hold at their peak, and ask here whether they may go on.

#include <cstdint>

#include "imaging/LoadError.h"

class CLoadLimits {
public:
    // Beyond this, an image must come from a file of at least one byte per
    // kMaxBytesPerFileByte it takes: no real scan or photo compresses
    // further, while a few kilobytes of a fax code or a run-length code can
    // declare a blank page of gigabytes.
    static constexpr std::uint64_t kFreeBytes = std::uint64_t(1) << 30;
    static constexpr std::uint64_t kMaxBytesPerFileByte = 16384;

    CLoadLimits(std::uint64_t maxBytes, std::uint64_t fileBytes)
        : m_maxBytes(maxBytes), m_fileBytes(fileBytes) {}

    // None when a decode holding peakBytes at its peak may run, else TooLarge.
    LoadError Admit(std::uint64_t peakBytes) const;
    std::uint64_t MaxBytes() const { return m_maxBytes; }
    // The largest peak that Admit lets through for this file.
    std::uint64_t MostAdmitted() const;

    // The peak of a decode: the reader fills `decoded` bytes with `scratch`
    // bytes of its own buffers; the pixels are then converted to `kept` bytes
    // (0: kept as decoded), from which the pyramid of `pyramid` bytes is built.
    static std::uint64_t PeakBytes(std::uint64_t decoded, std::uint64_t scratch, std::uint64_t kept,
                                   std::uint64_t pyramid);

private:
    std::uint64_t m_maxBytes;
    std::uint64_t m_fileBytes;
};

// a + b, or UINT64_MAX where that would overflow.
std::uint64_t AddBytes(std::uint64_t a, std::uint64_t b);
// a × b, likewise.
std::uint64_t MultiplyBytes(std::uint64_t a, std::uint64_t b);
