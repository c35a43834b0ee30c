/*
 * Adds and multiplies byte counts so that they stick at UINT64_MAX instead of wrapping, and holds
 * a decode's peak against an absolute bound and one in proportion to the file.
 */
#include "imaging/LoadLimits.h"

#include <algorithm>

std::uint64_t AddBytes(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

std::uint64_t MultiplyBytes(std::uint64_t a, std::uint64_t b) {
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

LoadError CLoadLimits::Admit(std::uint64_t peakBytes) const {
    if (peakBytes > m_maxBytes)
        return LoadError::TooLarge;
    // From 65,536 file bytes up the product reaches kFreeBytes and decides; below that, 1 GiB
    // still passes here.
    if (peakBytes > kFreeBytes && peakBytes > MultiplyBytes(m_fileBytes, kMaxBytesPerFileByte))
        return LoadError::TooLarge;
    return LoadError::None;
}

std::uint64_t CLoadLimits::MostAdmitted() const {
    return std::min(m_maxBytes,
                    std::max(kFreeBytes, MultiplyBytes(m_fileBytes, kMaxBytesPerFileByte)));
}

std::uint64_t CLoadLimits::PeakBytes(std::uint64_t decoded, std::uint64_t scratch,
                                     std::uint64_t kept, std::uint64_t pyramid) {
    const std::uint64_t decoding = AddBytes(decoded, scratch);
    // While converting, both copies are held at once; the pyramid is counted beside the kept
    // pixels alone.
    const std::uint64_t converting = kept == 0 ? 0 : AddBytes(decoded, kept);
    const std::uint64_t building = AddBytes(kept == 0 ? decoded : kept, pyramid);
    return std::max({decoding, converting, building});
}
