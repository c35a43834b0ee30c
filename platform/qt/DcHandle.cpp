#include "platform/qt/DcHandle.h"

HDC__::HDC__(Kind k) : kind(k) {
    attr.pPen = &stockPen;
    attr.pBrush = &stockBrush;
    if (kind == Kind::Memory) {
        initialBitmap.CreateCompatibleBitmap(nullptr, 1, 1);
        pBitmap = &initialBitmap;
        bitmap = initialBitmap.Data();
    }
}

HDC__::~HDC__() {
    EndPainting();
}

QPainter* HDC__::Painter() {
    switch (kind) {
        case Kind::Paint:
            return pExternalPainter;
        case Kind::Window:
            return nullptr;
        case Kind::Memory:
            break;
    }
    if (!m_pPainter) {
        if (!bitmap || bitmap->image.isNull()) {
            return nullptr;
        }
        m_pPainter = std::make_unique<QPainter>(&bitmap->image);
        // Without a clip the painter's line and text paths test every span
        // against the whole coordinate range, several times slower.
        m_pPainter->setClipRect(bitmap->image.rect());
    }
    return m_pPainter.get();
}

void HDC__::EndPainting() {
    m_pPainter.reset();
}

QImage* HDC__::Image() {
    if (kind != Kind::Memory || !bitmap) {
        return nullptr;
    }
    // The painter writes straight into the image's pixels and keeps none of
    // them, so it stays open while they are read or written; only an image
    // that shares its pixels must end it, since a write then copies them.
    if (!bitmap->image.isDetached()) {
        EndPainting();
    }
    return &bitmap->image;
}

HDC CreatePaintDCHandle(QPainter* pPainter) {
    auto* h = new HDC__(HDC__::Kind::Paint);
    h->pExternalPainter = pPainter;
    return h;
}

HDC CreateWindowDCHandle() {
    return new HDC__(HDC__::Kind::Window);
}

void DeleteDCHandle(HDC hDC) {
    delete hDC;
}
