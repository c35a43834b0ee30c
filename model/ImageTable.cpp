// The open-image table: opening each path once, closing with the save
// question, and the key order that the panel's selector follows.

#include "model/ImageTable.h"

#include <iterator>

#include "model/ImageRecord.h"
#include "model/ImageTableHost.h"
#include "model/ImageWindow.h"
#include "model/ImageWindowFactory.h"
#include "model/ToolBarText.h"
#include "platform/Codec932.h"
#include "platform/MessageBox.h"
#include "res/Texts.h"

namespace {

constexpr const char* kAlreadyOpen = "画像は既に開かれています。";
constexpr const char* kCannotOpen = "画像を開けません。";

// A message about a file: the fixed text, then a line with the file and,
// when there is one, the reason.
CString AboutFile(const char* text, const CString& path, const CString& reason = CString()) {
    return CString(text) + "\n" + path + (reason.IsEmpty() ? CString() : ": " + reason);
}

}  // namespace

// A path CP932 cannot hold sorts by its UTF-8 bytes, which may equal another
// path's CP932 bytes: the paths themselves then decide, so that the two stay
// two keys.
bool CImageTable::KeyLess::operator()(const CString& a, const CString& b) const {
    const std::string ka = cp932::SortKey(a);
    const std::string kb = cp932::SortKey(b);
    if (ka != kb)
        return ka < kb;
    return a.str() < b.str();
}

CImageTable::CImageTable(IImageTableHost& host, IImageWindowFactory& factory)
    : m_host(host), m_factory(factory) {}

CImageTable::~CImageTable() {
    DestroyAll();
}

bool CImageTable::OpenImage(const CString& path, const CString& title, const CString& projectPath) {
    if (m_map.count(path)) {
        AfxMessageBox(AboutFile(kAlreadyOpen, path), MB_OK);
        return false;
    }
    if (!m_host.IsMainWindow())
        return false;
    IImageWindow* pWnd = m_factory.NewImageWindow(path, title, projectPath);
    const auto it = m_map.emplace(path, pWnd).first;
    // The new window reports itself as current when it is activated.
    const CString previousCurrent = m_host.GetCurrentImage();
    const bool opened = pWnd->OpenWindow();
    if (!opened || !pWnd->IsLoaded()) {
        // A window without a record would break every later command: the
        // entry goes again and nothing else changes.
        const CString reason = opened ? pWnd->GetLoadError() : CString();
        m_map.erase(it);
        pWnd->Dispose();
        m_host.RestoreCurrentImage(previousCurrent);
        AfxMessageBox(AboutFile(kCannotOpen, path, reason), MB_OK);
        return false;
    }
    pWnd->ShowImageWindow(false);
    pWnd->GetRecord()->CopySettingsFrom(m_host.GetSettingsTemplate());
    // The labels and status texts show the template's settings at once.
    pWnd->Render();
    m_host.SyncImageSelector(1, path);
    ActivateImage(path);
    m_host.SendToolBarText(toolbar_text::Opened(path));
    m_host.NotifyGridShown();
    m_host.NotifyRulersShown();
    return true;
}

bool CImageTable::CloseImage(const CString& path) {
    const auto it = m_map.find(path);
    if (!m_host.IsMainWindow() || it == m_map.end())
        return false;
    IImageWindow* pWnd = it->second;
    if (!AskToSave(path, pWnd))
        return false;
    // The entry may have gone while the question or the save ran its loop.
    const auto current = m_map.find(path);
    if (current == m_map.end() || current->second != pWnd)
        return false;
    RemoveEntry(current);
    m_host.SyncImageSelector(-1, path);
    if (m_map.empty()) {
        m_host.OnCurrentImageChanged(CString(), CString());
        m_host.SendToolBarText(toolbar_text::NoImage());
    } else {
        ActivateImage(m_map.begin()->first);
        m_host.SendToolBarText(toolbar_text::Closed(path));
    }
    return true;
}

// False when the user cancels, or when the save behind Yes fails or its file
// dialog is cancelled: the window is then shown again with its data, still
// modified. Yes saves the image the question names, which need not be the
// current one.
bool CImageTable::AskToSave(const CString& path, IImageWindow* pWnd) {
    CImageRecord* record = pWnd->GetRecord();
    if (!record || !record->IsDataModified())
        return true;
    const int answer = AfxMessageBox(pWnd->GetTitle() + res::kSaveQuestion, MB_YESNOCANCEL);
    if (answer == IDNO) {
        record->SetDataModified(false);
        return true;
    }
    if (answer == IDYES && m_host.SaveImage(path, false))
        return true;
    // The save ran message loops: the window may have gone meanwhile.
    if (FindImageWindow(path) == pWnd)
        pWnd->ShowImageWindow(true);
    return false;
}

// The entry goes first, so that the window's own destroy handling finds
// nothing left to close.
void CImageTable::RemoveEntry(Map::iterator it) {
    IImageWindow* pWnd = it->second;
    m_map.erase(it);
    pWnd->Dispose();
}

void CImageTable::DestroyAll() {
    while (!m_map.empty())
        RemoveEntry(m_map.begin());
}

void CImageTable::ShowAll() {
    for (const auto& entry : m_map)
        entry.second->ShowImageWindow(true);
}

void CImageTable::GetPathAt(int index, CString& path) const {
    if (index < 0 || index >= GetCount())
        return;
    auto it = m_map.begin();
    std::advance(it, index);
    path = it->first;
}

int CImageTable::IndexOf(const CString& path) const {
    return static_cast<int>(std::distance(m_map.begin(), m_map.lower_bound(path)));
}

IImageWindow* CImageTable::FindImageWindow(const CString& path) const {
    const auto it = m_map.find(path);
    return it == m_map.end() ? nullptr : it->second;
}

CImageRecord* CImageTable::GetRecord(const CString& path) const {
    IImageWindow* pWnd = FindImageWindow(path);
    return pWnd ? pWnd->GetRecord() : nullptr;
}

void CImageTable::ActivateImage(const CString& path) {
    if (IImageWindow* pWnd = FindImageWindow(path))
        pWnd->ActivateImageWindow();
}

void CImageTable::RedrawImage(const CString& path) {
    IImageWindow* pWnd = FindImageWindow(path);
    if (!pWnd)
        return;
    pWnd->Render();
    pWnd->RedrawLines();
}
