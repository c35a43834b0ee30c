#include "imaging/TiffLayout.h"

#include <tiffio.h>

#include "imaging/Decoders.h"
#include "imaging/Pyramid.h"
#include "imaging/Resolution.h"
#include "imaging/TiffHandle.h"

namespace {

// Depths that libtiff's general reader or Qt's reader decode.
bool DecodableBitsPerSample(unsigned bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 32;
}

PixelKind KindOfBits(int bits) {
    return bits == 1 ? PixelKind::Bilevel : bits == 8 ? PixelKind::Grey : PixelKind::Colour;
}

constexpr std::uint64_t kMinBytesPerChunkInFile = 4;

// Bytes of a codec's own rows: the fax codecs keep two arrays of runs a row,
// and the others less.
std::uint64_t CodecRowBytes(std::uint32_t width) {
    return MultiplyBytes(width, 16);
}

// Samples as Qt's reader takes them: unsigned, rows in the order stored.
bool IsUnsigned(TIFF* tif) {
    std::uint16_t format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    return format == SAMPLEFORMAT_UINT;
}

bool IsLzwOrDeflate(TIFF* tif) {
    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    return compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE ||
           compression == COMPRESSION_DEFLATE;
}

}  // namespace

LoadError CTiffLayout::Read(const CImageFile& file, const CLoadLimits& limits) {
    // "O": the strip offsets are not loaded yet; what loading them would take
    // is counted below before any reader does.
    CTiffHandle handle(file, limits, "rmO");
    if (!handle.Get())
        return handle.Failure();
    const LoadError e = ReadTags(handle.Get(), file.Size());
    if (e != LoadError::None)
        return e;
    const std::uint64_t least = CompactBytes(m_width, m_height, m_leastKeptBits);
    return limits.Admit(
        CLoadLimits::PeakBytes(least, m_rowReaderScratch, 0,
                               PyramidBytes(m_width, m_height, KindOfBits(m_leastKeptBits))));
}

LoadError CTiffLayout::ReadTags(TIFF* tif, std::uint64_t fileBytes) {
    std::uint16_t samples = 1, bits = 1, planar = PLANARCONFIG_CONTIG, photometric = 0;
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &m_width) != 1 ||
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &m_height) != 1 || m_width == 0 || m_height == 0)
        return LoadError::Damaged;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    if (samples < 1 || samples > kMaxSamplesPerPixel || !DecodableBitsPerSample(bits))
        return LoadError::Unsupported;
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK ||
                      photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_PALETTE;
    m_leastKeptBits = samples == 1 && bits == 1 ? 1 : samples == 1 && grey ? 8 : 32;

    // libtiff computes these in 64 bits and answers 0 where even that overflows.
    const bool tiled = TIFFIsTiled(tif) != 0;
    const std::uint64_t chunkBytes = tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
    const std::uint64_t chunks = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    if (chunkBytes == 0 || chunks == 0)
        return LoadError::TooLarge;
    // The file lists an offset and a byte count of at least two bytes each
    // for every strip or tile beyond the one whose values fit in the tags;
    // libtiff would make up the rest of a shorter list, as zeros.
    if (chunks > 1 && MultiplyBytes(chunks, kMinBytesPerChunkInFile) > fileBytes)
        return LoadError::Damaged;
    const std::uint64_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    // Each strip or tile has an offset and a byte count of 8 bytes each.
    const std::uint64_t lists = AddBytes(MultiplyBytes(chunks, 16), CodecRowBytes(m_width));
    m_chunkReaderScratch = AddBytes(lists, MultiplyBytes(chunkBytes, planes));
    m_rowReaderScratch = tiled ? m_chunkReaderScratch : lists;
    m_statesDpi = ReadTiffDpi(tif, m_dpiX, m_dpiY);
    m_strips = tiled ? 0 : chunks;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &m_rowsPerStrip);
    m_parallelGreyStrips = !tiled && samples == 1 && bits == 8 &&
                           photometric == PHOTOMETRIC_MINISBLACK && IsUnsigned(tif) &&
                           IsLzwOrDeflate(tif) && chunks >= kMinParallelStrips &&
                           m_rowsPerStrip > 0 && m_rowsPerStrip < m_height;
    return LoadError::None;
}

bool CTiffLayout::StatedDpi(int& dpiX, int& dpiY) const {
    if (m_statesDpi)
        dpiX = m_dpiX, dpiY = m_dpiY;
    return m_statesDpi;
}
