/*
 * Turns the densities stated in TIFF tags, a BMP header or EXIF data into whole dots per inch.
 * Each of the three readers collects a raw value per axis, passes it through DensityToDpi and lets
 * ResolveDpi fill in an axis that failed. When neither axis is usable they return false and leave
 * their outputs untouched. SettleDpi has to come after the reader, since it either keeps the
 * values already in the image data or overwrites them.
 */
#include "imaging/Resolution.h"

#include <libexif/exif-data.h>
#include <tiffio.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "imaging/ImageData.h"

// Writes dpi only on success. A BMP's 11811 pixels per metre times 0.0254 gives 299.9994, rounded
// to 300; 0.4 per inch rounds to 0 and is refused.
bool DensityToDpi(double density, double unitsPerInch, int& dpi) {
    // NaN fails density > 0, so the negated test refuses it along with zero and negative values.
    if (!(density > 0) || !std::isfinite(density))
        return false;
    double value = std::round(density * unitsPerInch);
    if (value < 1 || value > 1e6)
        return false;
    dpi = static_cast<int>(value);
    return true;
}

void ResolveDpi(bool hasX, int x, bool hasY, int y, int& dpiX, int& dpiY) {
    if (!hasX && !hasY) {
        dpiX = dpiY = kAssumedDpi;
        return;
    }
    dpiX = hasX ? x : y;
    dpiY = hasY ? y : x;
}

void SettleDpi(bool stated, CImageInfo::Source source, CImageData& out) {
    if (stated) {
        out.dpiSource = source;
        return;
    }
    out.dpiX = out.dpiY = kAssumedDpi;
    out.dpiSource = CImageInfo::Source::None;
}

namespace {

void IgnoreTiffMessage(const char*, const char*, va_list) {}

double UnitsPerInch(int unit) {
    return unit == RESUNIT_CENTIMETER ? 2.54 : 1.0;
}

}  // namespace

void SilenceTiff() {
    // The initialiser of a static local runs once even when several threads arrive together, so
    // decoders may call this as often as they like.
    static const bool once = [] {
        TIFFSetErrorHandler(IgnoreTiffMessage);
        TIFFSetWarningHandler(IgnoreTiffMessage);
        return true;
    }();
    (void)once;
}

bool ReadTiffDpi(TIFF* tif, int& dpiX, int& dpiY) {
    float x = 0, y = 0;
    std::uint16_t unit = RESUNIT_INCH;
    bool hasX = TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x) == 1;
    bool hasY = TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y) == 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    // Unit "none" states an aspect ratio only.
    if (unit == RESUNIT_NONE)
        return false;
    int dx = 0, dy = 0;
    // A tag that is present but unusable, such as 0, counts as not stated, so the other axis can
    // stand in for it.
    hasX = hasX && DensityToDpi(x, UnitsPerInch(unit), dx);
    hasY = hasY && DensityToDpi(y, UnitsPerInch(unit), dy);
    if (!hasX && !hasY)
        return false;
    ResolveDpi(hasX, dx, hasY, dy, dpiX, dpiY);
    return true;
}

namespace {

std::int32_t ReadLe32(const unsigned char* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (p[1] << 8) | (p[2] << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

}  // namespace

bool ReadBmpDpi(const unsigned char* header, unsigned long length, int& dpiX, int& dpiY) {
    // File header (14 bytes), then an info header of at least 40 bytes holds
    // the pixels per metre at offsets 24 and 28; the 12-byte core header has none.
    if (length < 46)
        return false;
    std::int32_t infoSize = ReadLe32(header + 14);
    if (infoSize < 40)
        return false;
    int dx = 0, dy = 0;
    // Read as signed, so a value with the top bit set is negative and DensityToDpi refuses it.
    bool hasX = DensityToDpi(ReadLe32(header + 38), 0.0254, dx);
    bool hasY = DensityToDpi(ReadLe32(header + 42), 0.0254, dy);
    if (!hasX && !hasY)
        return false;
    ResolveDpi(hasX, dx, hasY, dy, dpiX, dpiY);
    return true;
}

namespace {

bool ExifRationalValue(ExifData* exif, ExifTag tag, double& value) {
    ExifEntry* e = exif_content_get_entry(exif->ifd[EXIF_IFD_0], tag);
    if (!e || e->format != EXIF_FORMAT_RATIONAL || e->components < 1 || e->size < 8)
        return false;
    ExifRational r = exif_get_rational(e->data, exif_data_get_byte_order(exif));
    if (r.denominator == 0)
        return false;
    value = static_cast<double>(r.numerator) / r.denominator;
    return true;
}

// A missing or malformed unit counts as inches, the EXIF default.
int ExifUnit(ExifData* exif) {
    ExifEntry* e = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_RESOLUTION_UNIT);
    if (!e || e->format != EXIF_FORMAT_SHORT || e->size < 2)
        return 2;
    return exif_get_short(e->data, exif_data_get_byte_order(exif));
}

}  // namespace

bool ReadExifDpi(const unsigned char* app1, unsigned int length, int& dpiX, int& dpiY) {
    ExifData* exif = exif_data_new();
    if (!exif)
        return false;
    // Parse only: no fixing up of missing tags, which would invent 72 dpi.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif, app1, length);
    double x = 0, y = 0;
    bool hasX = ExifRationalValue(exif, EXIF_TAG_X_RESOLUTION, x);
    bool hasY = ExifRationalValue(exif, EXIF_TAG_Y_RESOLUTION, y);
    int unit = ExifUnit(exif);
    // x, y and unit are copies by now, so the parsed data can go before the early returns below,
    // none of which then has to free it.
    exif_data_unref(exif);
    // EXIF units: 1 none, 2 inch, 3 centimetre.
    if (unit != 2 && unit != 3)
        return false;
    double perInch = unit == 3 ? 2.54 : 1.0;
    int dx = 0, dy = 0;
    hasX = hasX && DensityToDpi(x, perInch, dx);
    hasY = hasY && DensityToDpi(y, perInch, dy);
    if (!hasX && !hasY)
        return false;
    ResolveDpi(hasX, dx, hasY, dy, dpiX, dpiY);
    return true;
}
