#pragma once
// CComboBox: a drop-down list, sorted (CBS_SORT) or in the order of adding,
// with a 32-bit value per item; owner-drawn lists (CBS_OWNERDRAWFIXED) ask
// their parent to draw each item, which comes back here as DrawItem.

#include "platform/ControlMessages.h"
#include "platform/Wnd.h"

class CComboBox : public CWnd {
public:
    // The new item's index; CB_ERRSPACE when the list is full.
    int AddString(const char* text);
    int InsertString(int nIndex, const char* text);
    // The number of items left; CB_ERR for a bad index.
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount();
    int GetCurSel();
    // -1 clears the selection; CB_ERR for a bad index (the selection is then cleared).
    int SetCurSel(int nSelect);
    void GetLBText(int nIndex, CString& text);
    int GetLBTextLen(int nIndex);
    // The first item after nStartAfter whose text begins with text, ignoring
    // the case of ASCII letters; wraps around to the start; nStartAfter -1
    // searches from the first item. CB_ERR when none matches.
    int FindString(int nStartAfter, const char* text);
    int FindStringExact(int nStartAfter, const char* text);
    // FindString, then selects the item found; CB_ERR (selection unchanged) when none.
    int SelectString(int nStartAfter, const char* text);
    UINT_PTR GetItemData(int nIndex);
    int SetItemData(int nIndex, UINT_PTR data);
    int GetItemHeight(int nIndex);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
