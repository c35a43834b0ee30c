/*
 * Remembers the handle of the control prepared last, null if it was not found, so that Fail can
 * focus it.
 */
#include "platform/DataExchange.h"

HWND CDataExchange::PrepareCtrl(int nIDC) {
    CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    m_hWndLastControl = control ? control->GetSafeHwnd() : nullptr;
    return m_hWndLastControl;
}

void CDataExchange::Fail() {
    m_bFailed = true;
    if (CWnd* control = CWnd::FromHandle(m_hWndLastControl))
        control->SetFocus();
}
