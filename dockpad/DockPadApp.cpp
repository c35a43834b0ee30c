/*
 * Registers the program's resources before creating its window, then drops the window at exit; a
 * failed creation ends the start.
 */
#include "dockpad/DockPadApp.h"

#include "dockpad/DockPadWnd.h"
#include "platform/Resources.h"
#include "res/DockPadResources.h"

// Defined here because destroying m_pWnd needs the complete CDockPadWnd.
CDockPadApp::CDockPadApp() = default;
CDockPadApp::~CDockPadApp() = default;

BOOL CDockPadApp::InitInstance() {
    RegisterResources(res::DockPadTables());
    m_pWnd = std::make_unique<CDockPadWnd>();
    if (!m_pWnd->Create())
        return FALSE;
    m_pMainWnd = m_pWnd.get();
    return TRUE;
}

int CDockPadApp::ExitInstance() {
    m_pMainWnd = nullptr;
    m_pWnd.reset();
    return CWinApp::ExitInstance();
}
