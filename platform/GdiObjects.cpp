// Pens and brushes: plain values. Bitmaps, whose pixels live in a QImage
// shared with the device contexts, are platform/qt/Bitmaps.cpp's.

#include "platform/Brush.h"
#include "platform/Pen.h"

// Checks before it assigns, so a refused style or a negative width leaves the pen as it was. A
// width of 0 is accepted.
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

// Resets every member to its default; a second call in a row returns false.
bool CPen::DeleteObject() {
    bool was = m_bCreated;
    *this = CPen();
    return was;
}

bool CBrush::CreateSolidBrush(COLORREF cr) {
    m_bCreated = true;
    // A copy of the null stock brush would still carry this mark.
    m_bNull = false;
    m_cr = cr;
    return true;
}

bool CBrush::DeleteObject() {
    bool was = m_bCreated;
    *this = CBrush();
    return was;
}

// The brushes are function statics shared by all callers: a change made through the pointer is
// seen by everyone who asks for that id.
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
