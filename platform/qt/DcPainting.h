#pragma once
// Private: the painters of a device context and the pixels it draws on.

#include <QImage>
#include <QPainter>
#include <memory>

#include "platform/qt/BitmapData.h"
#include "platform/qt/DcHandle.h"

namespace platform_qt {

struct DcPainters {
    // Paint DC: the painter of the current paint event, owned by the window.
    QPainter* external = nullptr;
    // Memory DC: its own painter on the selected bitmap, while it is open.
    std::unique_ptr<QPainter> own;
    // A paint DC on a page (a PDF): lines go out as paths, not as pixels.
    bool vector = false;
};

// The painter to draw with, in client pixels; null where there is nothing to draw on.
QPainter* PainterOf(HDC h);
// The selected bitmap's image for direct pixel access, which may mix with
// the painter's drawing; null if none.
QImage* ImageOf(HDC h);

}  // namespace platform_qt

// Creates a paint DC over a painter that the caller keeps open while the DC lives.
HDC CreatePaintDCHandle(QPainter* pPainter);
// The same over a page's painter: one-pixel lines are stroked as paths one
// unit wide instead of being set pixel by pixel.
HDC CreateVectorDCHandle(QPainter* pPainter);
