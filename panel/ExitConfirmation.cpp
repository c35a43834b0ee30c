// Ending the program: the exit question with the save questions behind it,
// and the close box, which asks only the save questions. No unsaved
// distance data goes without a question: a save that fails or whose file
// dialog is cancelled keeps the program running with the image as it was.

#include <vector>

#include "model/ImageTable.h"
#include "panel/ControlPanelDlg.h"
#include "platform/MessageBox.h"
#include "res/StringTable.h"
#include "res/Texts.h"

namespace {

constexpr const char* kExitQuestion = "を終了しますか？";

}  // namespace

void CControlPanelDlg::OnExit() {
    SetActiveWindow();
    ConfirmExit();
}

void CControlPanelDlg::OnTrayExit() {
    ConfirmExit();
}

void CControlPanelDlg::ConfirmExit() {
    const CString question = res::LoadString(res::IDS_PRODUCT_NAME) + kExitQuestion;
    if (AfxMessageBox(question, MB_YESNO) != IDYES)
        return;
    if (!AskToSaveModifiedImages(MB_YESNO))
        return;
    CTrayDialog::OnOK();
}

void CControlPanelDlg::OnClose() {
    if (!AskToSaveModifiedImages(MB_YESNOCANCEL))
        return;
    CTrayDialog::OnClose();
}

// The changes the user lets go are given up only once every question has
// been answered, so that a stop halfway leaves each image as it was.
bool CControlPanelDlg::AskToSaveModifiedImages(UINT buttons) {
    std::vector<CString> keys;
    if (m_pImageTable)
        for (const auto& entry : *m_pImageTable)
            keys.push_back(entry.first);
    std::vector<CString> discarded;
    for (const CString& key : keys) {
        // The questions and saves run message loops: each image is looked up again.
        CImageRecord* record = m_pImageTable ? m_pImageTable->GetRecord(key) : nullptr;
        if (!record || !record->IsDataModified())
            continue;
        const int answer = AfxMessageBox(record->GetTitle() + res::kSaveQuestion, buttons);
        if (answer == IDCANCEL)
            return false;
        if (answer == IDNO) {
            discarded.push_back(key);
        } else if (!SaveImage(key, false)) {
            return false;
        }
    }
    for (const CString& key : discarded) {
        if (CImageRecord* record = m_pImageTable ? m_pImageTable->GetRecord(key) : nullptr)
            record->SetDataModified(false);
    }
    return true;
}
