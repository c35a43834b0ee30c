// The splash window: bitmap 166 copied to a borderless window, a single
// timer and the presses that end it early.
#include "app/SplashWnd.h"

#include "platform/DC.h"
#include "platform/PaintDC.h"
#include "platform/WinApp.h"
#include "res/Resource.h"

namespace {

constexpr UINT_PTR kTimerHide = 1;
constexpr UINT kShowMs = 750;

bool IsPress(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            return true;
        default:
            return false;
    }
}

}  // namespace

CSplashWnd* CSplashWnd::s_pSplashWnd = nullptr;
BOOL CSplashWnd::s_bSplashEnabled = FALSE;

// Clearing the shared pointer lets ShowSplashScreen make a new splash and stops
// PreTranslateAppMessage from taking presses.
CSplashWnd::~CSplashWnd() {
    if (s_pSplashWnd == this)
        s_pSplashWnd = nullptr;
    m_bitmap.DeleteObject();
}

void CSplashWnd::EnableSplashScreen(BOOL bEnable) {
    s_bSplashEnabled = bEnable;
}

void CSplashWnd::ShowSplashScreen(CWnd* pParentWnd) {
    if (!s_bSplashEnabled || s_pSplashWnd)
        return;
    s_pSplashWnd = new CSplashWnd;
    if (!s_pSplashWnd->Create(pParentWnd)) {
        delete s_pSplashWnd;
        return;
    }
    s_pSplashWnd->UpdateWindow();
}

BOOL CSplashWnd::Create(CWnd* pParentWnd) {
    BITMAP bm;
    // The bitmap is loaded first because its size becomes the window's; without it no window is
    // created.
    if (!m_bitmap.LoadBitmap(res::IDB_SPLASH) || !m_bitmap.GetBitmap(bm))
        return FALSE;
    return CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, bm.bmWidth, bm.bmHeight, pParentWnd);
}

int CSplashWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CenterWindow();
    SetTimer(kTimerHide, kShowMs);
    return 0;
}

void CSplashWnd::OnPaint() {
    CPaintDC dc(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    BITMAP bm;
    m_bitmap.GetBitmap(bm);
    // A bitmap must not stay selected in a device context that goes away, so the previous one is
    // put back after the copy.
    CBitmap* previous = memory.SelectObject(&m_bitmap);
    dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
}

// The timer needs no KillTimer: its first tick destroys the window it belongs to.
void CSplashWnd::OnTimer(UINT_PTR) {
    HideSplashScreen();
}

// Destroying the window deletes this object (PostNcDestroy).
void CSplashWnd::HideSplashScreen() {
    // This object is gone once the call returns, so nothing after it may touch a member.
    DestroyWindow();
    if (CWnd* main = AfxGetMainWnd())
        main->UpdateWindow();
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* pMsg) {
    if (!s_pSplashWnd || !pMsg || !IsPress(pMsg->message))
        return FALSE;
    // The press that ends the splash is swallowed, so it cannot also act on a window beneath.
    s_pSplashWnd->HideSplashScreen();
    return TRUE;
}

// Needs a splash made with new, as ShowSplashScreen makes it.
void CSplashWnd::PostNcDestroy() {
    delete this;
}
