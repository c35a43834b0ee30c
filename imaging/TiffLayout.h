#pragma once
// CTiffLayout: what the first page of a TIFF declares, read by libtiff under
// our allocation limit before any general reader touches the file. Qt's TIFF
// reader opens files without a limit of its own, so whatever it would
// allocate from these tags is checked here first.

#include <cstdint>

#include "imaging/ImageFile.h"
#include "imaging/LoadError.h"
#include "imaging/LoadLimits.h"

struct tiff;

class CTiffLayout {
public:
    // Samples per pixel beyond this are no image that any reader here
    // decodes (colour, ink and alpha take at most five).
    static constexpr int kMaxSamplesPerPixel = 8;

    // Unsupported for sample layouts no reader here decodes, TooLarge when
    // libtiff's own buffers would pass the limits, Damaged when libtiff
    // cannot read the page's tags.
    LoadError Read(const CImageFile& file, const CLoadLimits& limits);

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    // Bytes libtiff holds of its own while a page of this layout decodes:
    // the strip or tile offsets and the codec's rows, and for a reader that
    // takes whole strips or tiles (libtiff's RGBA reader, any reader of a
    // tiled page) one decoded strip or tile per plane.
    std::uint64_t RowReaderScratch() const { return m_rowReaderScratch; }
    std::uint64_t ChunkReaderScratch() const { return m_chunkReaderScratch; }
    // Kept bytes per pixel at the least (bilevel 1, grey 8, else 32) as bits.
    int LeastKeptBits() const { return m_leastKeptBits; }
    // 8-bit grey, 0 black, in at least kMinParallelStrips strips of LZW or
    // Deflate: strips that decode apart, each on a thread of its own.
    static constexpr std::uint64_t kMinParallelStrips = 8;
    bool HasParallelGreyStrips() const { return m_parallelGreyStrips; }
    std::uint32_t RowsPerStrip() const { return m_rowsPerStrip; }
    std::uint64_t Strips() const { return m_strips; }
    // Resolution from the tags; false when they state none.
    bool StatedDpi(int& dpiX, int& dpiY) const;

private:
    LoadError ReadTags(tiff* tif, std::uint64_t fileBytes);

    std::uint32_t m_width = 0, m_height = 0;
    std::uint64_t m_rowReaderScratch = 0;
    std::uint64_t m_chunkReaderScratch = 0;
    int m_leastKeptBits = 32;
    bool m_statesDpi = false;
    bool m_parallelGreyStrips = false;
    std::uint32_t m_rowsPerStrip = 0;
    std::uint64_t m_strips = 0;
    int m_dpiX = 72, m_dpiY = 72;
};
