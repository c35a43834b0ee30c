#pragma once
// CDockPadApp: the tool-bar program. It registers its resources, shows its
// window and runs until the window ends.

#include <memory>

#include "platform/WinApp.h"

class CDockPadWnd;

class CDockPadApp : public CWinApp {
public:
    CDockPadApp();
    ~CDockPadApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    std::unique_ptr<CDockPadWnd> m_pWnd;
};
