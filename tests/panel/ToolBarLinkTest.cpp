// The panel's side of the tool-bar link: starting and connecting the
// tool-bar program (a fake program of the tests, in another process), the
// image list and the four states it is told, closing it, its commands to the
// panel, the position reports and the ツールバー items' check marks (with a
// fake tool-bar window of the test's own process).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "model/ToolBarText.h"
#include "panel/ToolBarLink.h"
#include "platform/Menu.h"
#include "tests/panel/FakeNotificationArea.h"
#include "tests/panel/FakeToolBar.h"
#include "tests/panel/PanelFixture.h"

namespace {

using paneltest::CFakeToolBar;
using Records = std::vector<std::string>;

// A command as the fake tool-bars write it down.
std::string Sent(UINT command, const std::string& value) {
    return std::to_string(command) + " " + value;
}

std::string Text(const CString& text) {
    return "text panel " + std::to_string(text.GetLength()) + " " + text.str();
}

class ToolBarLinkTest : public paneltest::PanelTest {
protected:
    // No tool-bar program unless a test gives one.
    CControlPanelDlg* MakePanel() override {
        auto* panel = new CControlPanelDlg;
        panel->SetToolBarProgram((m_folder / "dockpad").c_str());
        return panel;
    }

    std::unique_ptr<CFakeToolBar> MakeToolBar() {
        return std::make_unique<CFakeToolBar>(
            [this] { return m_panel ? m_panel->GetSafeHwnd() : nullptr; });
    }

    UINT PanelItem() const {
        return m_panel->GetMenu()->GetMenuState(res::ID_TOGGLE_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED;
    }
    UINT TrayItem() const {
        return m_panel->GetTrayMenu().GetMenuState(res::ID_TOGGLE_TOOLBAR, MF_BYCOMMAND) &
               MF_CHECKED;
    }
    void SendCommand(UINT id) { m_panel->SendMessage(WM_COMMAND, id, 0); }
    static HWND FindToolBar() { return FindWindow(nullptr, toolbar::kCaption); }
};

TEST_F(ToolBarLinkTest, WithoutTheProgramThePanelWorksAloneAndTheItemIsChecked) {
    EXPECT_EQ(FindToolBar(), nullptr);
    EXPECT_EQ(PanelItem(), MF_CHECKED);
    CImageWnd* wnd = Open(Picture("a.tif", 100, 100));
    ASSERT_NE(wnd, nullptr);
    SendCommand(res::ID_MEASURE_MODE);
    EXPECT_TRUE(m_panel->IsMeasureMode());
    // Choosing the item tries again, and the item stays checked.
    SendCommand(res::ID_TOGGLE_TOOLBAR);
    EXPECT_EQ(FindToolBar(), nullptr);
    EXPECT_EQ(PanelItem(), MF_CHECKED);
}

TEST_F(ToolBarLinkTest, ChoosingTheItemClosesARunningToolBarAndRemovesTheMark) {
    auto toolBar = MakeToolBar();
    SendCommand(res::ID_TOGGLE_TOOLBAR);
    EXPECT_EQ(toolBar->Records(), Records({Sent(toolbar::kClose, "panel")}));
    EXPECT_EQ(PanelItem(), 0u);
}

TEST_F(ToolBarLinkTest, ASecondInstancesRequestLeavesARunningToolBarAlone) {
    auto toolBar = MakeToolBar();
    SendCommand(toolbar::kActivateRequest);
    EXPECT_EQ(toolBar->Records(), Records());
    EXPECT_EQ(PanelItem(), MF_CHECKED);
}

TEST_F(ToolBarLinkTest, MeasureModeFromTheToolBarIsNotAnsweredAndTheMenusIs) {
    auto toolBar = MakeToolBar();
    SendCommand(toolbar::kToggleMeasureMode);
    EXPECT_TRUE(m_panel->IsMeasureMode());
    EXPECT_TRUE(m_panel->IsMeasureButtonPushed());
    EXPECT_EQ(toolBar->Records(), Records());
    SendCommand(res::ID_MEASURE_MODE);
    EXPECT_FALSE(m_panel->IsMeasureMode());
    EXPECT_EQ(toolBar->Records(), Records({Sent(toolbar::kMeasureMode, "0")}));
}

TEST_F(ToolBarLinkTest, ThePanelsEndClosesTheToolBar) {
    auto toolBar = MakeToolBar();
    m_panel->DestroyWindow();
    EXPECT_EQ(toolBar->Records(), Records({Sent(toolbar::kClose, "panel")}));
}

TEST_F(ToolBarLinkTest, TheToolBarsCloseRemovesTheMarkInBothMenus) {
    ASSERT_EQ(PanelItem(), MF_CHECKED);
    ASSERT_EQ(TrayItem(), MF_CHECKED);
    SendCommand(toolbar::kClosed);
    EXPECT_EQ(PanelItem(), 0u);
    EXPECT_EQ(TrayItem(), 0u);
}

// A path of 300 bytes: one character before it, no terminator.
TEST_F(ToolBarLinkTest, AnImageTextCarriesItsCharacterAndPathWithoutATerminator) {
    const std::string base = m_folder / "";
    const std::string name = "/a.tif";
    // Folders of at most 100 bytes each, as many as the length needs.
    std::string folders(300 - base.size() - name.size(), 'd');
    for (size_t i = 100; i + 1 < folders.size(); i += 101)
        folders[i] = '/';
    std::filesystem::create_directories(base + folders);
    const std::string path = base + folders + name;
    ASSERT_EQ(path.size(), 300u);
    ASSERT_TRUE(std::filesystem::copy_file(Picture("a.tif", 100, 100), path));
    auto toolBar = MakeToolBar();
    ASSERT_NE(Open(path), nullptr);
    const Records records = toolBar->Records();
    const std::string opened = "text panel 301 1" + path;
    EXPECT_NE(std::find(records.begin(), records.end(), opened), records.end())
        << testing::PrintToString(records);
}

struct SelectCase {
    WPARAM wParam;
    LPARAM position;
    const char* current;
};

void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << "command " << LOWORD(c.wParam) << " code " << HIWORD(c.wParam) << " position "
        << c.position;
}

class SelectImageTest : public ToolBarLinkTest, public testing::WithParamInterface<SelectCase> {};

TEST_P(SelectImageTest, ThePositionInKeyOrderNamesTheImage) {
    const std::string a = Picture("a.tif", 100, 100);
    const std::string b = Picture("b.tif", 100, 100);
    ASSERT_NE(Open(b), nullptr);
    ASSERT_NE(Open(a), nullptr);
    ASSERT_EQ(m_panel->GetCurrentImage(), a.c_str());
    m_panel->SendMessage(WM_COMMAND, GetParam().wParam, GetParam().position);
    harness::ProcessEvents();
    EXPECT_EQ(m_panel->GetCurrentImage(), (m_folder / GetParam().current).c_str());
}

INSTANTIATE_TEST_SUITE_P(Positions, SelectImageTest,
                         testing::Values(SelectCase{toolbar::SelectImageWParam(), 1, "b.tif"},
                                         SelectCase{toolbar::SelectImageWParam(), 0, "a.tif"},
                                         // Positions that name no image change nothing.
                                         SelectCase{toolbar::SelectImageWParam(), 2, "a.tif"},
                                         SelectCase{toolbar::SelectImageWParam(), -1, "a.tif"},
                                         SelectCase{toolbar::SelectImageWParam(),
                                                    LPARAM{1} << 32 | 1, "a.tif"},
                                         // Without its notification code the command is no choice.
                                         SelectCase{toolbar::kSelectImage, 1, "a.tif"}));

TEST_F(ToolBarLinkTest, APositionReportGoesToTheToolBarFoundLast) {
    auto toolBar = MakeToolBar();
    // Made after the panel started: the panel has not found it yet.
    m_panel->SetWindowPos(nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(toolBar->Records(true), Records());

    SendCommand(res::ID_MEASURE_MODE);  // a send that looks the tool-bar up
    toolBar->Clear();
    m_panel->SetWindowPos(nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(toolBar->Records(true), Records({Sent(toolbar::kPanelMoved, "panel")}));

    toolBar->Clear();
    m_panel->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(toolBar->Records(true), Records());
    m_panel->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(toolBar->Records(true), Records({Sent(toolbar::kPanelMoved, "panel")}));
}

class ToolBarMarkTest : public ToolBarLinkTest, public testing::WithParamInterface<bool> {
protected:
    bool Running() const { return GetParam(); }
    static bool Checked(const std::vector<UINT>& items) {
        return std::find(items.begin(), items.end(), res::ID_TOGGLE_TOOLBAR) != items.end();
    }
};

// Whatever the last mark was, the tray menu shows it as it opens.
TEST_P(ToolBarMarkTest, TheTrayMenuMarksTheItemWhenTheToolBarRuns) {
    paneltest::FakeNotificationArea area(true);
    m_panel->GetTrayMenu().CheckMenuItem(res::ID_TOGGLE_TOOLBAR,
                                         Running() ? MF_UNCHECKED : MF_CHECKED);
    std::unique_ptr<CFakeToolBar> toolBar = Running() ? MakeToolBar() : nullptr;
    harness::Script script;
    script.ExpectPopupMenu(0);
    m_panel->SendMessage(CTrayDialog::kTrayCallback, CTrayDialog::kTrayIconId, WM_RBUTTONDOWN);
    ASSERT_TRUE(script.Done());
    ASSERT_EQ(script.CheckedItems().size(), 1u);
    EXPECT_EQ(Checked(script.CheckedItems()[0]), Running());
}

TEST_P(ToolBarMarkTest, TheImageMenuMarksTheItemWhenTheToolBarRuns) {
    CImageWnd* wnd = Open(Picture("a.tif", 100, 100));
    ASSERT_NE(wnd, nullptr);
    std::unique_ptr<CFakeToolBar> toolBar = Running() ? MakeToolBar() : nullptr;
    harness::Script script;
    script.ExpectPopupMenu(0);
    harness::Click(wnd->GetSafeHwnd(), CPoint(50, 50), harness::Button::kRight);
    ASSERT_TRUE(harness::WaitUntil([&] { return script.Done(); }));
    ASSERT_EQ(script.CheckedItems().size(), 1u);
    EXPECT_EQ(Checked(script.CheckedItems()[0]), Running());
}

INSTANTIATE_TEST_SUITE_P(ToolBar, ToolBarMarkTest, testing::Values(false, true));

// ---- a tool-bar left from an earlier run -------------------------------------------

class LeftToolBarTest : public ToolBarLinkTest {
protected:
    CControlPanelDlg* MakePanel() override {
        m_toolBar = MakeToolBar();
        auto* panel = new CControlPanelDlg;
        // Were it started again, the fake program would write its log.
        setenv(toolbartest::kLogVariable, Log().c_str(), 1);
        panel->SetToolBarProgram(MENSORA_FAKE_TOOLBAR_PROGRAM);
        return panel;
    }
    std::string Log() const { return m_folder / "toolbar.log"; }

    std::unique_ptr<CFakeToolBar> m_toolBar;
};

TEST_F(LeftToolBarTest, IsToldToCloseAtStartAndNotStartedAgain) {
    const std::string unitLabels = m_panel->GetSettingsTemplate().GetShowUnit() ? "1" : "0";
    EXPECT_EQ(m_toolBar->Records(),
              Records({Sent(toolbar::kClose, "panel"), Sent(toolbar::kUnitLabels, unitLabels)}));
    EXPECT_EQ(PanelItem(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Log()));
}

// ---- the tool-bar program started by the panel -------------------------------------------

class ToolBarProgramTest : public ToolBarLinkTest {
protected:
    CControlPanelDlg* MakePanel() override {
        setenv(toolbartest::kLogVariable, Log().c_str(), 1);
        auto* panel = new CControlPanelDlg;
        panel->SetToolBarProgram(MENSORA_FAKE_TOOLBAR_PROGRAM);
        return panel;
    }
    void TearDown() override {
        ToolBarLinkTest::TearDown();
        // The panel's end has closed the program.
        EXPECT_TRUE(harness::WaitUntil([] { return FindToolBar() == nullptr; }, 20000));
    }

    std::string Log() const { return m_folder / "toolbar.log"; }
    // What the program was sent so far, the panel's position reports left out.
    Records Received() const {
        Records records;
        std::ifstream log(Log());
        const std::string moved = std::to_string(toolbar::kPanelMoved) + " ";
        for (std::string line; std::getline(log, line);) {
            if (line.rfind(moved, 0) != 0)
                records.push_back(line);
        }
        return records;
    }
};

TEST_F(ToolBarProgramTest, AtStartItIsStartedAndConnected) {
    const std::string unitLabels = m_panel->GetSettingsTemplate().GetShowUnit() ? "1" : "0";
    EXPECT_NE(FindToolBar(), nullptr);
    EXPECT_EQ(Received(),
              Records({Sent(toolbar::kConnect, "panel"), Sent(toolbar::kUnitLabels, unitLabels)}));
    EXPECT_EQ(PanelItem(), MF_CHECKED);
}

// Images b.tif (current) and a.tif: the texts in key order, then the states
// of measurement mode, unit labels, and the current image's grid and rulers.
TEST_F(ToolBarProgramTest, ConnectingTellsTheImagesInKeyOrderAndTheFourStates) {
    SendCommand(res::ID_TOGGLE_TOOLBAR);  // closes the one started with the panel
    ASSERT_TRUE(harness::WaitUntil([] { return FindToolBar() == nullptr; }, 20000));
    const std::string a = Picture("a.tif", 100, 100);
    const std::string b = Picture("b.tif", 100, 100);
    CImageWnd* wndB = Open(b);
    ASSERT_NE(wndB, nullptr);
    ASSERT_NE(Open(a), nullptr);
    Table().ActivateImage(b.c_str());
    ASSERT_TRUE(harness::WaitUntil([&] { return m_panel->GetCurrentImage() == b.c_str(); }));
    SendCommand(res::ID_MEASURE_MODE);
    wndB->ToggleGrid();
    ASSERT_TRUE(wndB->IsGridShown() && !wndB->IsRulersShown() && m_panel->IsMeasureMode());
    const std::string unitLabels = m_panel->GetSettingsTemplate().GetShowUnit() ? "1" : "0";
    std::filesystem::remove(Log());

    SendCommand(res::ID_TOGGLE_TOOLBAR);
    // Activations that follow report themselves on their own.
    Records received = Received();
    received.resize(std::min<size_t>(received.size(), 7));
    EXPECT_EQ(received, Records({
                            Sent(toolbar::kConnect, "panel"),
                            Text(toolbar_text::Opened(a.c_str())),
                            Text(toolbar_text::Current(b.c_str())),
                            Sent(toolbar::kMeasureMode, "1"),
                            Sent(toolbar::kUnitLabels, unitLabels),
                            Sent(toolbar::kGridShown, "1"),
                            Sent(toolbar::kRulersShown, "0"),
                        }));
    EXPECT_EQ(PanelItem(), MF_CHECKED);
}

TEST_F(ToolBarProgramTest, ASecondInstancesRequestStartsAToolBarThatIsGone) {
    SendCommand(res::ID_TOGGLE_TOOLBAR);
    ASSERT_TRUE(harness::WaitUntil([] { return FindToolBar() == nullptr; }, 20000));
    EXPECT_EQ(PanelItem(), 0u);
    std::filesystem::remove(Log());

    SendCommand(toolbar::kActivateRequest);
    EXPECT_NE(FindToolBar(), nullptr);
    // With no image open nothing follows the connection.
    EXPECT_EQ(Received(), Records({Sent(toolbar::kConnect, "panel")}));
    EXPECT_EQ(PanelItem(), MF_CHECKED);
}

}  // namespace
