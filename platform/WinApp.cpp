#include "platform/WinApp.h"

#include <QApplication>
#include <QEventLoop>
#include <clocale>
#include <cstring>
#include <vector>

#include "platform/Wnd.h"
#include "platform/qt/Core.h"

namespace {

CWinApp* g_app = nullptr;

std::vector<QEventLoop*>& RunLoops() {
    static std::vector<QEventLoop*> loops;
    return loops;
}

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
    if (m_strFileName.IsEmpty())
        m_strFileName = param;
}

// ---- application object ----------------------------------------------------------

CWinApp::CWinApp() {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

int CWinApp::Run() {
    QEventLoop loop;
    RunLoops().push_back(&loop);
    const int code = loop.exec();
    RunLoops().pop_back();
    return code;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    return platform_qt::WalkPreTranslateTree(*pMsg) ? TRUE : FALSE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const std::string arg = args[i].toStdString();
        const bool last = i == args.size() - 1;
        // "/name" is a switch only when no further "/" follows: file names
        // on this system begin with "/" too.
        const bool flag =
            (arg.size() > 1 && arg[0] == '-') ||
            (arg.size() > 1 && arg[0] == '/' && arg.find('/', 1) == std::string::npos);
        if (flag) {
            info.ParseParam(arg.c_str() + 1, TRUE, last);
        } else {
            info.ParseParam(arg.c_str(), FALSE, last);
        }
    }
}

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    CWnd* main = g_app ? g_app->m_pMainWnd : nullptr;
    return main && IsWindow(main->GetSafeHwnd()) ? main : nullptr;
}

// ---- start and run ------------------------------------------------------------------

void AfxStartPlatform(int& argc, char** argv) {
    if (!QApplication::instance())
        new platform_qt::PlatformApplication(argc, argv);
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
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    app->m_strCmdLine = args.join(' ').toStdString();
    app->m_strExeName = QCoreApplication::applicationFilePath().section('/', -1).toStdString();
    int code = 0;
    if (app->InitInstance())
        code = app->Run();
    const int exitCode = app->ExitInstance();
    return code != 0 ? code : exitCode;
}

void PostQuitMessage(int exitCode) {
    if (!RunLoops().empty())
        RunLoops().back()->exit(exitCode);
}
