#pragma once
// A control panel as the application's main window, with its settings file in
// a fresh temporary folder, and images opened through its table as the user's
// commands open them.

#include <gtest/gtest.h>

#include <string>

#include "model/ImageTable.h"
#include "panel/ControlPanelDlg.h"
#include "platform/WinApp.h"
#include "tests/persist/TempFolder.h"
#include "tests/support/Harness.h"
#include "tests/view/ImageWndFixture.h"
#include "view/ImageWnd.h"

namespace paneltest {

// The one application object of the test program; made on first use so that
// tests without a panel see no main window.
inline CWinApp& App() {
    static CWinApp app;
    return app;
}

class PanelTest : public testing::Test {
protected:
    void SetUp() override {
        App().m_pMainWnd = nullptr;
        m_panel = MakePanel();
        const std::string folder = m_folder / "";
        m_panel->SetSettingsFile(CSettingsFile(folder.c_str(), (folder + "user/").c_str()));
        ASSERT_TRUE(m_panel->Create(CControlPanelDlg::kTemplateId));
        App().m_pMainWnd = m_panel;
        // Labels in millimetres with two decimals, so that lengths read plainly.
        m_panel->GetSettingsTemplate().SetUnit(UNIT_MM);
        m_panel->GetSettingsTemplate().SetDecimals(2);
        harness::ProcessEvents();
    }

    void TearDown() override {
        if (m_panel) {
            m_panel->DestroyWindow();
            delete m_panel;
        }
        App().m_pMainWnd = nullptr;
        harness::ProcessEvents();
    }

    // A white picture of w × h pixels at dpi, made in the test's folder.
    std::string Picture(const std::string& name, int w, int h, int dpi = 254) {
        return viewtest::MakePicture(m_folder, name, w, h, dpi, dpi, "white");
    }

    // Opens the picture through the table, as the panel's commands do, and
    // gives its view viewW × viewH client pixels; null when that failed.
    CImageWnd* Open(const std::string& path, int viewW = 400, int viewH = 300) {
        const CString title = path.substr(path.rfind('/') + 1).c_str();
        if (!m_panel->GetImageTable()->OpenImage(path.c_str(), title, CString()))
            return nullptr;
        CImageWnd* wnd = Window(path);
        viewtest::SetClientSize(*wnd, viewW, viewH + wnd->GetStatusBarHeight());
        wnd->FitToWindow();
        harness::ProcessEvents();
        return wnd;
    }

    // The panel to test; a test may give a panel that records more.
    virtual CControlPanelDlg* MakePanel() { return new CControlPanelDlg; }

    CImageTable& Table() { return *m_panel->GetImageTable(); }
    // The image window of an open path; null when the table has none.
    CImageWnd* Window(const std::string& path) {
        return dynamic_cast<CImageWnd*>(Table().FindImageWindow(path.c_str()));
    }

    CTempFolder m_folder;
    CControlPanelDlg* m_panel = nullptr;
};

}  // namespace paneltest
