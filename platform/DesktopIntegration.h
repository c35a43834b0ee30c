#pragma once
// CDesktopIntegration: a program's desktop entry, file types and icons for
// the current user, after the freedesktop rules.
//
// The files are given by their path below the data folder, as a system-wide
// install puts them below share/ ("applications/x.desktop",
// "mime/packages/x.xml", "icons/hicolor/16x16/apps/x.png"); here they go below
// $XDG_DATA_HOME. The program becomes the default application of its file
// types in $XDG_CONFIG_HOME/mimeapps.list. The desktop's caches are brought
// up to date by their tools when these are installed; a tool that fails
// changes nothing of the result.

#include <string_view>
#include <vector>

#include "platform/Outcome.h"
#include "platform/String.h"

struct DesktopDataFile {
    CString path;  // below the data folder
    std::string_view bytes;
};

struct DesktopIntegrationFiles {
    CString desktopId;  // the desktop entry's file name, "x.desktop"
    std::vector<CString> defaultForTypes;
    std::vector<DesktopDataFile> files;
};

class CDesktopIntegration {
public:
    // Both folders absolute; XdgDataHome() and XdgConfigHome() for the user's.
    CDesktopIntegration(CString dataHome, CString configHome);

    // Writes every file, then the defaults; stops at the first failure.
    COutcome Install(const DesktopIntegrationFiles& files) const;
    // Removes every file and the program from the defaults, as far as it can;
    // the first failure is the result.
    COutcome Remove(const DesktopIntegrationFiles& files) const;

    CString DataPath(const CString& path) const { return m_strDataHome + "/" + path; }
    CString MimeAppsListPath() const { return m_strConfigHome + "/mimeapps.list"; }

private:
    COutcome UpdateDefaults(const DesktopIntegrationFiles& files, bool bAdd) const;
    void RefreshCaches() const;

    CString m_strDataHome;
    CString m_strConfigHome;
};

// The Exec key's form of one argument: in double quotes with the quoting
// rules' escapes, "%" doubled, then escaped as a desktop-entry string, so
// that blanks, quotes and shell characters stay one literal argument.
CString QuoteDesktopExecArgument(const CString& argument);
