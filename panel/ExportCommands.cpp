// The panel's exports of the current image: the annotated PDF and the PNG
// of the window's frame. The PDF is written in bands on this thread, each
// band followed by the messages that arrived meanwhile, under a progress
// dialog that appears after half a second and can cancel the export.

#include <memory>

#include "panel/ControlPanelDlg.h"
#include "platform/FileDialog.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/ProgressDlg.h"
#include "res/Resource.h"
#include "view/ImageExport.h"
#include "view/ImageWnd.h"

namespace {

constexpr DWORD kSaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
constexpr const char* kPdfFilter = "PDF(*.pdf)|*.pdf|";
constexpr const char* kPngFilter = "PNG(*.png)|*.png|";
constexpr const char* kPdfProgressText = "PDFを書き出しています...";
constexpr const char* kCancelText = "キャンセル";

// The image's name with another extension: "plan.tif" gives "plan.pdf".
CString ExportName(const CString& title, const char* ext) {
    const int dot = title.ReverseFind('.');
    return (dot > 0 ? title.Left(dot) : title) + "." + ext;
}

// The progress dialog, made once the export knows its number of steps.
class CExportProgressDlg : public IExportProgress {
public:
    explicit CExportProgressDlg(CWnd* parent) : m_pParent(parent) {}
    bool Advance(int done, int total) override {
        if (!m_pDlg)
            m_pDlg =
                std::make_unique<CProgressDlg>(kPdfProgressText, kCancelText, total, m_pParent);
        return m_pDlg->SetProgress(done);
    }

private:
    CWnd* m_pParent;
    std::unique_ptr<CProgressDlg> m_pDlg;
};

// The name to write to, asked for with the save dialog; empty when cancelled.
CString AskExportPath(CWnd* parent, const CString& title, const char* ext, const char* filter) {
    const CString name = ExportName(title, ext);
    CFileDialog dialog(FALSE, ext, name.GetString(), kSaveFlags, filter, parent);
    if (dialog.DoModal() != IDOK)
        return CString();
    return dialog.GetPathName();
}

}  // namespace

void CControlPanelDlg::MapExportCommands() {
    MapCommand(res::ID_EXPORT_PDF, [this] { OnExportPdf(); });
    MapCommand(res::ID_EXPORT_PNG, [this] { OnExportPng(); });
}

void CControlPanelDlg::OnExportPdf() {
    CImageWnd* wnd = GetCurrentImageWnd();
    if (!wnd || !wnd->IsMeasurable())
        return;
    const CString path = AskExportPath(this, wnd->GetTitle(), "pdf", kPdfFilter);
    if (path.IsEmpty())
        return;
    CExportProgressDlg progress(wnd);
    if (ExportPdf(*wnd, path, &progress) == ExportResult::Failed)
        AfxMessageBox(CString(kPdfExportFailed) + "\n" + path, MB_OK);
}

void CControlPanelDlg::OnExportPng() {
    CImageWnd* wnd = GetCurrentImageWnd();
    if (!wnd || !wnd->IsLoaded())
        return;
    const CString path = AskExportPath(this, wnd->GetTitle(), "png", kPngFilter);
    if (path.IsEmpty())
        return;
    if (!ExportPng(*wnd, path))
        AfxMessageBox(CString(kPngExportFailed) + "\n" + path, MB_OK);
}

// Both menus that carry the exports are tracked with the panel as owner.
void CControlPanelDlg::EnableExportItems(CMenu* pPopupMenu) {
    CImageWnd* wnd = GetCurrentImageWnd();
    const bool pdf = wnd && wnd->IsMeasurable();
    const bool png = wnd && wnd->IsLoaded();
    pPopupMenu->EnableMenuItem(res::ID_EXPORT_PDF, MF_BYCOMMAND | (pdf ? MF_ENABLED : MF_GRAYED));
    pPopupMenu->EnableMenuItem(res::ID_EXPORT_PNG, MF_BYCOMMAND | (png ? MF_ENABLED : MF_GRAYED));
}
