#pragma once
// CDesktopRegistration: the viewer's desktop entry, the MIME type of its
// project files with the viewer as their default program, and its icon, for
// the current user; what /RegServer installs besides the AppID entry and
// /UnregServer removes.

#include <string>

#include "platform/DesktopIntegration.h"
#include "platform/Outcome.h"
#include "platform/String.h"

class CDesktopRegistration {
public:
    // The desktop entry starts programPath, the viewer's executable.
    explicit CDesktopRegistration(const CString& programPath);
    CDesktopRegistration(const CDesktopRegistration&) = delete;
    CDesktopRegistration& operator=(const CDesktopRegistration&) = delete;

    // Below $XDG_DATA_HOME and $XDG_CONFIG_HOME.
    COutcome Register() const;
    COutcome Unregister() const;

    // The compiled-in files, the desktop entry's Exec naming programPath.
    const DesktopIntegrationFiles& Files() const { return m_files; }

private:
    COutcome WithUserFolders(bool bRegister) const;

    std::string m_strDesktopEntry;
    DesktopIntegrationFiles m_files;
};
