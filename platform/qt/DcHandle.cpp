#include "platform/qt/DcHandle.h"

#include "platform/qt/DcDrawing.h"
#include "platform/qt/DcPainting.h"

HDC__::HDC__(Kind k) : kind(k), painters(std::make_unique<platform_qt::DcPainters>()) {
    attr.pPen = &stockPen;
    attr.pBrush = &stockBrush;
    if (kind == Kind::Memory) {
        initialBitmap.CreateCompatibleBitmap(nullptr, 1, 1);
        pBitmap = &initialBitmap;
        bitmap = initialBitmap.Data();
    }
}

HDC__::~HDC__() {
    platform_qt::EndPainting(this);
}

namespace platform_qt {

QPainter* PainterOf(HDC h) {
    switch (h->kind) {
        case HDC__::Kind::Paint:
            return h->painters->external;
        case HDC__::Kind::Window:
            return nullptr;
        case HDC__::Kind::Memory:
            break;
    }
    std::unique_ptr<QPainter>& own = h->painters->own;
    if (!own) {
        if (!h->bitmap || h->bitmap->image.isNull()) {
            return nullptr;
        }
        own = std::make_unique<QPainter>(&h->bitmap->image);
        // Without a clip the painter's line and text paths test every span
        // against the whole coordinate range, several times slower.
        own->setClipRect(h->bitmap->image.rect());
    }
    return own.get();
}

double DeviceRatioOf(HDC h) {
    switch (h->kind) {
        case HDC__::Kind::Paint: {
            // A page keeps its lines as paths, in the page's own units.
            if (h->painters->vector) {
                return 1.0;
            }
            const QPaintDevice* device =
                h->painters->external ? h->painters->external->device() : nullptr;
            return device ? device->devicePixelRatio() : 1.0;
        }
        case HDC__::Kind::Window:
            return h->windowRatio;
        case HDC__::Kind::Memory:
            break;
    }
    return h->bitmap && !h->bitmap->image.isNull() ? h->bitmap->image.devicePixelRatio() : 1.0;
}

void EndPainting(HDC h) {
    h->painters->own.reset();
}

QImage* ImageOf(HDC h) {
    if (h->kind != HDC__::Kind::Memory || !h->bitmap) {
        return nullptr;
    }
    // The painter writes straight into the image's pixels and keeps none of
    // them, so it stays open while they are read or written; only an image
    // that shares its pixels must end it, since a write then copies them.
    if (!h->bitmap->image.isDetached()) {
        EndPainting(h);
    }
    return &h->bitmap->image;
}

}  // namespace platform_qt

HDC CreatePaintDCHandle(QPainter* pPainter) {
    auto* h = new HDC__(HDC__::Kind::Paint);
    h->painters->external = pPainter;
    return h;
}

HDC CreateVectorDCHandle(QPainter* pPainter) {
    HDC h = CreatePaintDCHandle(pPainter);
    h->painters->vector = true;
    return h;
}

HDC CreateWindowDCHandle(double ratio) {
    auto* h = new HDC__(HDC__::Kind::Window);
    h->windowRatio = ratio;
    return h;
}

void DeleteDCHandle(HDC hDC) {
    delete hDC;
}
