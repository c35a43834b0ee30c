// The open-image table: opening each path once, closing with the save
// question, and the key order that the panel's selector follows.

#include "model/ImageTable.h"

#include "panel/ControlPanelDlg.h"
#include "platform/Codec932.h"
#include "platform/MessageBox.h"
#include "platform/WinApp.h"
#include "view/ImageWnd.h"

namespace {

constexpr const char* kAlreadyOpen = "画像は既に開かれています。";
constexpr const char* kCannotOpen = "画像を開けません。";
// Begins with an ideographic space; the window's title comes first.
constexpr const char* kSaveQuestion = "　距離データへの変更を保存しますか？";

CControlPanelDlg* Panel() {
    return dynamic_cast<CControlPanelDlg*>(AfxGetMainWnd());
}

}  // namespace

bool CImageTable::KeyLess::operator()(const CString& a, const CString& b) const {
    return cp932::SortKey(a) < cp932::SortKey(b);
}

CImageTable::~CImageTable() {
    DestroyAll();
}

bool CImageTable::OpenImage(const CString& path, const CString& title, const CString& projectPath) {
    if (m_map.count(path)) {
        AfxMessageBox(kAlreadyOpen, MB_OK);
        return false;
    }
    CControlPanelDlg* panel = Panel();
    if (!panel)
        return false;
    auto* pWnd = new CImageWnd(path, title, nullptr, false, projectPath);
    const auto it = m_map.emplace(path, pWnd).first;
    // The new window reports itself as current when it is activated.
    const CString previousCurrent = panel->m_strCurrentImage;
    const bool hasSelector = panel->m_cbImages.GetSafeHwnd() != nullptr;
    const int previousItem = hasSelector ? panel->m_cbImages.GetCurSel() : -1;
    const BOOL created = pWnd->Create(CImageWnd::kTemplateId, panel);
    if (!created || !pWnd->IsLoaded()) {
        // A window without a record would break every later command: the
        // entry goes again and nothing else changes.
        const CString reason = created ? pWnd->GetLoadError() : CString();
        m_map.erase(it);
        pWnd->Dispose();
        panel->m_strCurrentImage = previousCurrent;
        if (hasSelector)
            panel->m_cbImages.SetCurSel(previousItem);
        AfxMessageBox(CString(kCannotOpen) + reason, MB_OK);
        return false;
    }
    pWnd->ShowWindow(SW_SHOW);
    pWnd->m_pRecord->CopySettingsFrom(panel->m_template);
    panel->SyncImageSelector(1, title);
    ActivateImage(path);
    panel->SendToolBarText("1" + path);
    panel->NotifyGridShown();
    panel->NotifyRulersShown();
    return true;
}

bool CImageTable::CloseImage(const CString& path) {
    CControlPanelDlg* panel = Panel();
    const auto it = m_map.find(path);
    if (!panel || it == m_map.end())
        return false;
    CImageWnd* pWnd = it->second;
    if (!AskToSave(path, pWnd))
        return false;
    // The entry may have gone while the question or the save ran its loop.
    const auto current = m_map.find(path);
    if (current == m_map.end() || current->second != pWnd)
        return false;
    const CString title = pWnd->m_strTitle;
    RemoveEntry(current);
    panel->SyncImageSelector(-1, title);
    if (m_map.empty()) {
        panel->OnCurrentImageChanged(CString(), CString());
        panel->SendToolBarText("00");
    } else {
        ActivateImage(m_map.begin()->first);
        panel->SendToolBarText("0" + path);
    }
    return true;
}

// False when the user cancels; the window is then shown again. Yes saves the
// image the question names, which need not be the current one.
bool CImageTable::AskToSave(const CString& path, CImageWnd* pWnd) {
    CImageRecord* record = pWnd->m_pRecord;
    if (!record || !record->IsDataModified())
        return true;
    const int answer = AfxMessageBox(pWnd->m_strTitle + kSaveQuestion, MB_YESNOCANCEL);
    if (answer == IDCANCEL) {
        pWnd->ShowWindow(SW_SHOWNORMAL);
        return false;
    }
    if (answer == IDYES) {
        if (CControlPanelDlg* panel = Panel())
            panel->SaveImage(path, false);
    } else {
        record->SetDataModified(false);
    }
    return true;
}

// The entry goes first, so that the window's own destroy handling finds
// nothing left to close.
void CImageTable::RemoveEntry(Map::iterator it) {
    CImageWnd* pWnd = it->second;
    m_map.erase(it);
    pWnd->Dispose();
}

void CImageTable::DestroyAll() {
    while (!m_map.empty())
        RemoveEntry(m_map.begin());
}

void CImageTable::ShowAll() {
    for (const auto& entry : m_map)
        entry.second->ShowWindow(SW_SHOWNORMAL);
}

void CImageTable::GetPathAt(int index, CString& path) const {
    if (index < 0 || index >= GetCount())
        return;
    auto it = m_map.begin();
    std::advance(it, index);
    path = it->first;
}

CImageWnd* CImageTable::FindImageWindow(const CString& path) const {
    const auto it = m_map.find(path);
    return it == m_map.end() ? nullptr : it->second;
}

CImageRecord* CImageTable::GetRecord(const CString& path) const {
    CImageWnd* pWnd = FindImageWindow(path);
    return pWnd ? pWnd->m_pRecord : nullptr;
}

// The focus goes with the activation, as it does for a top-level window, so
// that the window reports itself as the current image.
void CImageTable::ActivateImage(const CString& path) {
    CImageWnd* pWnd = FindImageWindow(path);
    if (!pWnd)
        return;
    pWnd->SetActiveWindow();
    pWnd->SetFocus();
}

void CImageTable::RedrawImage(const CString& path) {
    CImageWnd* pWnd = FindImageWindow(path);
    if (!pWnd)
        return;
    pWnd->Render();
    pWnd->RedrawLines();
}
