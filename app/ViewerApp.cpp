// The application object's start-up: the command line, the single-instance
// check, COM and the registration switches, then the panel's modal run; the
// process ends when the panel does.

#include "app/ViewerApp.h"

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "app/DesktopRegistration.h"
#include "app/OpenSwitch.h"
#include "app/RegistrationSwitch.h"
#include "app/SplashWnd.h"
#include "panel/ControlPanelDlg.h"
#include "panel/OpenFilesMessage.h"
#include "panel/ToolBarLink.h"
#include "platform/CommandLineInfo.h"
#include "platform/CopyData.h"
#include "platform/CustomResources.h"
#include "platform/Mutex.h"
#include "platform/RecentlyUsed.h"
#include "platform/System.h"
#include "platform/WinApp.h"
#include "platform/WireFormat.h"
#include "platform/XdgBaseDirs.h"
#include "res/RegistryScripts.h"
#include "res/StringTable.h"

namespace {

// The viewer serves no COM class.
const ComObjectMapEntry kObjectMap[] = {{}};

// How long the splash shows before the panel starts.
constexpr DWORD kSplashWaitMs = 500;
// The language of the program's texts, which the toolkit's own dialogs follow.
constexpr const char kLanguage[] = "ja";

CString WorkingFolder() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) ? CString(folder) : CString();
}

// The command line of old is the part before --open: its switches and its
// file keep their meaning, and nothing after --open is taken for either.
CString JoinArguments(const std::vector<CString>& args) {
    CString line;
    for (size_t i = 0; i < args.size(); ++i)
        line += (i > 0 ? " " : "") + args[i];
    return line;
}

}  // namespace

bool CViewerApp::IsProjectFileName(const CString& name) {
    const int dot = name.ReverseFind('.');
    CString extension = dot < 0 ? name : name.Mid(dot + 1);
    extension.MakeLower();
    return extension == "cld";
}

bool CViewerApp::EndsWithoutWindow(const std::vector<CString>& args) {
    const OpenSwitch split = SplitOpenSwitch(args, CString());
    CCommandLineInfo info;
    ParseCommandLineArguments(split.m_args, info);
    return info.m_bRunEmbedded || info.m_bRunAutomated ||
           FindRegistrationSwitch(JoinArguments(split.m_args)) != RegistrationSwitch::None;
}

BOOL CViewerApp::InitInstance() {
    const OpenSwitch split = SplitOpenSwitch(m_args, WorkingFolder());
    m_strCmdLine = JoinArguments(split.m_args);
    CCommandLineInfo info;
    ParseCommandLineArguments(split.m_args, info);
    // Started as a COM server, the viewer would only wait for a client that
    // no class of it can serve: it ends at once instead.
    if (info.m_bRunEmbedded || info.m_bRunAutomated)
        return FALSE;
    // Before the registration switches: while an instance runs, a switch
    // registers nothing.
    if (!ClaimSingleInstance()) {
        ForwardToRunningInstance(split.m_files);
        return FALSE;
    }
    CSplashWnd::EnableSplashScreen(info.m_bShowSplash);
    if (!InitComServer())
        return FALSE;
    // The platform's dialogs host no ActiveX controls and draw their
    // controls in three dimensions already: the framework's switches for
    // both have nothing to turn on here.
    AfxLoadToolkitTranslations(kLanguage);
    CSplashWnd::ShowSplashScreen(nullptr);
    // The wait lets the splash be painted, which needs the window system's
    // messages, and a press end it early.
    AfxPumpMessages(kSplashWaitMs);
    CControlPanelDlg panel;
    m_pMainWnd = &panel;
    if (!info.m_strFileName.IsEmpty() && IsProjectFileName(info.m_strFileName))
        m_strStartupProject = info.m_strFileName;
    panel.SetRecentProjectsFile(RecentProjectsFilePath());
    panel.SetDesktopRecentList(RecentlyUsedListPath());
    panel.SetStartupProject(&m_strStartupProject);
    m_startupFiles = split.m_files;
    panel.SetStartupFiles(&m_startupFiles);
    panel.DoModal();
    m_pMainWnd = nullptr;
    // The panel's run was the whole program: no message loop follows.
    return FALSE;
}

// A second copy would put its windows over the first one's and write the
// same settings file. A name that cannot be created leaves this instance
// running as the only one.
bool CViewerApp::ClaimSingleInstance() {
    m_hInstanceMutex = CreateMutex(nullptr, FALSE, res::LoadString(res::IDS_PRODUCT_NAME));
    return !m_hInstanceMutex || GetLastError() != ERROR_ALREADY_EXISTS;
}

// The running panel may still be starting and not be found: nothing is
// sent then. Its answer waits for the tool-bar it may start.
void CViewerApp::ForwardToRunningInstance(const std::vector<CString>& files) {
    const HWND panel = FindWindow(nullptr, res::LoadString(res::IDS_PRODUCT_NAME));
    if (CWnd* wnd = CWnd::FromHandle(panel))
        wnd->SendMessage(WM_COMMAND, toolbar::kActivateRequest, 0);
    for (const std::string& bytes : open_files::Encode(files, wire::kMaxCopyData)) {
        // Looked up again: the panel may have ended while it answered.
        CWnd* wnd = CWnd::FromHandle(panel);
        if (!wnd)
            return;
        COPYDATASTRUCT data;
        data.dwData = open_files::kOpenFilesData;
        data.cbData = static_cast<DWORD>(bytes.size());
        data.lpData = bytes.data();
        wnd->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
}

BOOL CViewerApp::PreTranslateMessage(MSG* pMsg) {
    if (CSplashWnd::PreTranslateAppMessage(pMsg))
        return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}

BOOL CViewerApp::InitComServer() {
    m_bComStarted = TRUE;
    if (FAILED(CoInitialize(nullptr))) {
        m_bComStarted = FALSE;
        return FALSE;
    }
    RegisterScriptResources();
    m_module.Init(kObjectMap, AfxGetInstanceHandle(), GetCurrentThreadId());
    m_module.SetRegistryFile(RegistryFilePath());

    const RegistrationSwitch found = FindRegistrationSwitch(m_strCmdLine);
    if (found != RegistrationSwitch::None) {
        Register(found == RegistrationSwitch::Register);
        StopComServer();
        return FALSE;
    }
    if (FAILED(m_module.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE))) {
        StopComServer();
        return FALSE;
    }
    return TRUE;
}

void CViewerApp::StopComServer() {
    m_bComStarted = FALSE;
    m_module.Term();
    CoUninitialize();
}

void CViewerApp::Register(bool bRegister) {
    const CString program = AfxGetModulePath();
    COutcome outcome = m_module.UpdateRegistryFromResource(res::IDR_DOVREL, bRegister, program);
    // The viewer carries no type library, so that step has nothing to do and
    // its result is of no use.
    if (bRegister)
        m_module.RegisterServer(TRUE);
    else
        m_module.UnregisterServer(TRUE);
    const CDesktopRegistration desktop(program);
    const COutcome desktopOutcome = bRegister ? desktop.Register() : desktop.Unregister();
    if (outcome && !desktopOutcome)
        outcome = desktopOutcome;
    if (!outcome) {
        std::fprintf(stderr, "%s: %s failed: %s\n", m_strExeName.GetString(),
                     bRegister ? "registration" : "unregistration", outcome.Reason().GetString());
        m_nExitCode = 1;
    }
}

void CViewerApp::RegisterScriptResources() {
    for (const res::RegistryScript& script : res::RegistryScripts())
        RegisterCustomResource(kRegistryResourceType, script.id, script.text);
}

CString CViewerApp::RegistryFilePath() const {
    const CString configHome = XdgConfigHome();
    if (configHome.IsEmpty())
        return CString();
    return configHome + "/" + res::LoadString(res::IDS_PRODUCT_NAME) + "/registry";
}

CString CViewerApp::RecentProjectsFilePath() const {
    const CString stateHome = XdgStateHome();
    if (stateHome.IsEmpty())
        return CString();
    return stateHome + "/" + res::LoadString(res::IDS_PRODUCT_NAME) + "/recent-projects";
}

int CViewerApp::ExitInstance() {
    if (m_bComStarted) {
        m_module.RevokeClassObjects();
        StopComServer();
    }
    // The name is held for the whole run; it goes as the process ends.
    if (m_hInstanceMutex) {
        CloseHandle(m_hInstanceMutex);
        m_hInstanceMutex = nullptr;
    }
    const int code = CWinApp::ExitInstance();
    return code != 0 ? code : m_nExitCode;
}
