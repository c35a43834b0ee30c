#pragma once
// CDataExchange: the state of one UpdateData run. The exchange functions of
// the controls (DDX_..., DDV_...) check Failed() first and call Fail() when a
// value is invalid; the rest of the run then exchanges nothing more.

#include <functional>
#include <utility>
#include <vector>

#include "platform/Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;  // TRUE: controls to members, with validation
    CWnd* m_pDlgWnd;

    // The control whose value is exchanged next; the one that gets the focus
    // when the validation fails. nullptr when the dialog has no such control.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC) { return PrepareCtrl(nIDC); }
    // Marks the run as failed and puts the focus on the last prepared control.
    void Fail();
    bool Failed() const { return m_bFailed; }

    // The DDX functions record how to undo each member they write, and undo
    // them all before failing, so that a failed run exchanges nothing.
    void RememberMember(std::function<void()> restore) { m_undo.push_back(std::move(restore)); }
    void RestoreMembers() {
        for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) {
            (*it)();
        }
        m_undo.clear();
    }

private:
    std::vector<std::function<void()>> m_undo;
    HWND m_hWndLastControl = nullptr;
    bool m_bFailed = false;
};
