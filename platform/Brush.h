#pragma once
// A solid brush: the colour rectangles are filled and framed with.

#include "platform/Types.h"

constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF cr) { CreateSolidBrush(cr); }

    bool CreateSolidBrush(COLORREF cr);
    bool DeleteObject();
    bool IsCreated() const { return m_bCreated; }
    // A null brush paints nothing.
    bool IsNull() const { return m_bNull; }
    COLORREF GetColor() const { return m_cr; }

    // The shared stock brushes (WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH); null for another id.
    static CBrush* GetStockBrush(int nStockId);

private:
    bool m_bCreated = false;
    bool m_bNull = false;
    COLORREF m_cr = RGB(255, 255, 255);
};

// A shared solid brush of a system colour (platform/System.h); never null.
CBrush* GetSysColorBrush(int nIndex);
