/*
 * Turns list operations into CB_ messages to the control's window, so no list state is kept here
 * and a returned value is the message's result cast to the method's type. Owner drawing travels
 * the other way: OnChildNotify unpacks WM_DRAWITEM and WM_MEASUREITEM and calls the virtual
 * DrawItem and MeasureItem, which do nothing unless a subclass overrides them.
 */
#include "platform/ComboBox.h"

namespace {

// The sign survives the cast: -1 arrives as all ones, and a receiver that casts back to int reads
// -1 again.
WPARAM Index(int n) {
    return static_cast<WPARAM>(static_cast<std::intptr_t>(n));
}
// Null is sent as an empty string, so the receiver always gets a readable pointer.
LPARAM Text(const char* s) {
    return reinterpret_cast<LPARAM>(s ? s : "");
}

}  // namespace

int CComboBox::AddString(const char* text) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, Text(text)));
}

int CComboBox::InsertString(int nIndex, const char* text) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, Index(nIndex), Text(text)));
}

int CComboBox::DeleteString(UINT nIndex) {
    return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex));
}

void CComboBox::ResetContent() {
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::GetCount() {
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() {
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int nSelect) {
    return static_cast<int>(SendMessage(CB_SETCURSEL, Index(nSelect)));
}

void CComboBox::GetLBText(int nIndex, CString& text) {
    // The message fills a local string first, so text keeps its old value when the result is
    // CB_ERR.
    CString value;
    if (SendMessage(CB_GETLBTEXT, Index(nIndex), reinterpret_cast<LPARAM>(&value)) != CB_ERR) {
        text = value;
    }
}

int CComboBox::GetLBTextLen(int nIndex) {
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, Index(nIndex)));
}

int CComboBox::FindString(int nStartAfter, const char* text) {
    return static_cast<int>(SendMessage(CB_FINDSTRING, Index(nStartAfter), Text(text)));
}

int CComboBox::FindStringExact(int nStartAfter, const char* text) {
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, Index(nStartAfter), Text(text)));
}

int CComboBox::SelectString(int nStartAfter, const char* text) {
    return static_cast<int>(SendMessage(CB_SELECTSTRING, Index(nStartAfter), Text(text)));
}

UINT_PTR CComboBox::GetItemData(int nIndex) {
    // CB_ERR comes out as all ones here, the same as a stored value of -1.
    return static_cast<UINT_PTR>(SendMessage(CB_GETITEMDATA, Index(nIndex)));
}

int CComboBox::SetItemData(int nIndex, UINT_PTR data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, Index(nIndex), static_cast<LPARAM>(data)));
}

int CComboBox::GetItemHeight(int nIndex) {
    return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, Index(nIndex)));
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT /*lpMeasureItemStruct*/) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    } else if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    } else {
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    // TRUE is both the message's result and the sign that it was handled; pResult may be null.
    if (pResult) {
        *pResult = TRUE;
    }
    return TRUE;
}
