/*
 * Registers an application object in the shared platform state and takes it through start, message
 * loop and exit. The object must exist before AfxWinMain looks it up through AfxGetApp, hands it
 * the arguments and calls InitInstance, Run and ExitInstance. Running loops form a stack in the
 * same state, and PostQuitMessage ends the top one, or does nothing when none runs.
 * ParseCommandLine is not part of that sequence and reads the arguments afresh.
 */
#include "platform/WinApp.h"

#include <clocale>
#include <cstring>
#include <vector>

#include "platform/Wnd.h"
#include "platform/qt/Application.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/PlatformState.h"
#include "platform/qt/RunLoop.h"

using platform_qt::State;

namespace {

bool EqualsNoCase(const char* a, const char* b) {
    return CString(a).CompareNoCase(b) == 0;
}

}  // namespace

// ---- command line -----------------------------------------------------------------

void CCommandLineInfo::ParseParam(const char* param, BOOL bFlag, BOOL) {
    if (bFlag) {
        if (EqualsNoCase(param, "Embedding")) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (EqualsNoCase(param, "Automation")) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        }
        return;
    }
    // The first file name wins; later ones are ignored.
    if (m_strFileName.IsEmpty())
        m_strFileName = param;
}

// ---- application object ----------------------------------------------------------

CWinApp::CWinApp() {
    State().app = this;
}

CWinApp::~CWinApp() {
    // A later object may have taken the place, and its entry must stay.
    if (State().app == this)
        State().app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

int CWinApp::Run() {
    platform_qt::RunLoop loop;
    // The state holds a pointer to this local loop, so it must be popped before the function
    // returns.
    State().runLoops.push_back(&loop);
    const int code = loop.Exec();
    State().runLoops.pop_back();
    return code;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    return platform_qt::WalkPreTranslateTree(*pMsg) ? TRUE : FALSE;
}

void ParseCommandLineArguments(const std::vector<CString>& args, CCommandLineInfo& info) {
    for (size_t i = 0; i < args.size(); ++i) {
        // Examples: "-x" is passed on as the switch "x", "/home/a" as a file name, and "-" alone
        // as a file name too.
        const std::string& arg = args[i].str();
        const bool last = i + 1 == args.size();
        // "/name" is a switch only when no further "/" follows: file names
        // on this system begin with "/" too.
        const bool flag =
            (arg.size() > 1 && arg[0] == '-') ||
            (arg.size() > 1 && arg[0] == '/' && arg.find('/', 1) == std::string::npos);
        info.ParseParam(flag ? arg.c_str() + 1 : arg.c_str(), flag ? TRUE : FALSE,
                        last ? TRUE : FALSE);
    }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    ParseCommandLineArguments(platform_qt::ApplicationArguments(), info);
}

CWinApp* AfxGetApp() {
    return State().app;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = State().app;
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    return main && IsWindow(main->GetSafeHwnd()) ? main : nullptr;
}

// ---- start and run ------------------------------------------------------------------

void AfxStartPlatform(int& argc, char** argv) {
    platform_qt::StartApplication(argc, argv);
    // Qt sets the numeric locale from the environment; the file formats and
    // the labels are written with "%f" and need the point.
    std::setlocale(LC_NUMERIC, "C");
}

int AfxWinMain(int argc, char** argv) {
    AfxStartPlatform(argc, argv);
    AfxInstallInteractiveSeams();
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;
    const std::vector<CString> args = platform_qt::ApplicationArguments();
    CString cmdLine;
    // Joining with spaces loses where an argument with a space ends, so the separate list is kept
    // in m_args as well.
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            cmdLine += ' ';
        cmdLine += args[i];
    }
    app->m_strCmdLine = cmdLine;
    app->m_args = args;
    const CString path = platform_qt::ApplicationFilePath();
    // Without a "/" ReverseFind gives -1, and Mid(0) takes the whole path.
    app->m_strExeName = path.Mid(path.ReverseFind('/') + 1);
    int code = 0;
    if (app->InitInstance())
        code = app->Run();
    const int exitCode = app->ExitInstance();
    // The loop's code wins unless it is 0: 3 and 5 give 3, 0 and 5 give 5. ExitInstance runs even
    // when InitInstance returns FALSE.
    return code != 0 ? code : exitCode;
}

void PostQuitMessage(int exitCode) {
    if (!State().runLoops.empty())
        State().runLoops.back()->Exit(exitCode);
}
