#pragma once
// CViewerApp: the application object. It runs the control panel modally for
// the whole run and hands it a project file named on the command line.

#include "platform/String.h"
#include "platform/WinApp.h"

class CViewerApp : public CWinApp {
public:
    CViewerApp() = default;

    BOOL InitInstance() override;

    // A project file named on the command line; the panel opens it during its
    // initialisation and empties it.
    CString m_strStartupProject;

    // True for a name whose part after the last "." (the whole name without
    // one) is "cld" in any letter case.
    static bool IsProjectFileName(const CString& name);
};
