#include "dockpad/DockPadButton.h"

#include "platform/DC.h"
#include "platform/System.h"

bool CDockPadButton::SetPicture(UINT pictureId) {
    // The pictures' grey face becomes the button face.
    return m_picture.LoadBitmap(pictureId, LR_LOADMAP3DCOLORS);
}

void CDockPadButton::SetPushed(bool pushed) {
    if (m_bPushed == pushed)
        return;
    m_bPushed = pushed;
    Invalidate();
}

// Button pixels: the face, its edge, and the picture one pixel lower and to
// the right while sunk, as a pressed button looks.
void CDockPadButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!dc)
        return;
    CRect face = lpDrawItemStruct->rcItem;
    const bool sunk = m_bPushed || (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(face, GetSysColor(COLOR_3DFACE));
    dc->DrawEdge(face, sunk ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    DrawPicture(*dc, face, sunk ? 1 : 0);
    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        CRect focus = face;
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(focus);
    }
}

void CDockPadButton::DrawPicture(CDC& dc, const CRect& face, int shift) {
    BITMAP size;
    if (!m_picture.GetBitmap(size))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CBitmap* previous = memory.SelectObject(&m_picture);
    const int x = face.left + (face.Width() - size.bmWidth) / 2 + shift;
    const int y = face.top + (face.Height() - size.bmHeight) / 2 + shift;
    dc.BitBlt(x, y, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
}
