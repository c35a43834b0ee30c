#pragma once
// CViewerApp: the application object. It refuses a second instance, which
// hands its request to the running one instead, starts COM with the viewer's
// COM server module, handles the registration switches, runs the control
// panel modally for the whole run and hands it a project file named on the
// command line.

#include <vector>

#include "platform/ComModule.h"
#include "platform/KernelObjects.h"
#include "platform/String.h"
#include "platform/WinApp.h"

class CViewerApp : public CWinApp {
public:
    CViewerApp() = default;

    BOOL InitInstance() override;
    // The splash takes the presses first while it shows.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    int ExitInstance() override;

    // A project file named on the command line; the panel opens it during its
    // initialisation and empties it.
    CString m_strStartupProject;
    // The files named after --open; the panel opens them after the project.
    std::vector<CString> m_startupFiles;
    // COM and the module were started and must be stopped at exit.
    BOOL m_bComStarted = FALSE;

    // Starts COM and the module, or handles a registration switch. False when
    // the process must end: after a switch, or when COM cannot start.
    BOOL InitComServer();

    // True for a name whose part after the last "." (the whole name without
    // one) is "cld" in any letter case.
    static bool IsProjectFileName(const CString& name);
    // True when the arguments (without the program's name) end the process
    // before any window: /Embedding, /Automation or a registration switch.
    static bool EndsWithoutWindow(const std::vector<CString>& args);

    // The viewer's COM server module; it serves no COM class.
    const CComModule& GetComModule() const { return m_module; }

private:
    // False when another instance holds the single-instance name.
    bool ClaimSingleInstance();
    // Command 45000 to the running panel, found by its caption, then the
    // files named after --open, for it to open.
    void ForwardToRunningInstance(const std::vector<CString>& files);
    // Applies script 109 and the desktop integration; a failure is told on
    // the standard error and makes the exit code 1.
    void Register(bool bRegister);
    void StopComServer();
    void RegisterScriptResources();
    CString RegistryFilePath() const;
    // $XDG_STATE_HOME/Mensora Viewer/recent-projects; empty without a home.
    CString RecentProjectsFilePath() const;

    CComModule m_module;
    int m_nExitCode = 0;
    // Marks the running instance while it is held.
    HANDLE m_hInstanceMutex = nullptr;
};
