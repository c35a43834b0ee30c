// The general TIFF reader of libtiff, for what Qt's TIFF reader refuses.

#include <tiffio.h>

#include <memory>
#include <new>

#include "imaging/Decoders.h"
#include "imaging/Resolution.h"

LoadError DecodeTiffAsColour(const char* path, std::uint64_t maxPixelBytes, CImageData& out) {
    SilenceTiff();
    TIFF* tif = TIFFOpen(path, "rm");
    if (!tif)
        return LoadError::Damaged;
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    char message[1024] = {};
    LoadError e = LoadError::None;
    if (w == 0 || h == 0 || !TIFFRGBAImageOK(tif, message))
        e = LoadError::Unsupported;
    else if (CompactBytes(w, h, 32) > maxPixelBytes)
        e = LoadError::TooLarge;
    std::shared_ptr<std::uint32_t> pixels;
    if (e == LoadError::None) {
        pixels.reset(new (std::nothrow) std::uint32_t[std::size_t(w) * h],
                     std::default_delete<std::uint32_t[]>());
        if (!pixels)
            e = LoadError::OutOfMemory;
    }
    if (e == LoadError::None &&
        !TIFFReadRGBAImageOriented(tif, w, h, pixels.get(), ORIENTATION_TOPLEFT, 0))
        e = LoadError::Damaged;
    TIFFClose(tif);
    if (e != LoadError::None)
        return e;
    // libtiff packs red in the low byte; the levels keep 0x??RRGGBB.
    std::uint32_t* p = pixels.get();
    for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i)
        p[i] = (p[i] & 0xFF00FF00u) | ((p[i] & 0xFF) << 16) | ((p[i] >> 16) & 0xFF);
    CPixelLevel level;
    level.kind = PixelKind::Colour;
    level.width = static_cast<int>(w);
    level.height = static_cast<int>(h);
    level.stride = std::ptrdiff_t(w) * 4;
    level.bits = reinterpret_cast<const std::uint8_t*>(pixels.get());
    out.levels.assign(1, level);
    out.owners.assign(1, pixels);
    out.format = "tiff";
    return LoadError::None;
}
