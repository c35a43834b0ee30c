// TIFF and BMP through Qt's image readers, kept compact: bilevel at 1 bit per
// pixel, grey at 8, everything else at 32.

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "imaging/Decoders.h"
#include "imaging/Resolution.h"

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

// What Qt's BMP reader passes over: a declared size beyond our bound (it
// calls that a damaged file) and uncompressed pixel data cut short (it
// returns the missing rows as black and reports nothing).
LoadError CheckBmpHeader(const char* path, std::uint64_t maxPixelBytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return LoadError::CannotOpen;
    unsigned char h[34] = {};
    const std::size_t n = std::fread(h, 1, sizeof h, f);
    std::fseek(f, 0, SEEK_END);
    const long fileSize = std::ftell(f);
    std::fclose(f);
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
    const int keptBits = bpp == 1 ? 1 : bpp <= 8 ? 8 : 32;
    if (CompactBytes(width, height, keptBits) > maxPixelBytes)
        return LoadError::TooLarge;
    // 0 uncompressed, 3 and 6 bit fields: rows of fixed size.
    if (compression == 0 || compression == 3 || compression == 6) {
        const std::uint64_t rowBytes = (width * bpp + 31) / 32 * 4;
        if (bpp == 0 || height == 0 ||
            static_cast<std::uint64_t>(fileSize) < offset + rowBytes * height)
            return LoadError::Damaged;
    }
    return LoadError::None;
}

void ReadDpi(const char* path, FileFormat format, CImageData& out) {
    bool stated = false;
    if (format == FileFormat::Tiff) {
        stated = ReadTiffDpi(path, out.dpiX, out.dpiY);
    } else {
        unsigned char header[64] = {};
        if (std::FILE* f = std::fopen(path, "rb")) {
            size_t n = std::fread(header, 1, sizeof header, f);
            std::fclose(f);
            stated = ReadBmpDpi(header, n, out.dpiX, out.dpiY);
        }
    }
    if (!stated)
        out.dpiX = out.dpiY = 72;
}

}  // namespace

LoadError DecodeTiffOrBmp(const char* path, FileFormat format, std::uint64_t maxPixelBytes,
                          CImageData& out) {
    if (format == FileFormat::Bmp) {
        LoadError e = CheckBmpHeader(path, maxPixelBytes);
        if (e != LoadError::None)
            return e;
    }
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return LoadError::CannotOpen;
    // libtiff reports every unknown tag and unsupported variant on standard
    // error; a failure reaches the user as our own sentence instead.
    SilenceTiff();
    QImageReader reader(&file, format == FileFormat::Tiff ? "tiff" : "bmp");
    // Qt's own limit counts 32 bits for every pixel and refuses large bilevel
    // scans; our bound below counts the pixels as we keep them.
    reader.setAllocationLimit(0);
    reader.setAutoTransform(false);
    // Qt's BMP reader states a top-down image's height as negative.
    const QSize size(reader.size().width(), std::abs(reader.size().height()));
    if (size.isEmpty())
        return reader.canRead() ? LoadError::Damaged : ReaderError(reader.error());
    const QImage::Format decodedFormat = reader.imageFormat();
    const int bits =
        std::max(CompactBitsPerPixel(decodedFormat), DecodedBitsPerPixel(decodedFormat));
    if (CompactBytes(size.width(), size.height(), bits) > maxPixelBytes)
        return LoadError::TooLarge;

    auto image = std::make_shared<QImage>();
    if (!reader.read(image.get()) || image->isNull()) {
        // Qt's TIFF reader handles common layouts only; libtiff's general
        // reader takes the rest (partial tiles, planar 16-bit, old JPEG, ...).
        if (format != FileFormat::Tiff)
            return ReaderError(reader.error());
        LoadError e = DecodeTiffAsColour(path, maxPixelBytes, out);
        if (e == LoadError::None)
            ReadDpi(path, format, out);
        return e == LoadError::Unsupported ? ReaderError(reader.error()) : e;
    }
    // An indexed image with a colour palette grows fourfold when made compact.
    const PixelKind kind = CompactKind(*image);
    const int keptBits = kind == PixelKind::Bilevel ? 1 : kind == PixelKind::Grey ? 8 : 32;
    if (CompactBytes(image->width(), image->height(), keptBits) > maxPixelBytes)
        return LoadError::TooLarge;
    MakeCompact(*image, kind);
    if (image->isNull())
        return LoadError::OutOfMemory;

    out.levels.assign(1, LevelOf(*image, kind));
    out.owners.assign(1, image);
    out.format = format == FileFormat::Tiff ? "tiff" : "bmp";
    ReadDpi(path, format, out);
    return LoadError::None;
}
