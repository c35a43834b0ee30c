// The window's own dialogs (comment, ruler, grid and measurement settings).
// The dialogs themselves come with their own work; until then the settings
// operations keep the values they are given and redraw what depends on them,
// and the Show operations open nothing.

#include "view/ImageWnd.h"

void CImageWnd::ShowComment() {}

void CImageWnd::ShowRulerSettings() {
    ApplyRulerSettings(m_dRulerLength, m_dRulerTick, m_nRulerUnit, m_bRulerVertical);
}

void CImageWnd::ApplyRulerSettings(double length, double tick, int unit, bool vertical) {
    m_dRulerLength = length;
    m_dRulerTick = tick;
    m_nRulerUnit = unit;
    m_bRulerVertical = vertical;
}

void CImageWnd::ShowGridSettings() {
    ApplyGridSettings(m_dGridSpacing, m_nGridUnit, m_nGridStyle);
}

void CImageWnd::ApplyGridSettings(double spacing, int unit, int style) {
    m_dGridSpacing = spacing;
    m_nGridUnit = unit;
    m_nGridStyle = style;
    if (m_bShowGrid)
        Render();
}

void CImageWnd::ShowMeasureSettings() {}
