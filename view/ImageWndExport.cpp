// What the image window lends to an export: its overlays drawn over the
// whole image at zoom 1, and loading without a window for exports that run
// without a display.

#include "view/ImageWnd.h"

#include "model/Truncation.h"

void CImageWnd::DrawOverlaysAtImageScale(CDC* pDC) {
    if (!m_pRecord || !pDC)
        return;
    // The overlays read the view state: they are drawn with a view that is
    // the image at zoom 1, and the window's own view is put back after.
    const double zoom = m_dZoom, offsetX = m_dOffsetX, offsetY = m_dOffsetY;
    const CRect view = m_rcView;
    const CPoint gridScreen = m_ptGridOriginScreen;
    m_dZoom = 1.0;
    m_dOffsetX = m_dOffsetY = 0.0;
    m_rcView = CRect(0, 0, m_pRecord->GetWidth(), m_pRecord->GetHeight());
    UpdateOrigin();
    m_ptGridOriginScreen = CPoint(TruncateToInt(m_dOriginX + m_ptGridOrigin.x),
                                  TruncateToInt(m_dOriginY + m_ptGridOrigin.y));

    DrawDistanceLines(pDC);
    DrawOverlays(pDC, false);

    m_dZoom = zoom;
    m_dOffsetX = offsetX;
    m_dOffsetY = offsetY;
    m_rcView = view;
    m_ptGridOriginScreen = gridScreen;
    UpdateOrigin();
}

bool CImageWnd::LoadWithoutWindow(const CString& path, const CString& title) {
    m_strLoadError.Empty();
    auto image = std::make_unique<CImage>();
    if (!image->Load(path, CLoadOption())) {
        m_strLoadError = image->GetLastErrorText();
        return false;
    }
    m_pImage = std::move(image);
    FillRecord(path, title);
    return true;
}
