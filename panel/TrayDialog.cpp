// The tray dialog base: the icon's record, adding and removing the icon,
// the minimise that hides, and the dispatch of the icon's mouse messages.
#include "panel/TrayDialog.h"

#include "platform/Icon.h"

// The record starts with NIF_MESSAGE alone. SetTrayIcon and SetTrayTip each add their own flag
// once their field is filled, so the desktop is told only of fields that hold something.
CTrayDialog::CTrayDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {
    m_nid.uID = kTrayIconId;
    m_nid.uFlags = NIF_MESSAGE;
    m_nid.uCallbackMessage = kTrayCallback;
    MapMessage(kTrayCallback,
               [this](WPARAM wParam, LPARAM lParam) { return OnTrayNotify(wParam, lParam); });
}

void CTrayDialog::SetTrayIcon(UINT nIconId) {
    const HICON icon = LoadIcon(nIconId);
    if (!icon)
        return;
    m_nid.hIcon = icon;
    m_nid.uFlags |= NIF_ICON;
}

void CTrayDialog::SetTrayTip(const CString& tip) {
    CopyTipText(m_nid.szTip, sizeof m_nid.szTip, tip.GetString());
    m_nid.uFlags |= NIF_TIP;
}

// The old menu is destroyed before the load, so that a second call replaces it.
void CTrayDialog::SetTrayMenu(UINT nMenuId) {
    m_trayMenu.DestroyMenu();
    m_trayMenu.LoadMenu(nMenuId);
}

BOOL CTrayDialog::AddTrayIcon() {
    if (m_bIconShown)
        return FALSE;
    const BOOL added = Shell_NotifyIcon(NIM_ADD, &m_nid);
    // The flag follows the desktop's answer, not the request: after a refusal a later call may try
    // again.
    if (added)
        m_bIconShown = TRUE;
    return added;
}

BOOL CTrayDialog::RemoveTrayIcon() {
    if (!m_bIconShown)
        return FALSE;
    const BOOL removed = Shell_NotifyIcon(NIM_DELETE, &m_nid);
    if (removed)
        m_bIconShown = FALSE;
    return removed;
}

int CTrayDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The window exists only once the base has created it, and the record needs its handle before
    // the icon is added.
    m_nid.hWnd = GetSafeHwnd();
    m_nid.uID = kTrayIconId;
    return 0;
}

void CTrayDialog::OnDestroy() {
    CDialog::OnDestroy();
    // The handle kept in the record names the icon's owner here, so the removal does not depend on
    // what the base's OnDestroy left of the window.
    if (m_nid.hWnd && m_nid.uID > 0 && m_bIconShown && Shell_NotifyIcon(NIM_DELETE, &m_nid))
        m_bIconShown = FALSE;
}

// A dialog without a minimise box, such as the about box, is not minimised
// even where the window manager offers it anyway.
void CTrayDialog::OnSysCommand(UINT nID, LPARAM lParam) {
    // The system uses the low four bits of the command itself, so they are masked off: 0xF022
    // still counts as SC_MINIMIZE, 0xF020.
    if ((nID & 0xFFF0) == SC_MINIMIZE && !(GetStyle() & WS_MINIMIZEBOX))
        return;
    if (m_bMinimizeToTray && (nID & 0xFFF0) == SC_MINIMIZE) {
        // Hiding waits for the icon, which is the way back to the dialog. With no icon added the
        // dialog stays visible, and the base does not see the command in either case.
        if (AddTrayIcon())
            ShowWindow(SW_HIDE);
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

LRESULT CTrayDialog::OnTrayNotify(WPARAM wParam, LPARAM lParam) {
    if (wParam != kTrayIconId)
        return 0;
    // The callback's lParam holds the mouse message and no position, so the cursor is asked for
    // it.
    CPoint pt;
    GetCursorPos(pt);
    switch (static_cast<UINT>(lParam)) {
        case WM_LBUTTONDOWN:
            OnTrayLButtonDown(pt);
            break;
        case WM_LBUTTONDBLCLK:
            OnTrayRestore(pt);
            break;
        case WM_RBUTTONDOWN:
        case WM_CONTEXTMENU:
            OnTrayMenu(pt);
            break;
        case WM_RBUTTONDBLCLK:
            OnTrayRButtonDblClk(pt);
            break;
        case WM_MOUSEMOVE:
            OnTrayMouseMove(pt);
            break;
        default:
            break;
    }
    return 0;
}

void CTrayDialog::OnTrayLButtonDown(CPoint) {
    SetForegroundWindow();
    PostMessage(WM_NULL);
}

// The dialog is shown only if its icon could be removed. After a failed removal the icon is still
// there for another try.
void CTrayDialog::OnTrayRestore(CPoint) {
    if (m_bMinimizeToTray && RemoveTrayIcon())
        ShowWindow(SW_SHOW);
}

void CTrayDialog::TrackTrayMenu(CPoint pt) {
    CMenu* popup = m_trayMenu.GetSubMenu(0);
    if (!popup)
        return;
    // The bottom edge of the popup is placed at pt, so the menu opens upwards from the icon.
    popup->TrackPopupMenu(TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
    popup->SetDefaultItem(m_nDefaultMenuItem, TRUE);
}

// The window must be in the foreground before the menu opens, or a click elsewhere would not close
// it. The empty message afterwards makes the window's queue turn over, so that the next menu does
// not vanish at once.
void CTrayDialog::OnTrayMenu(CPoint pt) {
    SetForegroundWindow();
    TrackTrayMenu(pt);
    PostMessage(WM_NULL);
}

void CTrayDialog::OnTrayRButtonDblClk(CPoint) {}

void CTrayDialog::OnTrayMouseMove(CPoint) {}
