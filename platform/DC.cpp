// CDC: the device context's state (selected objects, colours, modes, the
// saved states, the current position) is plain data kept here; each drawing
// call checks its arguments and hands one primitive to the Qt side, which
// draws it on the surface with that state (platform/qt/DcDrawing.h).

#include "platform/DC.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Bitmap.h"
#include "platform/Brush.h"
#include "platform/Pen.h"
#include "platform/System.h"
#include "platform/qt/DcDrawing.h"
#include "platform/qt/DcHandle.h"

using namespace platform_qt;

CDC::CDC() = default;

// An owned handle dies with this object. One that was only attached lives on, so its back pointer
// is cleared when it names this object; otherwise FromHandle would go on returning a destroyed
// CDC.
CDC::~CDC() {
    if (m_bOwnsHandle) {
        DeleteDC();
    } else if (m_hDC && m_hDC->pOwner == this) {
        m_hDC->pOwner = nullptr;
    }
}

// Prefers the object recorded as the handle's owner. Without one, a wrapper is made on the first
// call and kept in the handle, so later calls return the same pointer. The wrapper never sets
// pOwner or the owning flag, so its destructor leaves the handle alone.
CDC* CDC::FromHandle(HDC hDC) {
    if (!hDC) {
        return nullptr;
    }
    if (hDC->pOwner) {
        return hDC->pOwner;
    }
    if (!hDC->pTemporary) {
        hDC->pTemporary = std::make_unique<CDC>();
        hDC->pTemporary->m_hDC = hDC;
    }
    return hDC->pTemporary.get();
}

// Fails when this object already holds a handle. A handle that already has an owner keeps it, so
// FromHandle goes on returning that first object.
bool CDC::Attach(HDC hDC) {
    if (m_hDC || !hDC) {
        return false;
    }
    m_hDC = hDC;
    if (!hDC->pOwner) {
        hDC->pOwner = this;
    }
    m_bOwnsHandle = false;
    return true;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h && h->pOwner == this) {
        h->pOwner = nullptr;
    }
    m_hDC = nullptr;
    m_bOwnsHandle = false;
    return h;
}

// An owned handle held before is deleted first, so that it does not leak. A null hDC leaves the
// object empty and owning nothing.
void CDC::AttachOwned(HDC hDC) {
    if (m_bOwnsHandle) {
        DeleteDC();
    }
    m_hDC = hDC;
    m_bOwnsHandle = hDC != nullptr;
    if (hDC) {
        hDC->pOwner = this;
    }
}

double CDC::GetDeviceRatio() const {
    return m_hDC ? platform_qt::DeviceRatioOf(m_hDC) : 1.0;
}

bool CDC::CreateCompatibleDC(CDC* /*pDC*/) {
    if (m_hDC) {
        return false;
    }
    m_hDC = new HDC__(HDC__::Kind::Memory);
    m_hDC->pOwner = this;
    m_bOwnsHandle = true;
    return true;
}

// Only an owned handle can be deleted; an attached one gives false and stays attached. The members
// are cleared before the deletion, so this object never holds a handle that is already gone.
bool CDC::DeleteDC() {
    if (!m_hDC || !m_bOwnsHandle) {
        return false;
    }
    HDC h = m_hDC;
    m_hDC = nullptr;
    m_bOwnsHandle = false;
    DeleteDCHandle(h);
    return true;
}

// The pen's style, width and colour are copied beside its pointer. A pen changed while it is
// selected has to be selected again before the copies follow.
CPen* CDC::SelectObject(CPen* pPen) {
    if (!m_hDC || !pPen || !pPen->IsCreated()) {
        return nullptr;
    }
    DcAttributes& a = m_hDC->attr;
    CPen* previous = a.pPen;
    a.pPen = pPen;
    a.nPenStyle = pPen->GetStyle();
    a.nPenWidth = pPen->GetWidth();
    a.crPen = pPen->GetColor();
    return previous;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    if (!m_hDC || !pBrush || !pBrush->IsCreated()) {
        return nullptr;
    }
    DcAttributes& a = m_hDC->attr;
    CBrush* previous = a.pBrush;
    a.pBrush = pBrush;
    a.bBrushNull = pBrush->IsNull();
    a.crBrush = pBrush->GetColor();
    return previous;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    if (!m_hDC || m_hDC->kind != HDC__::Kind::Memory || !pBitmap || !pBitmap->IsCreated()) {
        return nullptr;
    }
    // Ends painting while the context still names the old bitmap; the swap must come after it. The
    // bitmap is kept outside attr, so RestoreDC does not bring the previous one back and the
    // caller has to select it again.
    EndPainting(m_hDC);
    CBitmap* previous = m_hDC->pBitmap;
    m_hDC->pBitmap = pBitmap;
    m_hDC->bitmap = pBitmap->Data();
    return previous;
}

int CDC::SaveDC() {
    if (!m_hDC) {
        return 0;
    }
    m_hDC->saved.push_back(m_hDC->attr);
    return static_cast<int>(m_hDC->saved.size());
}

bool CDC::RestoreDC(int nSavedDC) {
    if (!m_hDC || m_hDC->saved.empty()) {
        return false;
    }
    auto& saved = m_hDC->saved;
    // Negative numbers count back from the newest state. With three saved, -1 gives 3 + 1 - 1 = 3
    // and -3 gives 1; 0 and 4 fall outside the range and fail.
    int level = nSavedDC < 0 ? static_cast<int>(saved.size()) + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > static_cast<int>(saved.size())) {
        return false;
    }
    m_hDC->attr = saved[static_cast<size_t>(level - 1)];
    // The restored level is dropped too, not just those above it: restoring level 2 of 3 leaves
    // one saved state, and the next SaveDC returns 2 again.
    saved.resize(static_cast<size_t>(level - 1));
    return true;
}

COLORREF CDC::SetTextColor(COLORREF cr) {
    if (!m_hDC) {
        return CLR_INVALID;
    }
    return std::exchange(m_hDC->attr.crText, cr);
}

COLORREF CDC::GetTextColor() const {
    return m_hDC ? m_hDC->attr.crText : CLR_INVALID;
}

COLORREF CDC::SetBkColor(COLORREF cr) {
    if (!m_hDC) {
        return CLR_INVALID;
    }
    return std::exchange(m_hDC->attr.crBk, cr);
}

COLORREF CDC::GetBkColor() const {
    return m_hDC ? m_hDC->attr.crBk : CLR_INVALID;
}

// Returns the mode that held before. Both valid modes are nonzero, so 0 can only mean failure.
int CDC::SetBkMode(int nMode) {
    if (!m_hDC || (nMode != TRANSPARENT && nMode != OPAQUE)) {
        return 0;
    }
    return std::exchange(m_hDC->attr.nBkMode, nMode);
}

int CDC::GetBkMode() const {
    return m_hDC ? m_hDC->attr.nBkMode : 0;
}

CPoint CDC::MoveTo(int x, int y) {
    if (!m_hDC) {
        return CPoint();
    }
    const POINT previous = std::exchange(m_hDC->attr.pos, POINT{x, y});
    return CPoint(previous.x, previous.y);
}

CPoint CDC::GetCurrentPosition() const {
    return m_hDC ? CPoint(m_hDC->attr.pos.x, m_hDC->attr.pos.y) : CPoint();
}

bool CDC::LineTo(int x, int y) {
    if (!m_hDC) {
        return false;
    }
    StrokeLine(m_hDC, m_hDC->attr.pos, POINT{x, y});
    // The position moves after the stroke, which starts from the old one, so that successive calls
    // draw a connected path.
    m_hDC->attr.pos = POINT{x, y};
    return true;
}

bool CDC::Polyline(const POINT* pPoints, int nCount) {
    if (!m_hDC || !pPoints || nCount < 2) {
        return false;
    }
    StrokePolyline(m_hDC, pPoints, nCount);
    return true;
}

// Measures without using the handle, so it works on an object that has none.
CSize CDC::GetTextExtent(const CString& str) const {
    return CSize(TextWidth(str.str()), TextHeight());
}

bool CDC::TextOut(int x, int y, const CString& str) {
    if (!m_hDC) {
        return false;
    }
    DrawTextAt(m_hDC, x, y, str);
    return true;
}

int CDC::DrawText(const CString& str, const RECT& rc, UINT nFormat) {
    if (!m_hDC) {
        return 0;
    }
    // Single-line layout only: the callers draw button captions and labels.
    std::string text = str.str();
    // Line breaks are folded into the one line that is drawn: "a\r\nb" becomes "a b". With
    // DT_SINGLELINE the text is passed on as it is.
    if (!(nFormat & DT_SINGLELINE)) {
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        std::replace(text.begin(), text.end(), '\n', ' ');
    }
    const int height = TextHeight();
    const int width = TextWidth(text);
    int x = rc.left;
    // In a rectangle from 10 to 110, a text 40 wide starts at 10 + (100 - 40) / 2 = 40 when
    // centred and at 110 - 40 = 70 when set right. A text 140 wide gets the centred start 10 - 20
    // = -10, outside the rectangle, which is why rc is handed on for clipping. DT_CENTER wins when
    // both flags are set.
    if (nFormat & DT_CENTER) {
        x = rc.left + (rc.right - rc.left - width) / 2;
    } else if (nFormat & DT_RIGHT) {
        x = rc.right - width;
    }
    int y = rc.top;
    // Vertical centring counts only together with DT_SINGLELINE; otherwise the text stays at the
    // top.
    if ((nFormat & DT_VCENTER) && (nFormat & DT_SINGLELINE)) {
        y = rc.top + (rc.bottom - rc.top - height) / 2;
    }
    DrawTextClipped(m_hDC, x, y, text, width, rc);
    return height;
}

void CDC::FillSolidRect(const RECT& rc, COLORREF cr) {
    if (!m_hDC || rc.right <= rc.left || rc.bottom <= rc.top) {
        return;
    }
    FillSolid(m_hDC, rc, cr);
}

void CDC::FillRect(const RECT& rc, CBrush* pBrush) {
    if (pBrush && pBrush->IsCreated() && !pBrush->IsNull()) {
        FillSolidRect(rc, pBrush->GetColor());
    }
}

void CDC::FrameRect(const RECT& rc, CBrush* pBrush) {
    if (!pBrush || !pBrush->IsCreated() || pBrush->IsNull()) {
        return;
    }
    if (rc.right <= rc.left || rc.bottom <= rc.top) {
        return;
    }
    COLORREF cr = pBrush->GetColor();
    // Right and bottom are exclusive, so the last row is bottom - 1 and the last column right - 1.
    // The four strips overlap at the corners, which does no harm because they share one solid
    // colour.
    FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + 1), cr);
    FillSolidRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), cr);
    FillSolidRect(CRect(rc.left, rc.top, rc.left + 1, rc.bottom), cr);
    FillSolidRect(CRect(rc.right - 1, rc.top, rc.right, rc.bottom), cr);
}

void CDC::DrawFocusRect(const RECT& rc) {
    if (!m_hDC || rc.right <= rc.left || rc.bottom <= rc.top) {
        return;
    }
    InvertFocusPixels(m_hDC, rc);
}

namespace {

struct EdgeColors {
    COLORREF topLeft;
    COLORREF bottomRight;
};

// The raised bit is tested first and wins if the sunken one is set as well. BF_SOFT exchanges the
// top-left shades of the outer and inner rings: a raised edge has 3DLIGHT outside and 3DHILIGHT
// inside, a soft one the reverse. InnerColors must stay the mirror of this.
EdgeColors OuterColors(UINT nEdge, bool soft) {
    if (nEdge & BDR_RAISEDOUTER) {
        return {GetSysColor(soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW)};
    }
    return {GetSysColor(soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT)};
}

EdgeColors InnerColors(UINT nEdge, bool soft) {
    if (nEdge & BDR_RAISEDINNER) {
        return {GetSysColor(soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW)};
    }
    return {GetSysColor(soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT)};
}

// One ring of a 3-D edge, one pixel wide, on the sides that flags name.
void DrawEdgeRing(CDC& dc, const CRect& r, EdgeColors colors, UINT nFlags) {
    // The top and left strips stop one pixel short, leaving the top-right and bottom-left corners
    // to the other two sides. For a 10 x 10 ring at 0,0 the top covers x 0 to 8 and the right side
    // fills column 9 from y 0 to 9.
    if (nFlags & BF_TOP) {
        dc.FillSolidRect(CRect(r.left, r.top, r.right - 1, r.top + 1), colors.topLeft);
    }
    if (nFlags & BF_LEFT) {
        dc.FillSolidRect(CRect(r.left, r.top, r.left + 1, r.bottom - 1), colors.topLeft);
    }
    if (nFlags & BF_BOTTOM) {
        dc.FillSolidRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), colors.bottomRight);
    }
    if (nFlags & BF_RIGHT) {
        dc.FillSolidRect(CRect(r.right - 1, r.top, r.right, r.bottom), colors.bottomRight);
    }
}

}  // namespace

// Draws from the outside in on a copy of rc, which itself is not changed. Each ring drawn shrinks
// the copy by one pixel on all four sides, even where nFlags leaves a side out. With EDGE_RAISED
// on a 20 x 20 rectangle at 0,0, BF_MIDDLE therefore fills from 2 to 18.
bool CDC::DrawEdge(RECT& rc, UINT nEdge, UINT nFlags) {
    if (!m_hDC) {
        return false;
    }
    bool soft = (nFlags & BF_SOFT) != 0;
    CRect r(rc);
    if (nEdge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        DrawEdgeRing(*this, r, OuterColors(nEdge, soft), nFlags);
        r.DeflateRect(1, 1);
    }
    if (nEdge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        DrawEdgeRing(*this, r, InnerColors(nEdge, soft), nFlags);
        r.DeflateRect(1, 1);
    }
    if (nFlags & BF_MIDDLE) {
        FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
    }
    return true;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF cr) {
    return m_hDC ? SetPixelAt(m_hDC, x, y, cr) : CLR_INVALID;
}

COLORREF CDC::GetPixel(int x, int y) const {
    return m_hDC ? PixelAt(m_hDC, x, y) : CLR_INVALID;
}

bool CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
    // Plain copying is the only raster operation carried out; any other returns false and draws
    // nothing.
    if (!m_hDC || !pSrcDC || !pSrcDC->m_hDC || dwRop != SRCCOPY) {
        return false;
    }
    return CopyPixels(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc);
}

bool CDC::DrawIcon(int x, int y, HICON hIcon) {
    return m_hDC && DrawIconAt(m_hDC, x, y, hIcon);
}
