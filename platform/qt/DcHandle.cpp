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
    EndPainting();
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
