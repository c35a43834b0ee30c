// Pens, brushes and bitmaps: plain values, except the pixels
// of a bitmap, which live in a QImage shared with the device contexts.

#include <map>

#include "platform/Bitmap.h"
#include "platform/Brush.h"
#include "platform/Pen.h"
#include "platform/qt/BitmapData.h"
#include "platform/qt/Pictures.h"

bool CPen::CreatePen(int nStyle, int nWidth, COLORREF cr) {
    bool known = nStyle == PS_SOLID || nStyle == PS_DASH || nStyle == PS_DOT || nStyle == PS_NULL;
    if (!known || nWidth < 0) {
        return false;
    }
    m_bCreated = true;
    m_nStyle = nStyle;
    m_nWidth = nWidth;
    m_cr = cr;
    return true;
}

bool CPen::DeleteObject() {
    bool was = m_bCreated;
    *this = CPen();
    return was;
}

bool CBrush::CreateSolidBrush(COLORREF cr) {
    m_bCreated = true;
    m_bNull = false;
    m_cr = cr;
    return true;
}

bool CBrush::DeleteObject() {
    bool was = m_bCreated;
    *this = CBrush();
    return was;
}

CBrush* CBrush::GetStockBrush(int nStockId) {
    static CBrush white(RGB(255, 255, 255));
    static CBrush black(RGB(0, 0, 0));
    static CBrush null = [] {
        CBrush b;
        b.m_bCreated = true;
        b.m_bNull = true;
        return b;
    }();
    switch (nStockId) {
        case WHITE_BRUSH:
            return &white;
        case BLACK_BRUSH:
            return &black;
        case NULL_BRUSH:
            return &null;
        default:
            return nullptr;
    }
}

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

bool CBitmap::CreateCompatibleBitmap(CDC* /*pDC*/, int nWidth, int nHeight) {
    if (nWidth < 0 || nHeight < 0) {
        return false;
    }
    // An empty view still gets a frame to select, as the callers expect.
    QImage image(nWidth == 0 ? 1 : nWidth, nHeight == 0 ? 1 : nHeight, QImage::Format_RGB32);
    if (image.isNull()) {
        return false;
    }
    image.fill(0xFF000000u);
    m_pData = std::make_shared<BitmapData>();
    m_pData->image = std::move(image);
    return true;
}

bool CBitmap::LoadBitmap(UINT nID, UINT nLoadFlags) {
    QImage image = LoadPicture(nID);
    if (image.isNull()) {
        return false;
    }
    if (nLoadFlags & LR_LOADMAP3DCOLORS) {
        Map3DColors(image);
    }
    m_pData = std::make_shared<BitmapData>();
    m_pData->image = std::move(image);
    return true;
}

bool CBitmap::DeleteObject() {
    bool was = m_pData != nullptr;
    m_pData.reset();
    return was;
}

bool CBitmap::GetBitmap(BITMAP& bm) const {
    if (!m_pData) {
        return false;
    }
    bm.bmWidth = m_pData->image.width();
    bm.bmHeight = m_pData->image.height();
    return true;
}
