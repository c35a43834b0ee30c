// The control panel's life: its initialisation in order with its first
// status texts and the clock, hiding behind the notification-area icon and
// coming back, the about box from the system menu and the menu, and the
// close box, which asks only about unsaved images.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "model/Units.h"
#include "persist/SettingsFile.h"
#include "platform/ControlMessages.h"
#include "platform/Icon.h"
#include "platform/Keys.h"
#include "tests/panel/FakeNotificationArea.h"
#include "tests/panel/PanelFixture.h"

namespace {

using paneltest::FakeNotificationArea;

constexpr const char* kSaveQuestion = "　距離データへの変更を保存しますか？";

// Runs a step inside whatever message loop runs next, such as a modal
// dialog's, once it has been posted.
class CPostedStep : public CWnd {
public:
    explicit CPostedStep(std::function<void()> step) : m_step(std::move(step)) {
        CreateEx(0, "", WS_POPUP, 0, 0, 1, 1, nullptr);
        MapMessage(kRun, [this](WPARAM, LPARAM) -> LRESULT {
            m_step();
            return 0;
        });
    }
    void Post() { PostMessage(kRun); }

private:
    static constexpr UINT kRun = WM_USER + 50;
    std::function<void()> m_step;
};

// A panel that notes what the initialisation had done when the count was
// first shown, and what the table held when the minimise arrived.
class CRecordingPanel : public CControlPanelDlg {
public:
    void AddShownImages(int delta) override {
        if (!m_bNoted) {
            m_bNoted = true;
            GetWindowText(m_strCaption);
            m_strPaneBefore = harness::StatusText(GetSafeHwnd(), 0);
            m_strClockBefore = harness::StatusText(GetSafeHwnd(), 1);
            m_nUnitAtCount = GetSettingsTemplate().GetUnit();
            m_nTrayFlagsAtCount = GetTrayRecord().uFlags;
        }
        CControlPanelDlg::AddShownImages(delta);
        if (m_strPaneAfter.IsEmpty())
            m_strPaneAfter = harness::StatusText(GetSafeHwnd(), 0);
    }
    BOOL OnInitDialog() override {
        const BOOL result = CControlPanelDlg::OnInitDialog();
        m_nUnitAfterInit = GetSettingsTemplate().GetUnit();
        m_bInitDone = true;
        return result;
    }
    void OnSysCommand(UINT nID, LPARAM lParam) override {
        if ((nID & 0xFFF0) == SC_MINIMIZE && m_nImagesAtMinimise < 0) {
            m_nImagesAtMinimise = GetShownImages();
            m_bMinimiseAfterInit = m_bInitDone;
        }
        CControlPanelDlg::OnSysCommand(nID, lParam);
    }

    bool m_bNoted = false;
    bool m_bInitDone = false;
    CString m_strCaption, m_strPaneBefore, m_strPaneAfter, m_strClockBefore;
    int m_nUnitAtCount = -1;
    int m_nUnitAfterInit = -1;
    UINT m_nTrayFlagsAtCount = 0;
    int m_nImagesAtMinimise = -1;
    bool m_bMinimiseAfterInit = false;
};

class PanelStartTest : public paneltest::PanelTest {
protected:
    CControlPanelDlg* MakePanel() override {
        // Settings in inches, so that their reading shows; a project given
        // on the command line; a desktop with a notification area.
        CImageRecord settings;
        settings.ResetToDefaults();
        settings.SetUnit(UNIT_INCH);
        const std::string folder = m_folder / "";
        CSettingsFile(folder.c_str(), (folder + "user/").c_str()).Save(settings);
        m_startupProject = WriteStartupProject().c_str();
        auto* panel = new CRecordingPanel;
        panel->SetStartupProject(&m_startupProject);
        // As the application object makes it before the panel's run.
        paneltest::App().m_pMainWnd = panel;
        m_recorder = panel;
        return panel;
    }
    std::string WriteStartupProject() {
        const std::string image = Picture("plan.tif", 100, 100);
        const std::string project = m_folder / "plan.cld";
        std::FILE* f = std::fopen(project.c_str(), "w");
        std::fprintf(f, "/IMAGEPATH\n%s\n/RULERLIST\n/COMMENT\n\n/DISTANCEDATA\n/END\n",
                     image.c_str());
        std::fclose(f);
        return project;
    }

    FakeNotificationArea m_area{true};
    CString m_startupProject;
    CRecordingPanel* m_recorder = nullptr;
};

TEST_F(PanelStartTest, InitialisationRunsInItsOrderAndEndsBehindTheIcon) {
    CRecordingPanel& panel = *m_recorder;
    EXPECT_EQ(panel.m_strCaption, "Mensora Viewer");
    EXPECT_EQ(panel.m_nTrayFlagsAtCount, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    // The string table's text (ASCII blank), then the format (ideographic blank).
    EXPECT_EQ(panel.m_strPaneBefore, "現在表示されている画像数： 0");
    EXPECT_EQ(panel.m_strPaneAfter, "現在表示されている画像数：　0");
    EXPECT_EQ(panel.m_strClockBefore, "現在時間：");
    // The settings file is read after the count is shown.
    EXPECT_NE(panel.m_nUnitAtCount, UNIT_INCH);
    EXPECT_EQ(panel.m_nUnitAfterInit, UNIT_INCH);
    // The command line's project opens inside the initialisation, the
    // minimise comes after it and hides the panel behind the icon.
    EXPECT_TRUE(m_startupProject.IsEmpty());
    EXPECT_TRUE(panel.m_bMinimiseAfterInit);
    EXPECT_EQ(panel.m_nImagesAtMinimise, 1);
    EXPECT_TRUE(m_area.IconShown());
    EXPECT_FALSE(panel.IsWindowVisible());
    EXPECT_EQ(panel.GetIcon(TRUE), LoadIcon(res::IDR_MAINFRAME));
    EXPECT_EQ(panel.GetIcon(FALSE), LoadIcon(res::IDR_MAINFRAME));
    EXPECT_TRUE(panel.IsWindowEnabled());
}

TEST_F(PanelStartTest, TheClockShowsTheTimeOnceTheFirstSecondIsOver) {
    EXPECT_EQ(harness::StatusText(m_panel->GetSafeHwnd(), 1), "現在時間：");
    const std::regex time("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]");
    EXPECT_TRUE(harness::WaitUntil([&] {
        return std::regex_match(harness::StatusText(m_panel->GetSafeHwnd(), 1).str(), time);
    }));
}

TEST_F(PanelStartTest, RestoringShowsThePanelAndEveryImageAndTheTipNamesTheCurrentImage) {
    CImageWnd* wnd = Window(m_folder / "plan.tif");
    ASSERT_NE(wnd, nullptr);
    EXPECT_STREQ(m_panel->GetTrayRecord().szTip, "現在使っている画像はplan.tif。");
    wnd->ShowWindow(SW_HIDE);
    m_panel->SendMessage(CTrayDialog::kTrayCallback, CTrayDialog::kTrayIconId, WM_LBUTTONDBLCLK);
    EXPECT_FALSE(m_area.IconShown());
    EXPECT_TRUE(m_panel->IsWindowVisible());
    EXPECT_TRUE(wnd->IsWindowVisible());
    m_panel->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(m_area.IconShown());
    EXPECT_FALSE(m_panel->IsWindowVisible());
}

using PanelTest = paneltest::PanelTest;

TEST_F(PanelTest, WithoutANotificationAreaThePanelStaysOnScreen) {
    FakeNotificationArea area(false);
    m_panel->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_EQ(area.Count(NIM_ADD), 1);
    EXPECT_TRUE(m_panel->IsWindowVisible());
    EXPECT_FALSE(m_panel->IsIconic());
}

TEST_F(PanelTest, TheSystemMenuEndsWithTheAboutItemAfterASeparator) {
    CMenu* menu = m_panel->GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = menu->GetMenuItemCount();
    ASSERT_GE(count, 2);
    EXPECT_EQ(menu->GetMenuState(count - 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(menu->GetMenuItemID(count - 1), res::IDM_ABOUTBOX);
    CString text;
    menu->GetMenuString(count - 1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "Mensora Viewer のﾊﾞｰｼﾞｮﾝ情報(&A)...");
}

// The about box runs modally over the disabled panel, from the system menu
// and from the panel's menu alike, and OK ends it.
TEST_F(PanelTest, TheAboutBoxRunsModallyFromTheSystemMenuAndFromTheMenu) {
    for (const UINT message : {WM_SYSCOMMAND, WM_COMMAND}) {
        bool panelEnabled = true;
        CString button;
        HICON icon = nullptr;
        CPostedStep step([&] {
            CWnd* box = CWnd::FromHandle(FindWindow(nullptr, "MensoraViewerのﾊﾞｰｼﾞｮﾝ情報"));
            ASSERT_NE(box, nullptr);
            panelEnabled = m_panel->IsWindowEnabled() != FALSE;
            // The first of the unnamed controls is the application's icon.
            if (CWnd* picture = box->GetDlgItem(IDC_STATIC))
                icon = reinterpret_cast<HICON>(picture->SendMessage(STM_GETICON));
            box->GetDlgItemText(IDOK, button);
            box->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        step.Post();
        m_panel->SendMessage(message, res::IDM_ABOUTBOX, 0);
        EXPECT_FALSE(panelEnabled) << message;
        EXPECT_EQ(button, "OK");
        EXPECT_EQ(icon, LoadIcon(res::IDR_MAINFRAME));
        EXPECT_TRUE(m_panel->IsWindowEnabled());
        EXPECT_EQ(FindWindow(nullptr, "MensoraViewerのﾊﾞｰｼﾞｮﾝ情報"), nullptr);
    }
}

class CloseBoxTest : public paneltest::PanelTest {
protected:
    void OpenTwoWithOneModified() {
        m_a = Open(Picture("a.tif", 100, 100));
        m_b = Open(Picture("b.tif", 100, 100));
        ASSERT_TRUE(m_a && m_b);
        m_a->GetRecord()->SetDataModified(true);
    }
    CImageWnd* m_a = nullptr;
    CImageWnd* m_b = nullptr;
};

TEST_F(CloseBoxTest, CancelKeepsTheProgramRunningWithTheImageUnsaved) {
    OpenTwoWithOneModified();
    harness::Script script;  // no exit question, and none for the unmodified b.tif
    script.ExpectMessageBox(CString("a.tif") + kSaveQuestion, IDCANCEL);
    m_panel->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(m_panel->IsWindowVisible());
    EXPECT_TRUE(m_a->GetRecord()->IsDataModified());
    EXPECT_EQ(Table().GetCount(), 2);
}

TEST_F(CloseBoxTest, AltF4AsksTooAndNoEndsThePanelWhichStillWritesItsSettings) {
    OpenTwoWithOneModified();
    harness::Script script;
    script.ExpectMessageBox(CString("a.tif") + kSaveQuestion, IDNO);
    harness::PressKey(m_panel->GetSafeHwnd(), VK_F4, harness::kAlt);
    harness::ProcessEvents();
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(m_panel->IsWindowVisible()) << "the panel's run has ended";
    m_panel->DestroyWindow();
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Mensora Viewer.ini"));
}

TEST_F(CloseBoxTest, ASaveThatFailsKeepsTheProgramRunning) {
    OpenTwoWithOneModified();
    const std::string project = m_folder / "missing-folder/a.cld";
    m_a->GetRecord()->SetProjectPath(project.c_str());
    harness::Script script;
    script.ExpectMessageBox(CString("a.tif") + kSaveQuestion, IDYES);
    script.ExpectMessageBox("ファイルをオープンできません");
    m_panel->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(m_panel->IsWindowVisible());
    EXPECT_TRUE(m_a->GetRecord()->IsDataModified());
}

}  // namespace
