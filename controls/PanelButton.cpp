// The panel buttons' drawing: a picture centred on the face (cropped equally
// on both sides when it is larger), a 3-D edge and the focus rectangle.
#include "controls/PanelButton.h"

#include <algorithm>

#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "platform/System.h"
#include "platform/ToolTipCtrl.h"

namespace {

// Where a picture of size length goes along one side of a face that leaves
// border on each side of the item: offset from the item's origin, and the
// first pixel of the picture shown.
struct Axis {
    int offset;
    int skip;
};

Axis CentreOnFace(int face, int length, int border) {
    int a = border + (face - length) / 2;
    int skip = 0;
    if (a < 2 * border) {
        // Larger than the face: cropped equally on both sides.
        a = 2 * border;
        skip = (length - face) / 2;
    }
    return Axis{a, skip};
}

// Every second pixel of each row in the button face's colour, shifted by one
// on odd rows: a checkerboard over the picture.
void GreyPicture(CDC& picture, int w, int h) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; i += 2)
            picture.SetPixel(i + (j % 2), j, face);
    }
}

}  // namespace

void CPanelButton::SetBitmaps(UINT normal, UINT pressed, UINT disabled) {
    m_nBitmapNormal = normal;
    m_nBitmapPressed = pressed;
    m_nBitmapDisabled = disabled;
}

void CPanelButton::PreSubclassWindow() {
    CString text;
    GetWindowText(text);
    CToolTipCtrl().AddTool(this, text);
    CButton::PreSubclassWindow();
}

UINT CPanelButton::ChoosePicture(UINT state, bool& grey) const {
    grey = false;
    if (state & ODS_SELECTED)
        return m_nBitmapPressed ? m_nBitmapPressed : m_nBitmapNormal;
    if (state & (ODS_DISABLED | ODS_GRAYED)) {
        grey = m_nBitmapDisabled == 0;
        return grey ? m_nBitmapNormal : m_nBitmapDisabled;
    }
    return m_nBitmapNormal;
}

bool CPanelButton::DrawPicture(CDC& dc, const RECT& item, UINT state, CPoint offset,
                               PicturePlace& place) {
    const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    CRect face(item);
    face.DeflateRect(2 * bx, 2 * by);
    bool grey = false;
    CBitmap bitmap;
    BITMAP info;
    if (!bitmap.LoadBitmap(ChoosePicture(state, grey), LR_LOADMAP3DCOLORS) ||
        !bitmap.GetBitmap(info))
        return false;
    const int w = info.bmWidth, h = info.bmHeight;
    const Axis across = CentreOnFace(face.Width(), w, bx);
    const Axis down = CentreOnFace(face.Height(), h, by);
    CDC picture;
    if (!picture.CreateCompatibleDC(&dc))
        return false;
    CBitmap* previous = picture.SelectObject(&bitmap);
    if (grey)
        GreyPicture(picture, w, h);
    const int x = across.offset + bx, y = down.offset + by;
    const int copyW = std::min(w - across.skip, face.Width() - x - offset.x);
    const int copyH = std::min(h - down.skip, face.Height() - y - offset.y);
    if (copyW > 0 && copyH > 0) {
        dc.BitBlt(item.left + x + offset.x, item.top + y + offset.y, copyW, copyH, &picture,
                  across.skip, down.skip, SRCCOPY);
    }
    picture.SelectObject(previous);
    place.corner = CPoint(across.offset, down.offset);
    place.size = CSize(w, h);
    return true;
}

void CPanelButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    const int saved = pDC->SaveDC();
    const UINT state = lpDrawItemStruct->itemState;
    const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    const bool pressed = (state & ODS_SELECTED) != 0;
    const CPoint offset = pressed ? CPoint(bx, by) : CPoint(0, 0);
    CRect item(lpDrawItemStruct->rcItem);
    CRect edge(item);
    pDC->DrawEdge(edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
    PicturePlace place;
    if (DrawPicture(*pDC, item, state, offset, place) && (state & ODS_FOCUS)) {
        const int left = item.left + place.corner.x + offset.x;
        const int top = item.top + place.corner.y + offset.y;
        pDC->DrawFocusRect(
            CRect(left, top, left + place.size.cx + 2 * bx, top + place.size.cy + 2 * by));
    }
    pDC->RestoreDC(saved);
}
