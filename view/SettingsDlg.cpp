/*
 * Routes Apply, OK and Enter to the derived dialog's ApplySettings; only OnOK heeds its result,
 * closing on true.
 */
#include "view/SettingsDlg.h"

#include "platform/Keys.h"
#include "res/Resource.h"

namespace {

// Climbs the parent chain, stopping at the first window without WS_CHILD so that the search never
// crosses into another top-level window.
bool IsSelfOrControlOf(HWND hwnd, const CWnd& dialog) {
    for (CWnd* wnd = CWnd::FromHandle(hwnd); wnd; wnd = wnd->GetParent()) {
        if (wnd == &dialog)
            return true;
        if (!(wnd->GetStyle() & WS_CHILD))
            return false;
    }
    return false;
}

}  // namespace

CSettingsDlg::CSettingsDlg(UINT nIDTemplate, CImageWnd* pImageWnd)
    : CImageWndDialog(nIDTemplate, pImageWnd) {
    MapCommand(res::IDC_APPLY, [this] { OnApply(); });
}

void CSettingsDlg::OnApply() {
    ApplySettings();
}

void CSettingsDlg::OnOK() {
    if (ApplySettings())
        CDialog::OnOK();
}

BOOL CSettingsDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN &&
        IsSelfOrControlOf(pMsg->hwnd, *this)) {
        // Sent straight to the dialog, where OnKeyDown calls OnOK; returning TRUE then keeps the
        // focused control from receiving Enter too.
        SendMessage(WM_KEYDOWN, VK_RETURN, pMsg->lParam);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CSettingsDlg::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_RETURN)
        OnOK();
    CDialog::OnKeyDown(nChar, nRepCnt, nFlags);
}
