// The application object's start-up: the command line, then the panel's
// modal run; the process ends when the panel does.

#include "app/ViewerApp.h"

#include "panel/ControlPanelDlg.h"
#include "platform/CommandLineInfo.h"

bool CViewerApp::IsProjectFileName(const CString& name) {
    const int dot = name.ReverseFind('.');
    CString extension = dot < 0 ? name : name.Mid(dot + 1);
    extension.MakeLower();
    return extension == "cld";
}

BOOL CViewerApp::InitInstance() {
    CCommandLineInfo info;
    ParseCommandLine(info);
    CControlPanelDlg panel;
    m_pMainWnd = &panel;
    if (!info.m_strFileName.IsEmpty() && IsProjectFileName(info.m_strFileName))
        m_strStartupProject = info.m_strFileName;
    panel.SetStartupProject(&m_strStartupProject);
    panel.DoModal();
    m_pMainWnd = nullptr;
    // The panel's run was the whole program: no message loop follows.
    return FALSE;
}
