#pragma once
// CDialog: a window built from a registered dialog template, modal (DoModal,
// which runs a nested message loop until EndDialog) or modeless (Create,
// hidden unless the template says WS_VISIBLE; EndDialog then only hides it).

#include "platform/MessageBox.h"  // IDOK, IDCANCEL
#include "platform/Wnd.h"

class CDataExchange;
struct DialogTemplate;

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: creates the window and its controls from the template, sends
    // WM_CREATE, then WM_INITDIALOG; FALSE when the template is unknown or
    // WM_CREATE returned -1.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // Modal: creates the window from the template given at construction,
    // disables the owner, runs a message loop (every other window keeps
    // receiving its messages) until EndDialog, destroys the window and
    // returns EndDialog's result; -1 when the window could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    // IDOK: exchanges the data and ends with IDOK when that succeeds.
    virtual void OnOK();
    // IDCANCEL (also Esc and the close box): ends with IDCANCEL.
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Runs DoDataExchange; with bSaveAndValidate, FALSE when a validation
    // failed (the failing control then has the focus).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // The dialog's keyboard: Enter presses the default button (IDOK unless
    // SetDefID said otherwise; not in a multi-line edit box that wants it),
    // Esc presses IDCANCEL, Tab moves the focus.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // As the platform's dialog-message handling: a keyboard message for the
    // dialog or one of its controls that the dialog's keyboard above has not
    // taken goes to the focused control, and no owner pre-translates it.
    bool EndsKeyRoute(const MSG& msg) const override;
    // IDOK and IDCANCEL reach OnOK and OnCancel unless the command map has them.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void SetDefID(UINT id) { m_nDefID = id; }
    UINT GetDefID() const { return m_nDefID; }
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl();
    void PrevDlgCtrl();

    UINT GetTemplateID() const { return m_nIDTemplate; }
    // Dialog units to pixels with this dialog's template font.
    void MapDialogRect(RECT& rect) const;
    // True while DoModal's loop runs.
    bool IsModal() const { return m_bModal; }

protected:
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    BOOL CreateFromTemplate(const DialogTemplate& dialogTemplate, CWnd* pParentWnd);
    void CreateControls(const DialogTemplate& dialogTemplate);
    BOOL HandleDialogKey(MSG* pMsg);

    UINT m_nDefID = 1;
    bool m_bModal = false;
    bool m_bEnded = false;
    int m_nModalResult = -1;
    void* m_pLoop = nullptr;  // the modal loop while DoModal runs
};
