#pragma once
// A pen: the style, width and colour lines are drawn with.

#include "platform/Types.h"

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;  // 18 pixels on, 6 off
constexpr int PS_DOT = 2;   // 3 pixels on, 3 off
constexpr int PS_NULL = 5;

class CPen {
public:
    CPen() = default;
    CPen(int nStyle, int nWidth, COLORREF cr) { CreatePen(nStyle, nWidth, cr); }

    // False for an unknown style or a negative width; the pen is then unchanged.
    bool CreatePen(int nStyle, int nWidth, COLORREF cr);
    bool DeleteObject();
    bool IsCreated() const { return m_bCreated; }

    int GetStyle() const { return m_nStyle; }
    int GetWidth() const { return m_nWidth; }
    COLORREF GetColor() const { return m_cr; }

private:
    bool m_bCreated = false;
    int m_nStyle = PS_SOLID;
    int m_nWidth = 1;
    COLORREF m_cr = RGB(0, 0, 0);
};
