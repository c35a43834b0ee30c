// Files that reach the panel from outside its own dialogs: dropped on the
// panel or on an image window, named after --open, or sent by a second
// instance. Each opens as the panel's own commands open it.

#include <vector>

#include "panel/ControlPanelDlg.h"
#include "panel/OpenFilesMessage.h"
#include "platform/CopyData.h"
#include "platform/DropFiles.h"
#include "platform/MessageBox.h"
#include "res/Texts.h"

namespace {

enum class FileKind { Project, Image, Other };

// By the last extension of the file name, in any letter case, as the open
// dialogs' filters and the command line tell the kinds apart.
FileKind KindOf(const CString& path) {
    const CString name = path.Mid(path.ReverseFind('/') + 1);
    const int dot = name.ReverseFind('.');
    if (dot < 0)
        return FileKind::Other;
    CString ext = name.Mid(dot + 1);
    ext.MakeLower();
    if (ext == "cld")
        return FileKind::Project;
    for (const char* image : {"tif", "tiff", "bmp", "jpg", "jpeg"})
        if (ext == image)
            return FileKind::Image;
    return FileKind::Other;
}

// Posted to the panel itself: the files a second instance sent are opened
// after its send has returned, so that it does not wait on our questions.
constexpr UINT kOpenQueuedFiles = WM_USER + 2;

// A long list would make the box taller than the screen.
constexpr size_t kMaxNamesShown = 10;

CString UnsupportedFilesText(const std::vector<CString>& refused) {
    CString text = res::kUnsupportedFiles;
    for (size_t i = 0; i < refused.size() && i < kMaxNamesShown; ++i)
        text += "\n" + refused[i];
    if (refused.size() > kMaxNamesShown)
        text.AppendFormat("\n（ほか %zu 件）", refused.size() - kMaxNamesShown);
    return text;
}

}  // namespace

void CControlPanelDlg::OpenFiles(const std::vector<CString>& paths,
                                 std::vector<CString> refused) {
    for (const CString& path : paths) {
        switch (KindOf(path)) {
            case FileKind::Project:
                OpenProjectFile(path);
                break;
            case FileKind::Image:
                OpenImageFile(path, path.Mid(path.ReverseFind('/') + 1));
                break;
            case FileKind::Other:
                refused.push_back(path);
                break;
        }
    }
    if (!refused.empty())
        AfxMessageBox(UnsupportedFilesText(refused), MB_OK);
}

void CControlPanelDlg::AcceptDroppedFiles() {
    DragAcceptFiles();
    MapMessage(WM_DROPFILES, [this](WPARAM wParam, LPARAM) -> LRESULT {
        const DropFiles& drop = DropFilesOf(wParam);
        OpenFiles(drop.m_files, drop.m_refused);
        return 0;
    });
}

void CControlPanelDlg::AcceptSentFiles() {
    MapMessage(WM_COPYDATA, [this](WPARAM, LPARAM lParam) { return OnOpenFilesData(lParam); });
    MapMessage(kOpenQueuedFiles, [this](WPARAM, LPARAM) -> LRESULT {
        std::vector<CString> files;
        files.swap(m_queuedFiles);
        OpenFiles(files);
        return 0;
    });
}

LRESULT CControlPanelDlg::OnOpenFilesData(LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != open_files::kOpenFilesData || !data->lpData)
        return FALSE;
    std::vector<CString> files;
    if (!open_files::Decode(std::string(static_cast<const char*>(data->lpData), data->cbData),
                            files))
        return FALSE;
    const bool posted = !m_queuedFiles.empty();
    m_queuedFiles.insert(m_queuedFiles.end(), files.begin(), files.end());
    if (!posted)
        PostMessage(kOpenQueuedFiles);
    return TRUE;
}
