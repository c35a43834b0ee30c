#include "view/ImageWndDialog.h"

#include "model/Units.h"
#include "platform/ControlMessages.h"
#include "view/ImageWnd.h"

CImageWndDialog::CImageWndDialog(UINT nIDTemplate, CImageWnd* pImageWnd)
    : CDialog(nIDTemplate, pImageWnd), m_pImageWnd(pImageWnd) {}

bool CImageWndDialog::CreateHidden() {
    return Create(m_nIDTemplate, m_pImageWnd) != FALSE;
}

BOOL CImageWndDialog::OnHelpInfo(HELPINFO*) {
    return TRUE;
}

CImageWnd* CImageWndDialog::GetImageWnd() const {
    if (auto* parent = dynamic_cast<CImageWnd*>(GetParent()))
        return parent;
    return m_pImageWnd;
}

// Through messages: the control may not be bound to its member object yet.
void CImageWndDialog::SelectItemStartingWith(int id, const CString& text) {
    if (CWnd* list = GetDlgItem(id))
        list->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(text.GetString()));
}

// The lists are not sorted: the position of a name is its unit index.
void CImageWndDialog::AddUnitNames(int id) {
    CWnd* list = GetDlgItem(id);
    for (int unit = 0; list && unit < UNIT_COUNT; ++unit) {
        const CString name = UnitName(unit);
        list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
}
