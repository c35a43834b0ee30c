/*
 * Asks a replaceable handler for a file name and checks the answer before accepting it. DoModal
 * builds the request from the constructor's arguments and m_ofn, then repeats asking, completing
 * and checking until a path passes or the user cancels. Only an accepted path reaches m_strPath,
 * from which the name getters cut their parts.
 */
#include "platform/FileDialog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <utility>

#include "platform/MessageBox.h"
#include "platform/qt/PlatformState.h"

namespace {

FileDialogHandler& Handler() {
    return platform_qt::State().fileDialogHandler;
}

int LastSlash(const CString& path) {
    return path.ReverseFind('/');
}

// The position of the extension's dot in the last component, or -1.
int ExtensionDot(const CString& path) {
    const int dot = path.ReverseFind('.');
    // The dot must follow the last slash: in "/a.b/c" the dot is at 2 and the slash at 4, so there
    // is no extension.
    return dot > LastSlash(path) ? dot : -1;
}

bool IsFile(const CString& path) {
    struct stat st {};
    return stat(path.GetString(), &st) == 0 && S_ISREG(st.st_mode);
}

CString Absolute(const CString& path) {
    if (path.IsEmpty() || path.GetAt(0) == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return CString(cwd) + "/" + path;
}

}  // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

CString AppendDefaultExtension(const CString& path, const CString& ext) {
    // "report" with "txt" becomes "report.txt", while "report.doc" and "report." stay, since a
    // final dot counts as an extension.
    if (ext.IsEmpty() || path.IsEmpty() || ExtensionDot(path) >= 0)
        return path;
    if (path.GetAt(path.GetLength() - 1) == '/')
        return path;
    return path + "." + ext;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* defExt, const char* fileName,
                         DWORD flags, const char* filter, CWnd*)
    : m_bOpen(bOpenFileDialog != FALSE),
      m_strDefExt(defExt ? defExt : ""),
      m_strFileName(fileName ? fileName : ""),
      m_strFilter(filter ? filter : "") {
    m_ofn.Flags = flags;
}

int CFileDialog::DoModal() {
    FileDialogRequest request;
    request.open = m_bOpen;
    request.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (m_bOpen ? "開く" : "名前を付けて保存");
    request.filter = m_strFilter;
    request.defaultExt = m_strDefExt;
    request.fileName = m_strFileName;
    request.initialFolder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
    request.flags = m_ofn.Flags;
    for (;;) {
        // Without a handler the default answer has ok false, which cancels.
        const FileDialogAnswer answer = Handler() ? Handler()(request) : FileDialogAnswer{};
        if (!answer.ok || answer.path.IsEmpty())
            return IDCANCEL;
        // Completed before the checks, so that they test the name finally returned: typing "a"
        // with "txt" asks about "a.txt".
        const CString path = Absolute(AppendDefaultExtension(answer.path, m_strDefExt));
        const CString name = path.Mid(LastSlash(path) + 1);
        if (m_bOpen && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
            AfxMessageBox(name + "\nファイルが見つかりません。\nファイル名を確認してください。",
                          MB_OK | MB_ICONWARNING);
            // The next round starts from the name as the handler gave it, without the added
            // extension.
            request.fileName = answer.path;
            continue;
        }
        if (!m_bOpen && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && IsFile(path) &&
            AfxMessageBox(name + " は既に存在します。\n上書きしますか?",
                          MB_YESNO | MB_ICONWARNING) != IDYES) {
            request.fileName = answer.path;
            continue;
        }
        m_strPath = path;
        return IDOK;
    }
}

CString CFileDialog::GetPathName() const {
    return m_strPath;
}

CString CFileDialog::GetFileName() const {
    return m_strPath.Mid(LastSlash(m_strPath) + 1);
}

CString CFileDialog::GetFileExt() const {
    const int dot = ExtensionDot(m_strPath);
    return dot < 0 ? CString() : m_strPath.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    const CString name = GetFileName();
    // Cuts at the last dot only: "a.tar.gz" gives "a.tar", and GetFileExt gives "gz".
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
