// The panel's commands that open images and projects and save projects.

#include <vector>

#include "model/ImageTable.h"
#include "panel/ControlPanelDlg.h"
#include "persist/ImageLocator.h"
#include "persist/ProjectReader.h"
#include "persist/ProjectWriter.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "res/Resource.h"
#include "view/ImageWnd.h"

namespace {

constexpr DWORD kFileDialogFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
// The first entry offers every kind the program reads at once.
constexpr const char* kImageFilter =
    "画像ファイル(*.tif;*.tiff;*.bmp;*.jpg;*.jpeg)|*.tif;*.tiff;*.bmp;*.jpg;*.jpeg|"
    "TIF(*.tif)|*.tif|TIFF(*.tiff)|*.tiff|BMP(*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg|";
constexpr const char* kProjectFilter = "CLD(*.cld)|*.cld|";
constexpr const char* kOpenImageTitle = "画像を開く";
// A project's image that is not where the project says: what the status bar
// says when it was found elsewhere (short, for the panel's narrow pane), and
// the question when it was not.
constexpr const char* kFoundBesideProject = "同じフォルダーの画像を開きました";
constexpr const char* kFoundAtRelativePosition = "相対位置にある画像を開きました";
constexpr const char* kLocateImageQuestion =
    "プロジェクトの画像ファイルが見つかりません。\n%s\n画像ファイルの場所を指定しますか？";

// The file name of a path: after its last folder separator, the whole path
// without one. Projects written elsewhere may use either separator.
CString FileNameOf(const CString& path) {
    const int slash = path.ReverseFind('/');
    const int backslash = path.ReverseFind('\\');
    const int last = slash > backslash ? slash : backslash;
    return last < 0 ? path : path.Mid(last + 1);
}

}  // namespace

void CControlPanelDlg::OnOpenImage() {
    SetActiveWindow();
    CFileDialog dialog(TRUE, "jpeg", nullptr, kFileDialogFlags, kImageFilter, this);
    dialog.m_ofn.lpstrTitle = kOpenImageTitle;
    if (dialog.DoModal() != IDOK)
        return;
    OpenImageFile(dialog.GetPathName(), dialog.GetFileName());
}

bool CControlPanelDlg::OpenImageFile(const CString& path, const CString& title) {
    if (!m_pImageTable->OpenImage(path, title, CString()))
        return false;
    AddShownImages(+1);
    EnableSaveButton();
    OnCurrentImageChanged(path, title);
    return true;
}

// Once enabled, the save button stays so for the rest of the run.
void CControlPanelDlg::EnableSaveButton() {
    if (CWnd* save = GetDlgItem(res::IDC_SAVE))
        save->EnableWindow(TRUE);
}

void CControlPanelDlg::OnOpenProject() {
    SetActiveWindow();
    CFileDialog dialog(TRUE, "cld", nullptr, kFileDialogFlags, kProjectFilter, this);
    if (dialog.DoModal() != IDOK)
        return;
    OpenProjectFile(dialog.GetPathName());
}

bool CControlPanelDlg::OpenProjectFile(const CString& path) {
    SetActiveWindow();
    CString imagePath;
    CMeasurementSet set;
    CString comment;
    std::vector<RulerEntry> rulers;
    ProjectExtensions extensions;
    CProjectReader reader;
    if (!reader.Read(path, imagePath, set, comment, rulers, extensions))
        return false;
    CString note;
    const CString image =
        FindProjectImage(path, imagePath, extensions.m_strRelativeImagePath, note);
    if (!OpenReadProject(path, image, set, comment, rulers))
        return false;
    ApplyReadExtensions(image, extensions, reader.GetNote());
    RememberProject(path);
    if (!note.IsEmpty())
        ShowStatusNote(note);
    return true;
}

// The stored path when the image is there or cannot be found at all, so
// that the table then says why it cannot be opened, as it always has. The
// record is not marked as modified for a path found elsewhere: nothing the
// user measured has changed, and the next save that writes takes the new
// path.
CString CControlPanelDlg::FindProjectImage(const CString& projectPath, const CString& storedPath,
                                           const CString& relativePath, CString& note) {
    const ImageLocation location = LocateImage(projectPath, storedPath, relativePath);
    switch (location.m_kind) {
        case ImageFinding::AtStoredPath:
            return storedPath;
        case ImageFinding::BesideProject:
            note = kFoundBesideProject;
            return location.m_strPath;
        case ImageFinding::AtRelativePosition:
            note = kFoundAtRelativePosition;
            return location.m_strPath;
        case ImageFinding::NotFound:
            break;
    }
    if (AfxMessageBox(CString::Formatted(kLocateImageQuestion, storedPath.GetString()), MB_YESNO) !=
        IDYES)
        return storedPath;
    const CString folder = ProjectFolderOf(projectPath);
    CFileDialog dialog(TRUE, "jpeg", nullptr, kFileDialogFlags, kImageFilter, this);
    dialog.m_ofn.lpstrTitle = kOpenImageTitle;
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return storedPath;
    return dialog.GetPathName();
}

// The lines keep the lengths the file stores; a damaged block was left out
// and the image's status bar says so.
void CControlPanelDlg::ApplyReadExtensions(const CString& imagePath,
                                           const ProjectExtensions& extensions,
                                           const CString& note) {
    auto* wnd = dynamic_cast<CImageWnd*>(m_pImageTable->FindImageWindow(imagePath));
    CImageRecord* record = wnd ? wnd->GetRecord() : nullptr;
    if (!record)
        return;
    ApplyExtensions(extensions, *record);
    if (extensions.m_bCalibrated)
        m_pImageTable->RedrawImage(imagePath);
    if (!note.IsEmpty())
        wnd->ShowStatusNote(note);
}

bool CControlPanelDlg::OpenReadProject(const CString& projectPath, const CString& imagePath,
                                       const CMeasurementSet& set, const CString& comment,
                                       const std::vector<RulerEntry>& rulers) {
    const CString title = FileNameOf(imagePath);
    if (!m_pImageTable->OpenImage(imagePath, title, projectPath))
        return false;
    auto* wnd = dynamic_cast<CImageWnd*>(m_pImageTable->FindImageWindow(imagePath));
    CImageRecord* record = wnd ? wnd->GetRecord() : nullptr;
    if (!record)
        return false;
    if (!rulers.empty()) {
        record->SetRulers(rulers);
        wnd->ToggleRulers();
    }
    record->SetComment(comment);
    OnCurrentImageChanged(imagePath, title);
    for (const auto& entry : set.GetLines())
        record->GetMeasurementSet().AddLine(entry.first, entry.second);
    m_pImageTable->RedrawImage(imagePath);
    AddShownImages(+1);
    // A project just opened can be saved, as an image just opened can.
    EnableSaveButton();
    return true;
}

void CControlPanelDlg::OnSave() {
    SaveImage(m_strCurrentImage, false);
}

void CControlPanelDlg::OnSaveAs() {
    SaveImage(m_strCurrentImage, true);
}

bool CControlPanelDlg::SaveImage(const CString& key, bool saveAs) {
    CImageRecord* record = m_pImageTable ? m_pImageTable->GetRecord(key) : nullptr;
    if (!record)
        return false;
    if (saveAs) {
        CString path;
        if (WriteProject(key, path, true))
            MarkSaved(key);
        return true;
    }
    CString path = record->GetProjectPath();
    if (!path.IsEmpty() && !record->IsDataModified())
        return true;
    if (!WriteProject(key, path, path.IsEmpty()))
        return false;
    MarkSaved(key);
    return true;
}

// The history learns the save point, and the window's title loses its " *".
void CControlPanelDlg::MarkSaved(const CString& key) {
    if (auto* wnd = dynamic_cast<CImageWnd*>(m_pImageTable->FindImageWindow(key)))
        wnd->OnProjectSaved();
    else if (CImageRecord* record = m_pImageTable->GetRecord(key))
        record->SetDataModified(false);
}

bool CControlPanelDlg::WriteProject(const CString& key, CString& path, bool askName) {
    CImageRecord* record = m_pImageTable ? m_pImageTable->GetRecord(key) : nullptr;
    if (!record)
        return false;
    if (askName) {
        SetActiveWindow();
        CFileDialog dialog(FALSE, "cld", nullptr, kFileDialogFlags, kProjectFilter, this);
        if (dialog.DoModal() != IDOK)
            return false;
        path = dialog.GetPathName();
        record->SetProjectPath(path);
    }
    const std::vector<RulerEntry> rulers = record->GetRulers();
    // The calibration and kept blocks, and where to look for the image once
    // the folder has moved.
    ProjectExtensions extensions = ExtensionsOf(*record);
    extensions.m_strRelativeImagePath = RelativeImagePath(path, key);
    CProjectWriter writer;
    if (!writer.Write(path, key, record->GetMeasurementSet(), record->GetComment(), rulers,
                      extensions))
        return false;
    RememberProject(path);
    return true;
}
