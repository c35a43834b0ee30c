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
        m_panel = new CControlPanelDlg;
        const std::string folder = m_folder / "";
        m_panel->m_settings = CSettingsFile(folder.c_str(), (folder + "user/").c_str());
        ASSERT_TRUE(m_panel->Create(CControlPanelDlg::kTemplateId));
        App().m_pMainWnd = m_panel;
        // Labels in millimetres with two decimals, so that lengths read plainly.
        m_panel->m_template.SetUnit(UNIT_MM);
        m_panel->m_template.SetDecimals(2);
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
        if (!m_panel->m_pImageTable->OpenImage(path.c_str(), title, CString()))
            return nullptr;
        CImageWnd* wnd = m_panel->m_pImageTable->FindImageWindow(path.c_str());
        viewtest::SetClientSize(*wnd, viewW, viewH + wnd->m_nStatusBarHeight);
        wnd->FitToWindow();
        harness::ProcessEvents();
        return wnd;
    }

    CImageTable& Table() { return *m_panel->m_pImageTable; }

    CTempFolder m_folder;
    CControlPanelDlg* m_panel = nullptr;
};

}  // namespace paneltest
