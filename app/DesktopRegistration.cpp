/*
 * Gathers the compiled-in desktop files once, in the constructor, and installs or removes that
 * same set below the user's XDG folders. Register and Unregister differ only in the flag they hand
 * to WithUserFolders.
 */
#include "app/DesktopRegistration.h"

#include "MensoraConfig.h"
#include "platform/XdgBaseDirs.h"
#include "res/DesktopFiles.h"

CDesktopRegistration::CDesktopRegistration(const CString& programPath) {
    m_files.desktopId = MENSORA_APP_ID ".desktop";
    m_files.defaultForTypes = {MENSORA_PROJECT_MIME_TYPE};
    const CString entryPath = CString("applications/") + m_files.desktopId;
    for (const res::DesktopFile& file : res::DesktopFiles()) {
        // Files other than the desktop entry go in unchanged; the entry alone needs the program's
        // path, quoted for its Exec line.
        if (entryPath != file.path) {
            m_files.files.push_back({file.path, file.bytes});
            continue;
        }
        CString entry(std::string(file.bytes));
        entry.Replace(MENSORA_DESKTOP_EXEC_PLACEHOLDER, QuoteDesktopExecArgument(programPath));
        // Held in a member declared before m_files, so the text outlives the list that is given
        // it.
        m_strDesktopEntry = entry.str();
        m_files.files.push_back({file.path, m_strDesktopEntry});
    }
}

COutcome CDesktopRegistration::Register() const {
    return WithUserFolders(true);
}

COutcome CDesktopRegistration::Unregister() const {
    return WithUserFolders(false);
}

COutcome CDesktopRegistration::WithUserFolders(bool bRegister) const {
    const CString dataHome = XdgDataHome();
    const CString configHome = XdgConfigHome();
    if (dataHome.IsEmpty() || configHome.IsEmpty())
        return COutcome::Failure("the home folder is unknown: HOME is not an absolute path");
    const CDesktopIntegration integration(dataHome, configHome);
    return bRegister ? integration.Install(m_files) : integration.Remove(m_files);
}
