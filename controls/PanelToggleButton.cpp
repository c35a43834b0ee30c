// The toggle button's drawing: its text centred, the picture over it, an
// edge that shows the pushed look rather than the mouse.
#include "controls/PanelToggleButton.h"

#include "platform/DC.h"
#include "platform/System.h"

void CPanelToggleButton::SetPushed(bool pushed) {
    m_bPushed = pushed;
    // Redraws even when the look is unchanged, so a repeated call costs only a repaint.
    Invalidate(TRUE);
}

void CPanelToggleButton::InvertLook() {
    SetPushed(!m_bPushed);
}

void CPanelToggleButton::OnLButtonDown(UINT nFlags, CPoint point) {
    InvertLook();
    CPanelButton::OnLButtonDown(nFlags, point);
}

void CPanelToggleButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    InvertLook();
    CPanelButton::OnLButtonDblClk(nFlags, point);
}

void CPanelToggleButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    // Text colour, background mode and whatever DrawPicture() changes are undone by RestoreDC() at
    // the end; a return added in between would have to restore too.
    const int saved = pDC->SaveDC();
    const UINT state = lpDrawItemStruct->itemState;
    const bool disabled = (state & (ODS_DISABLED | ODS_GRAYED)) != 0;
    pDC->SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    pDC->SetBkMode(TRANSPARENT);
    CString text;
    GetWindowText(text);
    const CSize extent = pDC->GetTextExtent(text);

    const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    // Pushed, the text, picture and focus rectangle all move by one border; with 1-pixel borders
    // that is (1, 1). The edge stays in place.
    const CPoint offset = m_bPushed ? CPoint(bx, by) : CPoint(0, 0);
    const CRect item(lpDrawItemStruct->rcItem);
    CRect edge(item);
    pDC->DrawEdge(edge, m_bPushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
    CRect textRect(item);
    textRect.OffsetRect(offset.x, offset.y);
    pDC->DrawText(text, textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    PicturePlace place;
    // Drawn after the text, so the picture covers it where they overlap. The result and place go
    // unused: the focus rectangle follows the text, and without a picture the text still shows.
    DrawPicture(*pDC, item, state, offset, place);
    if (state & ODS_FOCUS) {
        CRect focus(0, 0, extent.cx, extent.cy);
        // Centres a text-sized rectangle as DrawText() centred the text: an item 100 wide with
        // text 40 wide starts it 30 from the left.
        focus.OffsetRect(item.left + (item.Width() - extent.cx) / 2 + offset.x,
                         item.top + (item.Height() - extent.cy) / 2 + offset.y);
        focus.InflateRect(bx, by);
        pDC->DrawFocusRect(focus);
    }
    pDC->RestoreDC(saved);
}
