#include "view/LoupeWnd.h"

#include "model/Truncation.h"
#include "platform/ClientDC.h"
#include "platform/Keys.h"
#include "platform/PaintDC.h"

namespace {

constexpr double kStartFactor = 4.0;  // times the owner's zoom
constexpr double kMaxFactor = 100.0;
constexpr double kZoomStep = 1.0;
constexpr int kHalf = CLoupeWnd::kSize / 2;

bool IsDown(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

}  // namespace

CLoupeWnd::CLoupeWnd(const CString& imagePath, const CString& title, CImageWnd* pOwner)
    : CImageWnd(kLoupeTemplateId, imagePath, title, pOwner, true, CString()), m_pOwner(pOwner) {}

CLoupeWnd::~CLoupeWnd() = default;

// Before the window is ever shown: it must never be activated by it.
int CLoupeWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    ModifyStyleEx(0, WS_EX_NOACTIVATE);
    return CImageWnd::OnCreate(lpCreateStruct);
}

BOOL CLoupeWnd::OnInitDialog() {
    SetViewState(m_pOwner->GetZoom() * kStartFactor, GetOffsetX(), GetOffsetY());
    CImageWnd::OnInitDialog();
    Follow();
    return TRUE;
}

// Shift goes to the owner whichever window the keyboard is in.
BOOL CLoupeWnd::PreTranslateMessage(MSG* pMsg) {
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_SHIFT) {
        m_pOwner->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CImageWnd::PreTranslateMessage(pMsg);
}

void CLoupeWnd::Follow() {
    POINT cursor;
    GetCursorPos(cursor);
    POINT q = cursor;
    m_pOwner->ScreenToClient(q);
    double ix = 0.0;
    double iy = 0.0;
    if (!m_pOwner->ClientToImage(q.x, q.y, ix, iy) || ix <= 0.0 || iy <= 0.0) {
        m_pOwner->CloseLoupeOffImage();  // this object may be gone now
        return;
    }
    const CImageRecord* record = m_pOwner->GetRecord();
    if (!record)
        return;
    // The view centre shows the image point W / 2 - offset (whole pixels).
    const double offsetX = TruncateToInt(record->GetWidth() / 2 - ix);
    const double offsetY = TruncateToInt(record->GetHeight() / 2 - iy);
    SetViewState(GetZoom(), offsetX, offsetY);
    SetWindowPos(HWND_TOP, cursor.x - kHalf, cursor.y - kHalf, kSize, kSize,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Render();
}

void CLoupeWnd::LoupeZoomIn() {
    const double most = m_pOwner->GetZoom() * kMaxFactor;
    const double zoom = GetZoom() + kZoomStep;
    SetViewState(zoom > most ? most : zoom, GetOffsetX(), GetOffsetY());
    Follow();
}

void CLoupeWnd::LoupeZoomOut() {
    const double least = m_pOwner->GetZoom() * kStartFactor;
    const double zoom = GetZoom() - kZoomStep;
    SetViewState(zoom < least ? least : zoom, GetOffsetX(), GetOffsetY());
    Follow();
}

void CLoupeWnd::Render() {
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return;
    CRect client;
    GetClientRect(client);
    SetViewRect(client);
    if (!PrepareFrame(&dc))
        return;
    DrawImageAndLines();
    Invalidate(FALSE);
}

void CLoupeWnd::OnPaint() {
    CPaintDC dc(this);
    const CRect& view = GetViewRect();
    if (GetFrameDC().GetSafeHdc())
        dc.BitBlt(0, 0, view.Width(), view.Height(), &GetFrameDC(), 0, 0, SRCCOPY);
}

void CLoupeWnd::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    Render();
}

void CLoupeWnd::OnMouseMove(UINT, CPoint) {
    Follow();
}

// Toward the user zooms in, as in the image window.
BOOL CLoupeWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
    if (zDelta <= 0)
        LoupeZoomIn();
    else
        LoupeZoomOut();
    return TRUE;
}

// The press acts where the user sees it: at the same screen point in the owner.
void CLoupeWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    POINT p{point.x, point.y};
    ClientToScreen(p);
    m_pOwner->ScreenToClient(p);
    m_pOwner->SendMessage(WM_LBUTTONDOWN, nFlags,
                          MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

void CLoupeWnd::OnLButtonUp(UINT, CPoint) {}

void CLoupeWnd::OnKeyUp(UINT, UINT, UINT) {}

void CLoupeWnd::OnKeyDown(UINT, UINT, UINT) {
    const bool moves = IsDown(VK_UP) || IsDown(VK_DOWN) || IsDown(VK_LEFT) || IsDown(VK_RIGHT) ||
                       IsDown(VK_TAB) || IsDown(VK_DELETE) || IsDown(VK_ESCAPE) ||
                       IsDown(VK_RETURN);
    if (!moves)
        return;
    m_pOwner->Render();
    m_pOwner->SendMessage(WM_PAINT);
    Follow();
    UpdateWindow();
}

// A press on the loupe goes through to the owner without activating the loupe.
int CLoupeWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return MA_NOACTIVATE;
}

void CLoupeWnd::OnClose() {
    m_pOwner->DeleteLoupe();  // this object is gone now
}

void CLoupeWnd::OnDestroy() {
    CDialog::OnDestroy();
}
