// The panel's messages to the tool-bar program: each looks its window up by
// caption and does nothing while there is none.

#include <string>

#include "panel/ControlPanelDlg.h"
#include "panel/ToolBarLink.h"
#include "platform/CopyData.h"
#include "view/ImageWnd.h"

HWND CControlPanelDlg::FindToolBar() {
    m_hToolBarWnd = FindWindow(nullptr, toolbar::kCaption);
    return m_hToolBarWnd;
}

bool CControlPanelDlg::IsToolBarShown() {
    return FindWindow(nullptr, toolbar::kCaption) != nullptr;
}

void CControlPanelDlg::SendToolBarCommand(UINT command, LPARAM value) {
    if (CWnd* toolBar = CWnd::FromHandle(FindToolBar()))
        toolBar->SendMessage(WM_COMMAND, command, value);
}

void CControlPanelDlg::SendToolBarPanelCommand(UINT command) {
    SendToolBarCommand(command, reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// The window is looked up without keeping it.
void CControlPanelDlg::SendToolBarText(const CString& text) {
    CWnd* toolBar = CWnd::FromHandle(FindWindow(nullptr, toolbar::kCaption));
    std::string bytes;
    if (!toolBar || !toolbar::EncodeText(text, bytes))
        return;
    COPYDATASTRUCT data;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = bytes.data();
    toolBar->SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                         reinterpret_cast<LPARAM>(&data));
}

void CControlPanelDlg::NotifyMeasureMode() {
    SendToolBarCommand(toolbar::kMeasureMode, m_bMeasureMode ? 1 : 0);
}

void CControlPanelDlg::NotifyGridShown() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        SendToolBarCommand(toolbar::kGridShown, wnd->IsGridShown() ? 1 : 0);
}

void CControlPanelDlg::NotifyRulersShown() {
    if (CImageWnd* wnd = GetCurrentImageWnd())
        SendToolBarCommand(toolbar::kRulersShown, wnd->IsRulersShown() ? 1 : 0);
}

void CControlPanelDlg::NotifyUnitLabels() {
    SendToolBarCommand(toolbar::kUnitLabels, m_template.GetShowUnit() ? 1 : 0);
}

// Sent on every move and activation, so the window found last serves
// rather than a look-up each time.
void CControlPanelDlg::NotifyPanelPosition() {
    if (!m_hToolBarWnd)
        return;
    if (CWnd* toolBar = CWnd::FromHandle(m_hToolBarWnd))
        toolBar->SendMessage(WM_COMMAND, toolbar::kPanelMoved,
                             reinterpret_cast<LPARAM>(GetSafeHwnd()));
}
