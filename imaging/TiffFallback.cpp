// The general TIFF reader of libtiff, for what Qt's TIFF reader refuses.

#include <tiffio.h>

#include <memory>
#include <new>

#include "imaging/Decoders.h"
#include "imaging/Pyramid.h"
#include "imaging/TiffHandle.h"
#include "imaging/TiffLayout.h"

// Decodes the page to 32-bit colour whatever its kind, after Qt's reader has failed on it.
// Answering Unsupported makes DecodeTiff report the earlier error instead of this one. out is
// written only once all pixels are ready.
LoadError DecodeTiffAsColour(const CImageFile& file, const CTiffLayout& layout,
                             const CLoadLimits& limits, CImageData& out) {
    const std::uint32_t w = layout.Width(), h = layout.Height();
    const std::uint64_t bytes = CompactBytes(w, h, 32);
    // The third figure is 0 because the channels are swapped in place, so no second copy of the
    // pixels is made.
    LoadError e = limits.Admit(CLoadLimits::PeakBytes(bytes, layout.ChunkReaderScratch(), 0,
                                                      PyramidBytes(w, h, PixelKind::Colour)));
    if (e != LoadError::None)
        return e;
    CTiffHandle handle(file, limits, "rm");
    TIFF* tif = handle.Get();
    if (!tif)
        return handle.Failure();
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message))
        return LoadError::Unsupported;
    std::shared_ptr<std::uint32_t> pixels(new (std::nothrow) std::uint32_t[std::size_t(w) * h],
                                          std::default_delete<std::uint32_t[]>());
    if (!pixels)
        return LoadError::OutOfMemory;
    if (!TIFFReadRGBAImageOriented(tif, w, h, pixels.get(), ORIENTATION_TOPLEFT, 0))
        return handle.Failure();
    // libtiff packs red in the low byte; the levels keep 0x??RRGGBB.
    std::uint32_t* p = pixels.get();
    // Swaps red and blue and leaves alpha and green: 0xFF332211 becomes 0xFF112233.
    for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i)
        p[i] = (p[i] & 0xFF00FF00u) | ((p[i] & 0xFF) << 16) | ((p[i] >> 16) & 0xFF);
    CPixelLevel level;
    level.kind = PixelKind::Colour;
    level.width = static_cast<int>(w);
    level.height = static_cast<int>(h);
    level.stride = std::ptrdiff_t(w) * 4;
    level.bits = reinterpret_cast<const std::uint8_t*>(pixels.get());
    out.levels.assign(1, level);
    // The level only points at the pixels; this shared owner keeps them alive after the local
    // pointer goes.
    out.owners.assign(1, pixels);
    out.format = "tiff";
    return LoadError::None;
}
