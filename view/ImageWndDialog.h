#pragma once
// CImageWndDialog: a modeless dialog of one image window. The window makes
// it on first use, keeps it and shows it again; the dialog starts hidden and
// finds its image window as its parent. F1 does nothing in it.

#include "platform/Dialog.h"

class CImageWnd;
class IImageWndHost;

class CImageWndDialog : public CDialog {
public:
    CImageWndDialog(UINT nIDTemplate, CImageWnd* pImageWnd);

    // Makes the dialog's window from its template, hidden, owned by the image window.
    bool CreateHidden();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

protected:
    // The dialog's parent, else the window it was made for; null without either.
    CImageWnd* GetImageWnd() const;
    // Selects the item of list id whose text begins with text, searched from the start.
    void SelectItemStartingWith(int id, const CString& text);
    // The six unit names in unit order, into list id.
    void AddUnitNames(int id);

private:
    CImageWnd* m_pImageWnd;
};
