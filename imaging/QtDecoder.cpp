// TIFF and BMP through Qt's image readers, kept compact: bilevel at 1 bit per
// pixel, grey at 8, everything else at 32.

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "imaging/Decoders.h"
#include "imaging/Pyramid.h"
#include "imaging/Resolution.h"
#include "imaging/TiffLayout.h"

namespace {

bool IsGrey(QRgb c) {
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

bool AllGrey(const QVector<QRgb>& table) {
    for (QRgb c : table)
        if (!IsGrey(c))
            return false;
    return !table.isEmpty();
}

// Bits per pixel as we keep an image that the reader delivers in this format.
int CompactBitsPerPixel(QImage::Format f) {
    switch (f) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return 1;
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
        case QImage::Format_Indexed8:  // 32 if its palette has colour; checked again after decoding
        case QImage::Format_Alpha8:
            return 8;
        default:
            return 32;
    }
}

int DecodedBitsPerPixel(QImage::Format f) {
    if (f == QImage::Format_Invalid)
        return 32;
    return QImage::toPixelFormat(f).bitsPerPixel();
}

LoadError ReaderError(QImageReader::ImageReaderError e) {
    switch (e) {
        case QImageReader::FileNotFoundError:
        case QImageReader::DeviceError:
            return LoadError::CannotOpen;
        case QImageReader::UnsupportedFormatError:
            return LoadError::Unsupported;
        default:
            return LoadError::Damaged;
    }
}

// Replaces palette indices by their grey values in place.
void IndexedToGrey(QImage& image) {
    const QVector<QRgb> table = image.colorTable();
    std::uint8_t lut[256] = {};
    for (int i = 0; i < 256; ++i)
        lut[i] = i < table.size() ? qRed(table[i]) : 0;
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        std::uint8_t* row = image.scanLine(y);
        for (int x = 0; x < w; ++x)
            row[x] = lut[row[x]];
    }
    image.reinterpretAsFormat(QImage::Format_Grayscale8);
}

// The compact form a decoded image is kept in.
PixelKind CompactKind(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return image.colorCount() == 2 && AllGrey(image.colorTable()) ? PixelKind::Bilevel
                                                                          : PixelKind::Colour;
        case QImage::Format_Indexed8:
            return AllGrey(image.colorTable()) ? PixelKind::Grey : PixelKind::Colour;
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
            return PixelKind::Grey;
        default:
            return PixelKind::Colour;
    }
}

// True when the compact form is made in the decoded image's own memory.
bool CompactInPlace(QImage::Format decoded, PixelKind kind) {
    switch (kind) {
        case PixelKind::Bilevel:
            return decoded == QImage::Format_Mono;
        case PixelKind::Grey:
            return decoded == QImage::Format_Indexed8 || decoded == QImage::Format_Grayscale8;
        case PixelKind::Colour:
            return decoded == QImage::Format_RGB32 || decoded == QImage::Format_ARGB32;
    }
    return false;
}

int KeptBits(PixelKind kind) {
    return kind == PixelKind::Bilevel ? 1 : kind == PixelKind::Grey ? 8 : 32;
}

// The peak of decoding a w × h image that the reader delivers in `decoded`
// format, with scratch bytes of its own, and keeping it as `kind`.
std::uint64_t QtPeakBytes(std::uint64_t w, std::uint64_t h, QImage::Format decoded, PixelKind kind,
                          std::uint64_t scratch) {
    const std::uint64_t bytes = CompactBytes(w, h, DecodedBitsPerPixel(decoded));
    const std::uint64_t kept =
        CompactInPlace(decoded, kind) ? 0 : CompactBytes(w, h, KeptBits(kind));
    return CLoadLimits::PeakBytes(bytes, scratch, kept, PyramidBytes(w, h, kind));
}

// The kind an image of this format is most likely kept as; an indexed image
// whose palette has colour is found out after decoding.
PixelKind LikelyKind(QImage::Format f) {
    const int bits = CompactBitsPerPixel(f);
    return bits == 1 ? PixelKind::Bilevel : bits == 8 ? PixelKind::Grey : PixelKind::Colour;
}

// Converts a decoded image to its compact form; null when memory ran out.
void MakeCompact(QImage& image, PixelKind kind) {
    const QImage::Format f = image.format();
    if (kind == PixelKind::Bilevel) {
        if (f == QImage::Format_MonoLSB)
            image = image.convertToFormat(QImage::Format_Mono);
    } else if (kind == PixelKind::Grey) {
        if (f == QImage::Format_Indexed8)
            IndexedToGrey(image);
        else if (f == QImage::Format_Grayscale16)
            image = image.convertToFormat(QImage::Format_Grayscale8);
    } else if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32) {
        // Straight (not premultiplied) colour, whatever the reader gave.
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    }
}

CPixelLevel LevelOf(const QImage& image, PixelKind kind) {
    CPixelLevel level;
    level.kind = kind;
    level.width = image.width();
    level.height = image.height();
    level.stride = image.bytesPerLine();
    level.bits = image.constBits();
    if (kind == PixelKind::Bilevel) {
        level.ink[0] = static_cast<std::uint8_t>(qRed(image.color(0)));
        level.ink[1] = static_cast<std::uint8_t>(qRed(image.color(1)));
    }
    return level;
}

std::uint32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// The first bytes of a BMP: file header, then an info header.
constexpr std::size_t kBmpHeadBytes = 64;

// What Qt's BMP reader passes over: a declared size beyond our limits (it
// calls that a damaged file) and uncompressed pixel data cut short (it
// returns the missing rows as black and reports nothing).
LoadError CheckBmpHeader(const unsigned char* h, std::size_t n, std::uint64_t fileSize,
                         const CLoadLimits& limits) {
    const std::uint32_t offset = Le(h + 10, 4), infoSize = Le(h + 14, 4);
    std::uint64_t width, height;
    unsigned bpp, compression = 0;
    if (infoSize == 12 && n >= 26) {  // the old core header
        width = Le(h + 18, 2), height = Le(h + 20, 2), bpp = Le(h + 24, 2);
    } else if (infoSize >= 40 && n >= 34) {
        width = Le(h + 18, 4);
        const std::int32_t signedHeight = static_cast<std::int32_t>(Le(h + 22, 4));
        height = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(signedHeight)));
        bpp = Le(h + 28, 2);
        compression = Le(h + 30, 4);
    } else {
        return LoadError::Damaged;
    }
    if (static_cast<std::int32_t>(Le(h + 18, 4)) < 0 && infoSize >= 40)
        return LoadError::Damaged;
    // Embedded JPEG or PNG (4, 5) and depths other than these are kinds of
    // BMP that no reader here decodes.
    if (compression == 4 || compression == 5)
        return LoadError::Unsupported;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return LoadError::Unsupported;
    const QImage::Format decoded = bpp == 1   ? QImage::Format_Mono
                                   : bpp <= 8 ? QImage::Format_Indexed8
                                              : QImage::Format_RGB32;
    const LoadError e = limits.Admit(QtPeakBytes(width, height, decoded, LikelyKind(decoded), 0));
    if (e != LoadError::None)
        return e;
    // 0 uncompressed, 3 and 6 bit fields: rows of fixed size.
    if (compression == 0 || compression == 3 || compression == 6) {
        const std::uint64_t rowBytes = (width * bpp + 31) / 32 * 4;
        if (height == 0 || fileSize < offset + rowBytes * height)
            return LoadError::Damaged;
    }
    return LoadError::None;
}

// What a reader keeps of its own while it decodes: Qt's TIFF reader reads
// 1-bit, 8-bit and 16-bit-a-channel RGB images row by row, the rest through
// libtiff's RGBA reader, which decodes a strip or tile at a time.
struct QtScratch {
    std::uint64_t rowReader = 0;
    std::uint64_t chunkReader = 0;

    std::uint64_t For(QImage::Format f) const {
        switch (f) {
            case QImage::Format_Mono:
            case QImage::Format_Indexed8:
            case QImage::Format_Grayscale8:
            case QImage::Format_RGBX64:
            case QImage::Format_RGBA64:
            case QImage::Format_RGBA64_Premultiplied:
                return rowReader;
            default:
                return chunkReader;
        }
    }
};

// Decodes with Qt's reader for `qtFormat` ("tiff" or "bmp"). readFailed
// tells a failure of the reader itself from a refusal of ours.
LoadError DecodeWithQt(const CImageFile& file, const char* qtFormat, const QtScratch& scratch,
                       const CLoadLimits& limits, CImageData& out, bool& readFailed) {
    readFailed = false;
    QFile device;
    const int fd = file.Duplicate();
    if (fd < 0 || !device.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return LoadError::CannotOpen;
    }
    // libtiff reports every unknown tag and unsupported variant on standard
    // error; a failure reaches the user as our own sentence instead.
    SilenceTiff();
    QImageReader reader(&device, qtFormat);
    // Qt's own limit counts 32 bits for every pixel and refuses large bilevel
    // scans; our limits count the pixels as we keep them.
    reader.setAllocationLimit(0);
    reader.setAutoTransform(false);
    // Qt's BMP reader states a top-down image's height as negative.
    const QSize size(reader.size().width(), std::abs(reader.size().height()));
    if (size.isEmpty())
        return reader.canRead() ? LoadError::Damaged : ReaderError(reader.error());
    const QImage::Format decodedFormat = reader.imageFormat();
    LoadError e = limits.Admit(QtPeakBytes(size.width(), size.height(), decodedFormat,
                                           LikelyKind(decodedFormat), scratch.For(decodedFormat)));
    if (e != LoadError::None)
        return e;

    auto image = std::make_shared<QImage>();
    if (!reader.read(image.get()) || image->isNull()) {
        readFailed = true;
        return ReaderError(reader.error());
    }
    // An indexed image with a colour palette grows fourfold when made compact.
    const PixelKind kind = CompactKind(*image);
    e = limits.Admit(QtPeakBytes(image->width(), image->height(), image->format(), kind, 0));
    if (e != LoadError::None)
        return e;
    MakeCompact(*image, kind);
    if (image->isNull())
        return LoadError::OutOfMemory;

    out.levels.assign(1, LevelOf(*image, kind));
    out.owners.assign(1, image);
    out.format = qtFormat;
    return LoadError::None;
}

}  // namespace

LoadError DecodeBmp(const CImageFile& file, const CLoadLimits& limits, CImageData& out) {
    unsigned char head[kBmpHeadBytes] = {};
    const std::size_t n = file.ReadAt(0, head, sizeof head);
    LoadError e = CheckBmpHeader(head, n, file.Size(), limits);
    bool readFailed = false;
    if (e == LoadError::None)
        e = DecodeWithQt(file, "bmp", QtScratch(), limits, out, readFailed);
    if (e == LoadError::None)
        SettleDpi(ReadBmpDpi(head, n, out.dpiX, out.dpiY), CImageInfo::Source::BmpPixelsPerMetre,
                  out);
    return e;
}

LoadError DecodeTiff(const CImageFile& file, const CLoadLimits& limits, CImageData& out) {
    CTiffLayout layout;
    LoadError e = layout.Read(file, limits);
    if (e != LoadError::None)
        return e;
    // A strip that does not decode whole is refused, as a JPEG cut short is,
    // where Qt's reader would show what libtiff made of it.
    if (layout.HasParallelGreyStrips()) {
        e = DecodeTiffStrips(file, layout, limits, out);
    } else {
        bool readFailed = false;
        e = DecodeWithQt(file, "tiff",
                         QtScratch{layout.RowReaderScratch(), layout.ChunkReaderScratch()}, limits,
                         out, readFailed);
        if (readFailed) {
            // Qt's TIFF reader handles common layouts only; libtiff's general
            // reader takes the rest (partial tiles, planar 16-bit, old JPEG, ...).
            const LoadError fallback = DecodeTiffAsColour(file, layout, limits, out);
            e = fallback == LoadError::Unsupported ? e : fallback;
        }
    }
    if (e == LoadError::None)
        SettleDpi(layout.StatedDpi(out.dpiX, out.dpiY), CImageInfo::Source::TiffTags, out);
    return e;
}
