/*
 * Moves values between dialog controls and members in the direction m_bSaveAndValidate gives. Each
 * DDX_Text and DDX_CBString call gets its control through ControlOf, which yields null once the
 * run has failed, so later calls do nothing. When saving, members are written through WriteMember,
 * which records an undo, and FailWith plays those undos back. A DDV check has to follow the DDX
 * call for its value directly, because a failure puts the focus on the control prepared last.
 */
#include "platform/DDX.h"

#include "platform/ComboBox.h"
#include "platform/MessageBox.h"

namespace {

const char kNotAnInteger[] = "整数を入力してください。";
const char kNotANumber[] = "数値を入力してください。";
const char kOutOfRange[] = "%1 から %2 までの値を入力してください。";

void FailWith(CDataExchange* pDX, const CString& message) {
    // The members go back before the box opens, since other code may run while it waits. Fail
    // comes last, so that the focus is set after the box has closed.
    pDX->RestoreMembers();
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    pDX->Fail();
}

CWnd* ControlOf(CDataExchange* pDX, int nIDC) {
    if (pDX->Failed()) {
        return nullptr;
    }
    return CWnd::FromHandle(pDX->PrepareCtrl(nIDC));
}

CString RangeMessage(const CString& low, const CString& high) {
    CString message = kOutOfRange;
    message.Replace("%1", low);
    message.Replace("%2", high);
    return message;
}

template <typename T>
void WriteMember(CDataExchange* pDX, T& member, const T& value) {
    // The old value is copied before the write, but the member is held by reference, so it must
    // outlive the exchange run.
    pDX->RememberMember([&member, old = member] { member = old; });
    member = value;
}

}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // A control object that already has a window is left alone, so repeated UpdateData runs do not
    // subclass it again.
    if (rControl.GetSafeHwnd() || !pDX->m_pDlgWnd) {
        return;
    }
    if (rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd)) {
        rControl.PreSubclassWindow();
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    CWnd* control = ControlOf(pDX, nIDC);
    if (!control) {
        return;
    }
    if (!pDX->m_bSaveAndValidate) {
        control->SetWindowText(CString::Formatted("%d", value));
        return;
    }
    CString text;
    control->GetWindowText(text);
    int parsed = 0;
    if (!ParseDialogInt(text, parsed)) {
        FailWith(pDX, kNotAnInteger);
        return;
    }
    WriteMember(pDX, value, parsed);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    CWnd* control = ControlOf(pDX, nIDC);
    if (!control) {
        return;
    }
    if (!pDX->m_bSaveAndValidate) {
        control->SetWindowText(CString::Formatted("%.15g", value));
        return;
    }
    CString text;
    control->GetWindowText(text);
    double parsed = 0;
    if (!ParseDialogDouble(text, parsed)) {
        FailWith(pDX, kNotANumber);
        return;
    }
    WriteMember(pDX, value, parsed);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* control = ControlOf(pDX, nIDC);
    if (!control) {
        return;
    }
    if (!pDX->m_bSaveAndValidate) {
        control->SetWindowText(value);
        return;
    }
    CString text;
    control->GetWindowText(text);
    WriteMember(pDX, value, text);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* control = ControlOf(pDX, nIDC);
    if (!control) {
        return;
    }
    // Any object of the control will do: the messages reach the list itself.
    HWND hwnd = control->GetSafeHwnd();
    if (!pDX->m_bSaveAndValidate) {
        // The start index -1 makes the search cover the list from its first item.
        SendMessage(hwnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(value.GetString()));
        return;
    }
    CString text;
    LRESULT sel = SendMessage(hwnd, CB_GETCURSEL);
    // With nothing selected the text stays empty, and the member is set to the empty string rather
    // than left as it was.
    if (sel != CB_ERR) {
        SendMessage(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(&text));
    }
    WriteMember(pDX, value, text);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    // After a failed DDX_Text the value is an old one, and checking it would bring up a second
    // message for the same run.
    if (!pDX->m_bSaveAndValidate || pDX->Failed()) {
        return;
    }
    if (value < minVal || value > maxVal) {
        FailWith(pDX,
                 RangeMessage(CString::Formatted("%d", minVal), CString::Formatted("%d", maxVal)));
    }
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
    if (!pDX->m_bSaveAndValidate || pDX->Failed()) {
        return;
    }
    if (value < minVal || value > maxVal) {
        FailWith(pDX, RangeMessage(CString::Formatted("%.15g", minVal),
                                   CString::Formatted("%.15g", maxVal)));
    }
}
