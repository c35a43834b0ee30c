#pragma once
// CWinApp: the application object. AfxWinMain starts the platform, runs
// InitInstance and, when it returns TRUE, the message loop; then ExitInstance.

#include <vector>

#include "platform/CommandLineInfo.h"
#include "platform/Messages.h"
#include "platform/String.h"

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Runs the message loop until PostQuitMessage; returns its exit code.
    virtual int Run();
    // Before every queued message is dispatched: walks from the window that
    // receives it up through its parents and owners, calling their
    // PreTranslateMessage until one consumes it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Splits the command line into switches ("/name" or "-name") and
    // parameters. A "/" argument that holds a further "/" is a path, not a
    // switch, since on this system file names start with "/".
    void ParseCommandLine(CCommandLineInfo& info);

    CWnd* m_pMainWnd = nullptr;
    CString m_strCmdLine;  // the arguments after the program name, blank-separated
    std::vector<CString> m_args;  // the same arguments, one by one
    CString m_strExeName;  // the program's file name without folder
};

// What ParseCommandLine does with a list of arguments (without the program's
// name).
void ParseCommandLineArguments(const std::vector<CString>& args, CCommandLineInfo& info);

// The one application object, nullptr before it is constructed.
CWinApp* AfxGetApp();
// The application's main window, nullptr when there is none.
CWnd* AfxGetMainWnd();

// Creates the platform's runtime once (Qt application, C numeric locale);
// the windowed program calls it through AfxWinMain, tests through the harness.
void AfxStartPlatform(int& argc, char** argv);
// Connects the message-box and file-dialog seams to real dialogs.
void AfxInstallInteractiveSeams();
// The program's main: the application object must exist.
int AfxWinMain(int argc, char** argv);
// Loads the toolkit's own texts (its file dialog, its standard buttons) in
// language, e.g. "ja"; false when they are not installed.
bool AfxLoadToolkitTranslations(const char* language);
// Handles the messages that arrive during ms milliseconds, then returns.
void AfxPumpMessages(DWORD ms);
// Ends the innermost running message loop of Run with exitCode.
void PostQuitMessage(int exitCode);
