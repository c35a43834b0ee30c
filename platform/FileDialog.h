#pragma once
// The common open and save file dialogs behind one seam. CFileDialog asks the
// handler (tests answer by script; the windowed program shows a real dialog)
// and then applies the dialog's own rules to the answer: the default
// extension is appended to a name typed without one, OFN_FILEMUSTEXIST
// refuses a file that does not exist and OFN_OVERWRITEPROMPT asks before an
// existing file is chosen for saving; a refused answer asks again.

#include <functional>

#include "platform/String.h"
#include "platform/Types.h"

class CWnd;

constexpr DWORD OFN_READONLY = 0x0001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x0002;
constexpr DWORD OFN_HIDEREADONLY = 0x0004;
constexpr DWORD OFN_NOCHANGEDIR = 0x0008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x0800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

struct FileDialogRequest {
    bool open = true;
    CString title;   // the dialog's caption ("開く" or "名前を付けて保存" when not set)
    CString filter;  // "description|pattern|...|"
    CString defaultExt;  // without the dot
    CString fileName;    // initial name
    CString initialFolder;  // where the dialog starts; empty: the platform's choice
    DWORD flags = 0;
};

struct FileDialogAnswer {
    bool ok = false;  // false: cancelled
    CString path;     // the name as typed or picked: absolute, or relative to the working folder
};

using FileDialogHandler = std::function<FileDialogAnswer(const FileDialogRequest&)>;
// Installs the handler; returns the previous one. An empty handler restores
// the default, which cancels every dialog.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// The title and flags that the caller may change before DoModal.
struct OPENFILENAME {
    DWORD Flags = 0;
    const char* lpstrTitle = nullptr;
    const char* lpstrInitialDir = nullptr;
};

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const char* defExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* pParentWnd = nullptr);

    // IDOK with a chosen file, IDCANCEL otherwise.
    int DoModal();
    CString GetPathName() const;   // full path
    CString GetFileName() const;   // name with extension
    CString GetFileExt() const;    // extension without the dot
    CString GetFileTitle() const;  // name without extension

    OPENFILENAME m_ofn;

private:
    bool m_bOpen;
    CString m_strDefExt;
    CString m_strFileName;
    CString m_strFilter;
    CString m_strPath;
};

// The rules of the dialog, exposed for the real dialog's use.
// Appends "." + ext to a name whose last component has no extension.
CString AppendDefaultExtension(const CString& path, const CString& ext);
