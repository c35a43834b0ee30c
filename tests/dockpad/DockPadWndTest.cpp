// The tool-bar program's window on the offscreen platform, with a window of
// the test standing in for the panel: its caption, buttons with pictures
// and tooltips, the image list, the toggle looks, following the panel, and
// the ways it ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dockpad/DockPadWnd.h"
#include "panel/ToolBarLink.h"
#include "platform/CopyData.h"
#include "platform/Resources.h"
#include "platform/System.h"
#include "res/DockPadResources.h"
#include "res/Resource.h"
#include "tests/support/Harness.h"

namespace {

// Records the commands it receives, as the panel would handle them.
class CPanelStandIn : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    // Stores both parameters unsplit, so a test can compare them with a packed value. Returning
    // TRUE marks the command as handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.emplace_back(wParam, lParam);
        return TRUE;
    }
};

class DockPadWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The buttons' pictures come from these tables, so they are registered before the window
        // is created.
        RegisterResources(res::DockPadTables());
        ASSERT_TRUE(m_panel.CreateEx(0, "panel", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 80, 300, 200, nullptr));
        ASSERT_TRUE(m_wnd.Create());
    }

    // Hands the panel's handle to the tool bar in lParam. Until this has happened the buttons have
    // nobody to send to, so tests that expect commands call it first.
    void Connect() { Command(toolbar::kConnect, reinterpret_cast<LPARAM>(m_panel.GetSafeHwnd())); }
    LRESULT Command(UINT command, LPARAM lParam) {
        return m_wnd.SendMessage(WM_COMMAND, command, lParam);
    }
    LRESULT Text(const CString& text) {
        std::string bytes;
        EXPECT_TRUE(toolbar::EncodeText(text, bytes));
        COPYDATASTRUCT data;
        data.cbData = static_cast<DWORD>(bytes.size());
        data.lpData = bytes.data();
        return m_wnd.SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(m_panel.GetSafeHwnd()),
                                 reinterpret_cast<LPARAM>(&data));
    }
    // Reads the items back as the list displays them, which is the file name without its folder.
    std::vector<CString> ListItems() {
        std::vector<CString> items;
        for (int i = 0; i < m_wnd.ImageList().GetCount(); ++i) {
            CString item;
            m_wnd.ImageList().GetLBText(i, item);
            items.push_back(item);
        }
        return items;
    }

    CPanelStandIn m_panel;
    CDockPadWnd m_wnd;
};

TEST_F(DockPadWndTest, IsFoundByTheToolBarsCaption) {
    CString caption;
    m_wnd.GetWindowText(caption);
    EXPECT_EQ(caption, toolbar::kCaption);
    // The search goes by caption alone, with no class name, so the caption must match exactly.
    EXPECT_EQ(FindWindow(nullptr, toolbar::kCaption), m_wnd.GetSafeHwnd());
    EXPECT_TRUE(m_wnd.IsWindowVisible());
}

TEST_F(DockPadWndTest, EachButtonShowsItsPictureAndItsName) {
    const auto& buttons = CDockPadModel::Buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        // ButtonAt counts in the order of CDockPadModel::Buttons(), so one index serves the
        // control and its table entry.
        CDockPadButton* button = m_wnd.ButtonAt(i);
        CString tip;
        m_wnd.ToolTips().GetText(tip, button);
        EXPECT_EQ(tip, buttons[i].toolTip) << i;
        RECT rect;
        button->GetClientRect(rect);
        // Counts the pixels that differ from the plain face colour. The outer four on each side
        // are left out, so the button's edge cannot pass for a picture.
        int pictured = 0;
        for (int y = 4; y < rect.bottom - 4; ++y) {
            for (int x = 4; x < rect.right - 4; ++x)
                pictured += harness::WindowPixel(button->GetSafeHwnd(), x, y) != GetSysColor(COLOR_3DFACE);
        }
        EXPECT_GT(pictured, 8) << buttons[i].toolTip << " shows no picture";
    }
}

TEST_F(DockPadWndTest, AClickSendsTheButtonsCommandToThePanel) {
    Connect();
    const auto& buttons = CDockPadModel::Buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Emptied before each click, so front() below is the command of this button and not of an
        // earlier one.
        m_panel.commands.clear();
        RECT rect;
        m_wnd.ButtonAt(i)->GetClientRect(rect);
        harness::Click(m_wnd.ButtonAt(i)->GetSafeHwnd(), CPoint(rect.right / 2, rect.bottom / 2));
        // The command need not have arrived when Click returns, hence the wait. It must stop the
        // test on failure, since front() on an empty vector is undefined.
        ASSERT_TRUE(harness::WaitUntil([&] { return !m_panel.commands.empty(); })) << buttons[i].toolTip;
        EXPECT_EQ(m_panel.commands.front(), std::make_pair(WPARAM{buttons[i].command}, LPARAM{0}));
    }
}

TEST_F(DockPadWndTest, ButtonsSendNothingBeforeThePanelConnects) {
    m_wnd.ButtonAt(0)->Click();
    // Lets anything still queued be delivered first; without this the empty list could just mean
    // that a command had not arrived yet.
    harness::ProcessEvents();
    EXPECT_TRUE(m_panel.commands.empty());
}

TEST_F(DockPadWndTest, TheListShowsTheImagesInKeyOrderAndPickingSendsThePosition) {
    Connect();
    EXPECT_EQ(Text("1/x/b.tif"), TRUE);
    EXPECT_EQ(Text("2/x/b.tif"), TRUE);
    EXPECT_EQ(Text("1/y/a.tif"), TRUE);
    // The order comes from the full paths although only the names are shown, so b.tif stands
    // before a.tif. Opening /y/a.tif behind the current image leaves the selection at 0.
    EXPECT_EQ(ListItems(), (std::vector<CString>{"b.tif", "a.tif"})) << "/x/b.tif before /y/a.tif";
    EXPECT_EQ(m_wnd.ImageList().GetCurSel(), 0);
    EXPECT_EQ(Text("x"), FALSE) << "no image text";

    // Selecting from code sends no notification, so the test sends the CBN_SELENDOK that a user's
    // choice would cause, with the id in the low word, the code in the high word and the list's
    // handle in lParam.
    m_wnd.ImageList().SetCurSel(1);
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(res::IDC_DOCKPAD_IMAGES, CBN_SELENDOK),
                      reinterpret_cast<LPARAM>(m_wnd.ImageList().GetSafeHwnd()));
    // Exactly one command also shows that filling the list and moving its selection for the
    // panel's texts sent nothing back.
    ASSERT_EQ(m_panel.commands.size(), 1u);
    EXPECT_EQ(m_panel.commands[0], std::make_pair(toolbar::SelectImageWParam(), LPARAM{1}));

    EXPECT_EQ(Text("00"), TRUE);
    EXPECT_TRUE(ListItems().empty());
}

TEST_F(DockPadWndTest, ToggleButtonsLookAsThePanelReports) {
    // Pairs each report from the panel with the button that must change. These reports are other
    // commands than the ones the same buttons send, such as kMeasureMode against
    // kToggleMeasureMode.
    const struct {
        UINT report;
        int controlId;
    } toggles[] = {{toolbar::kMeasureMode, res::IDC_DOCKPAD_MEASURE},
                   {toolbar::kGridShown, res::IDC_DOCKPAD_GRID},
                   {toolbar::kRulersShown, res::IDC_DOCKPAD_RULERS},
                   {toolbar::kUnitLabels, res::IDC_DOCKPAD_UNIT_LABELS}};
    const auto& buttons = CDockPadModel::Buttons();
    for (const auto& toggle : toggles) {
        Command(toggle.report, 1);
        // Checks every button and not just the expected one, so a report that also pushes a
        // neighbour fails.
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(m_wnd.ButtonAt(i)->IsPushed(), buttons[i].controlId == toggle.controlId) << toggle.report;
        Command(toggle.report, 0);
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_FALSE(m_wnd.ButtonAt(i)->IsPushed()) << toggle.report;
    }
}

TEST_F(DockPadWndTest, FollowsThePanelBesideItsRightEdge) {
    Connect();
    m_panel.SetWindowPos(nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Command(toolbar::kPanelMoved, reinterpret_cast<LPARAM>(m_panel.GetSafeHwnd()));
    RECT panel, mine;
    m_panel.GetWindowRect(panel);
    m_wnd.GetWindowRect(mine);
    EXPECT_EQ(mine.left, panel.right);
    EXPECT_EQ(mine.top, panel.top);
}

TEST_F(DockPadWndTest, ClosingByTheUserTellsThePanel) {
    Connect();
    m_wnd.SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(m_wnd.GetSafeHwnd()));
    // The window is already gone here, so the notice must have gone out while it was closing, and
    // only once.
    ASSERT_EQ(m_panel.commands.size(), 1u);
    EXPECT_EQ(m_panel.commands[0].first, WPARAM{toolbar::kClosed});
}

TEST_F(DockPadWndTest, ThePanelsCloseEndsItSilently) {
    Connect();
    Command(toolbar::kClose, reinterpret_cast<LPARAM>(m_panel.GetSafeHwnd()));
    EXPECT_FALSE(IsWindow(m_wnd.GetSafeHwnd()));
    // The panel asked for this end itself, so unlike a close by the user it must not be answered
    // with kClosed.
    EXPECT_TRUE(m_panel.commands.empty());
}

TEST_F(DockPadWndTest, EnterAndEscapeKeepItOpen) {
    // A dialog by default takes Escape as cancel and Enter as OK, either of which would end it.
    // The focus is set first so that the keys have a control of this window to reach.
    m_wnd.ButtonAt(0)->SetFocus();
    harness::TypeKey(nullptr, VK_ESCAPE);
    harness::TypeKey(nullptr, VK_RETURN);
    EXPECT_TRUE(IsWindow(m_wnd.GetSafeHwnd()));
}

}  // namespace
