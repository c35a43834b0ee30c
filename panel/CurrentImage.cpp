// The panel's view of the open images: the current image, the image
// selector that follows the table's key order, and the controls that need a
// current image.

#include "model/ImageTable.h"
#include "panel/ControlPanelDlg.h"
#include "platform/WinApp.h"
#include "view/ImageWnd.h"

namespace {

constexpr const char* kCurrentImageTip = "現在使っている画像は%s。";

}  // namespace

void CControlPanelDlg::OnCurrentImageChanged(const CString& key, const CString& title) {
    if (key.IsEmpty() && title.IsEmpty()) {
        SetCurrentImage(CString());
        EnableImageControls(false);
        return;
    }
    if (!m_pImageTable || !m_pImageTable->GetRecord(key))
        return;
    EnableImageControls(true);
    SetCurrentImage(key);
    SetTrayTip(CString::Formatted(kCurrentImageTip, title.GetString()));
}

void CControlPanelDlg::SetCurrentImage(const CString& key) {
    m_strCurrentImage = key;
}

bool CControlPanelDlg::IsMainWindow() const {
    return AfxGetMainWnd() == this;
}

// Item i of the selector stands for key i of the table, so items are found
// by position: titles may repeat, or be prefixes of one another.
void CControlPanelDlg::SyncImageSelector(int action, const CString& key) {
    if (!m_cbImages.GetSafeHwnd() || !m_pImageTable)
        return;
    if (action == 1) {
        m_cbImages.ResetContent();
        for (const auto& entry : *m_pImageTable)
            m_cbImages.AddString(entry.second->GetTitle());
        SelectItemOf(key);
        CString found;
        m_pImageTable->GetPathAt(m_cbImages.GetCurSel(), found);
        m_pImageTable->ActivateImage(found);
        SetCurrentImage(found);
    } else if (action == -1) {
        const int item = m_pImageTable->IndexOf(key);
        if (item < m_cbImages.GetCount())
            m_cbImages.DeleteString(static_cast<UINT>(item));
    } else if (action == 0) {
        SelectItemOf(key);
        SetCurrentImage(m_pImageTable->FindImageWindow(key) ? key : CString());
    }
}

void CControlPanelDlg::SelectItemOf(const CString& key) {
    const bool open = m_pImageTable && m_pImageTable->FindImageWindow(key);
    m_cbImages.SetCurSel(open ? m_pImageTable->IndexOf(key) : -1);
}

void CControlPanelDlg::RestoreCurrentImage(const CString& key) {
    SetCurrentImage(key);
    if (m_cbImages.GetSafeHwnd())
        SelectItemOf(key);
}

bool CControlPanelDlg::CloseImage(const CString& key) {
    return m_pImageTable && m_pImageTable->CloseImage(key);
}

// The activated window then reports itself as the current image.
void CControlPanelDlg::OnImageSelected() {
    CString key;
    m_pImageTable->GetPathAt(m_cbImages.GetCurSel(), key);
    m_pImageTable->ActivateImage(key);
    SetCurrentImage(key);
}

// The measurement mode keeps its value while the button looks released.
void CControlPanelDlg::EnableImageControls(bool enable) {
    for (int id : {res::IDC_COMMENT, res::IDC_IMAGES, res::IDC_OPTIONS, res::IDC_MEASURE}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
    }
    if (!enable && m_btnMeasure.GetSafeHwnd())
        m_btnMeasure.SetPushed(false);
}

CImageWnd* CControlPanelDlg::GetCurrentImageWnd() {
    if (!m_pImageTable)
        return nullptr;
    return dynamic_cast<CImageWnd*>(m_pImageTable->FindImageWindow(m_strCurrentImage));
}
