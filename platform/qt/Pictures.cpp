/*
 * Turns a registered picture id into a Qt image, and recolours greys to the system's 3-D colours.
 * LoadPicture decodes, then flattens onto the button face; Map3DColors is a separate step on the
 * 32-bit result.
 */
#include "platform/qt/Pictures.h"

#include <QPainter>
#include <utility>

#include "platform/System.h"
#include "platform/Resources.h"

namespace {

// XPM data wins over encoded data; an id with neither, or data Qt cannot decode, gives a null
// image.
QImage DecodePicture(UINT nID) {
    std::vector<const char* const*> xpms = RegisteredPictures(nID);
    if (!xpms.empty()) {
        return QImage(xpms.front());
    }
    const unsigned char* data = nullptr;
    size_t size = 0;
    if (!RegisteredEncodedPicture(nID, data, size)) {
        return QImage();
    }
    return QImage::fromData(data, static_cast<int>(size));
}

}  // namespace

QImage LoadPicture(UINT nID) {
    QImage picture = DecodePicture(nID);
    if (picture.isNull()) {
        return picture;
    }
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    QImage opaque(picture.size(), QImage::Format_RGB32);
    // Filled before painting, so that transparent and half-transparent pixels blend with the face
    // colour.
    opaque.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    return opaque;
}

void Map3DColors(QImage& image) {
    const std::pair<QRgb, int> mapping[] = {
        {qRgb(128, 128, 128), COLOR_3DSHADOW},
        {qRgb(192, 192, 192), COLOR_3DFACE},
        {qRgb(223, 223, 223), COLOR_3DLIGHT},
    };
    for (int y = 0; y < image.height(); ++y) {
        // Reading pixels as QRgb needs a 32-bit format, such as LoadPicture's.
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            for (const auto& [from, index] : mapping) {
                if (row[x] == from) {
                    COLORREF to = GetSysColor(index);
                    row[x] = qRgb(GetRValue(to), GetGValue(to), GetBValue(to));
                    // Stops at the first match, so that a shadow colour that happens to be 192
                    // grey is not mapped again to the face colour.
                    break;
                }
            }
        }
    }
}
