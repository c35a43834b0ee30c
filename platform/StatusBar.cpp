// The status bar: its panes' ids, styles, widths and texts live in
// CStatusBar::Impl, which the bar's widget paints (platform/qt/StatusBarPanes.h).

#include "platform/StatusBar.h"

#include <utility>

#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/qt/StatusBarPanes.h"
#include "platform/qt/WindowSurface.h"

using namespace platform_qt;

// Charges each pane its width, padding and gap first, then hands what is left of the bar to the
// stretching panes from left to right. When nothing is left, panes keep their own width and may
// run past the bar's right edge.
std::vector<RECT> CStatusBar::Impl::Layout(int barWidth, int barHeight) const {
    int extra = barWidth, stretching = 0;
    for (const Pane& p : panes) {
        extra -= p.width + 2 * kPanePadding + kPaneGap;
        stretching += (p.style & SBPS_STRETCH) ? 1 : 0;
    }
    std::vector<RECT> rects;
    int x = 0;
    for (const Pane& p : panes) {
        int w = p.width + 2 * kPanePadding;
        if ((p.style & SBPS_STRETCH) && extra > 0) {
            // Dividing by the stretching panes still to come leaves no pixel over: 10 extra among
            // three panes gives 10/3 = 3, 7/2 = 3, then 4/1 = 4.
            int share = extra / stretching;
            w += share;
            extra -= share;
        }
        stretching -= (p.style & SBPS_STRETCH) ? 1 : 0;
        rects.push_back(RECT{x, kPaneGap, x + w, barHeight});
        x += w + kPaneGap;
    }
    return rects;
}

CStatusBar::CStatusBar() : m_pImpl(std::make_unique<Impl>()) {
    m_pImpl->background = GetSysColor(COLOR_BTNFACE);
}

CStatusBar::~CStatusBar() {
    // The window's proc holds a raw pointer to the Impl, so the window must go before m_pImpl is
    // freed.
    DestroyWindow();
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    if (!pParentWnd || !HasSurface(pParentWnd->GetSafeHwnd()) || GetSafeHwnd()) {
        return FALSE;
    }
    Impl* impl = m_pImpl.get();
    // The proc runs only for the bar's own live window: hwnd is set by then.
    auto bar = std::make_shared<HWND>(nullptr);
    // Answers only SB_SETBKCOLOR, which SetBkColor sends; false leaves other messages unhandled
    // here. The proc must exist before the window does, so it shares a handle slot that is filled
    // after creation.
    NativeProc proc = [impl, bar](UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message != SB_SETBKCOLOR) {
            return false;
        }
        // The old colour is taken before it is overwritten, since the sender gets it back.
        result = static_cast<LRESULT>(impl->background);
        impl->background = static_cast<COLORREF>(lParam);
        UpdateSurface(*bar, nullptr);
        return true;
    };
    HWND hwnd = CreateStatusBarWindow(impl, pParentWnd, dwStyle | WS_CHILD, nID, proc);
    *bar = hwnd;
    return hwnd && Attach(hwnd) ? TRUE : FALSE;
}

// Replaces all panes, and a count of 0 removes them. Bad arguments are refused before the clear,
// so the old panes survive.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0 || (nIDCount > 0 && !lpIDArray)) {
        return FALSE;
    }
    m_pImpl->panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Impl::Pane pane;
        pane.id = lpIDArray[i];
        pane.text = RegisteredString(pane.id);
        // Measured once from the indicator's text; SetPaneText does not widen the pane later, only
        // SetPaneInfo changes the width.
        pane.width = StatusTextWidth(GetSafeHwnd(), pane.text);
        m_pImpl->panes.push_back(pane);
    }
    UpdateSurface(GetSafeHwnd(), nullptr);
    return TRUE;
}

// With duplicate ids the leftmost pane wins.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_pImpl->panes.size(); ++i) {
        if (m_pImpl->panes[i].id == nIDFind) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// cxWidth is the width without padding, which Layout adds. A negative width or invalid index
// changes nothing; the pane's text is always kept.
void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (!m_pImpl->IsValid(nIndex) || cxWidth < 0) {
        return;
    }
    Impl::Pane& pane = m_pImpl->panes[static_cast<size_t>(nIndex)];
    pane.id = nID;
    pane.style = nStyle;
    pane.width = cxWidth;
    UpdateSurface(GetSafeHwnd(), nullptr);
}

// An invalid index leaves the three outputs untouched, so callers should set them beforehand.
void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (!m_pImpl->IsValid(nIndex)) {
        return;
    }
    const Impl::Pane& pane = m_pImpl->panes[static_cast<size_t>(nIndex)];
    nID = pane.id;
    nStyle = pane.style;
    cxWidth = pane.width;
}

BOOL CStatusBar::SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate) {
    if (!m_pImpl->IsValid(nIndex)) {
        return FALSE;
    }
    CString text(lpszNewText);
    CString& pane = m_pImpl->panes[static_cast<size_t>(nIndex)].text;
    // The image window sets its panes on every pointer move; a text that
    // stays the same needs no repaint.
    if (text == pane) {
        return TRUE;
    }
    pane = std::move(text);
    // Without bUpdate the new text is stored but no repaint is requested here.
    if (bUpdate) {
        UpdateSurface(GetSafeHwnd(), nullptr);
    }
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
    if (!m_pImpl->IsValid(nIndex)) {
        return CString();
    }
    return m_pImpl->panes[static_cast<size_t>(nIndex)].text;
}

// Computed afresh from the current client size, so a resize needs no stored rectangles updated.
// Without a window or a valid index the result is all zeros.
void CStatusBar::GetItemRect(int nIndex, RECT& rect) const {
    if (!m_pImpl->IsValid(nIndex) || !HasSurface(GetSafeHwnd())) {
        rect = RECT{};
        return;
    }
    const SIZE size = ClientSize(GetSafeHwnd());
    rect = m_pImpl->Layout(size.cx, size.cy)[static_cast<size_t>(nIndex)];
}
