// The panel's side of the tool-bar link beyond the notifications: starting,
// connecting and closing the tool-bar program, its commands to the panel,
// and the ツールバー items' check marks.

#include <limits>

#include "model/ImageTable.h"
#include "model/ToolBarText.h"
#include "panel/ControlPanelDlg.h"
#include "panel/ToolBarLink.h"
#include "platform/Menu.h"
#include "platform/Process.h"

namespace {

// The size field of the start-up record, as the platform's record has it.
constexpr DWORD kStartupInfoSize = 68;

// A value too large for a position names no image, rather than the one its
// low bits would name.
int PositionOf(LPARAM value) {
    return value >= 0 && value <= std::numeric_limits<int>::max() ? static_cast<int>(value) : -1;
}

UINT CheckFlags(bool checked) {
    return MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED);
}

}  // namespace

void CControlPanelDlg::MapToolBarCommands() {
    MapCommand(res::ID_TOGGLE_TOOLBAR, [this] { OnToggleToolBar(); });
    MapCommand(toolbar::kClosed, [this] { OnToolBarClosed(); });
    MapCommand(toolbar::kActivateRequest, [this] { OnActivateRequest(); });
}

void CControlPanelDlg::ToggleToolBar(bool keepRunning) {
    if (!CWnd::FromHandle(FindToolBar())) {
        StartToolBar();
        return;
    }
    if (keepRunning)
        return;
    SendToolBarPanelCommand(toolbar::kClose);
    CheckToolBarItem(false);
}

// The item is checked after every attempt, also when the program could not
// be started: the panel then works alone and the later sends find nothing.
void CControlPanelDlg::StartToolBar() {
    LaunchToolBarProgram();
    SendToolBarPanelCommand(toolbar::kConnect);
    CheckToolBarItem(true);
    SendImageList();
}

// The program runs on its own: its handle serves only the wait for its
// first idle moment, which is bounded so that a program that never gets
// there cannot stop the panel.
void CControlPanelDlg::LaunchToolBarProgram() {
    STARTUPINFO startup;
    startup.cb = kStartupInfoSize;
    PROCESS_INFORMATION started;
    if (!CreateProcess(m_strToolBarProgram, nullptr, nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS,
                       nullptr, nullptr, &startup, &started)) {
        return;
    }
    WaitForInputIdle(started.hProcess, kInputIdleTimeLimitMs);
    CloseHandle(started.hProcess);
}

// With no image open there is nothing to tell.
void CControlPanelDlg::SendImageList() {
    if (!m_pImageTable || m_pImageTable->GetCount() == 0)
        return;
    for (const auto& entry : *m_pImageTable) {
        const CString& key = entry.first;
        SendToolBarText(key == m_strCurrentImage ? toolbar_text::Current(key)
                                                 : toolbar_text::Opened(key));
    }
    NotifyMeasureMode();
    NotifyUnitLabels();
    NotifyGridShown();
    NotifyRulersShown();
}

void CControlPanelDlg::CheckToolBarItem(bool checked) {
    if (CMenu* menu = GetMenu()) {
        menu->CheckMenuItem(res::ID_TOGGLE_TOOLBAR, CheckFlags(checked));
        DrawMenuBar();
    }
}

void CControlPanelDlg::CheckTrayToolBarItem(bool checked) {
    GetTrayMenu().CheckMenuItem(res::ID_TOGGLE_TOOLBAR, CheckFlags(checked));
}

// The mark is set as the menu opens, from the tool-bar's presence then, so
// that a menu closed without a choice leaves no false mark behind.
void CControlPanelDlg::OnTrayMenu(CPoint pt) {
    SetForegroundWindow();
    CheckTrayToolBarItem(IsToolBarShown());
    TrackTrayMenu(pt);
    PostMessage(WM_NULL);
}

void CControlPanelDlg::OnToggleToolBar() {
    ToggleToolBar(false);
    SetActiveWindow();
}

void CControlPanelDlg::OnActivateRequest() {
    ToggleToolBar(true);
}

void CControlPanelDlg::OnToolBarClosed() {
    CheckToolBarItem(false);
    CheckTrayToolBarItem(false);
}

BOOL CControlPanelDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam != toolbar::SelectImageWParam())
        return CTrayDialog::OnCommand(wParam, lParam);
    SelectImageAt(PositionOf(lParam));
    return CTrayDialog::OnCommand(wParam, 0);
}

void CControlPanelDlg::SelectImageAt(int position) {
    if (!m_pImageTable)
        return;
    CString key;
    m_pImageTable->GetPathAt(position, key);
    if (key.IsEmpty())
        return;
    m_pImageTable->ActivateImage(key);
    SetCurrentImage(key);
}

void CControlPanelDlg::OnMove(int x, int y) {
    CTrayDialog::OnMove(x, y);
    NotifyPanelPosition();
}

void CControlPanelDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CTrayDialog::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE)
        NotifyPanelPosition();
}
