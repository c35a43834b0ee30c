#pragma once
// CSettingsDlg: what the grid, ruler and measurement settings dialogs share.
// Apply (1087) applies and keeps the dialog open; OK applies and hides it,
// and so does Enter wherever the focus is in the dialog; Cancel, Esc and the
// close box hide it without applying.

#include "view/ImageWndDialog.h"

class CSettingsDlg : public CImageWndDialog {
public:
    CSettingsDlg(UINT nIDTemplate, CImageWnd* pImageWnd);

    // Validates the controls and applies them; false, with nothing changed,
    // when a value is refused or the dialog has no window to apply them to.
    virtual bool ApplySettings() = 0;
    void OnApply();
    void OnOK() override;

    // Enter aimed at any control of the dialog comes to the dialog itself.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
};
