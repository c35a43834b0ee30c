/*
 * Saves a pixel buffer as a PNG file, replacing the target only once the whole image has been
 * encoded.
 */
#include "platform/PngFile.h"

#include <QImage>
#include <QSaveFile>

bool WritePngFile(const PixelBuffer& pixels, const CString& path) {
    if (!pixels.bits || pixels.width <= 0 || pixels.height <= 0) {
        return false;
    }
    // Wraps the caller's pixels without copying them.
    const QImage image(reinterpret_cast<const uchar*>(pixels.bits), pixels.width, pixels.height,
                       pixels.strideBytes, QImage::Format_RGB32);
    QSaveFile file(QString::fromUtf8(path.GetString(), path.GetLength()));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    // QSaveFile writes to a temporary file; until this succeeds, an existing file at the path
    // stays as it was.
    return file.commit();
}
