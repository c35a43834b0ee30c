// The tray dialog base on its own: the icon's record, minimising behind the
// icon where the desktop has a notification area and staying on screen where
// it has none, restoring, the icon's messages and the tip's length.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "panel/TrayDialog.h"
#include "platform/Icon.h"
#include "res/Resource.h"
#include "tests/panel/FakeNotificationArea.h"
#include "tests/support/Harness.h"

namespace {

using paneltest::FakeNotificationArea;

class TrayDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dialog.Create(res::IDD_CONTROL_PANEL));
        m_dialog.SetTrayIcon(res::IDR_MAINFRAME);
        m_dialog.SetTrayTip("Mensora Viewer");
        m_dialog.SetTrayMenu(res::IDR_TRAY_MENU);
        m_dialog.ShowWindow(SW_SHOW);
    }
    void Minimise() { m_dialog.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE); }
    // The icon reports the mouse message with the icon's id.
    void IconMouse(UINT message, WPARAM id = CTrayDialog::kTrayIconId) {
        m_dialog.SendMessage(CTrayDialog::kTrayCallback, id, message);
    }

    // The panel's template: a dialog with a minimise box.
    CTrayDialog m_dialog{res::IDD_CONTROL_PANEL};
};

TEST_F(TrayDialogTest, TheRecordNamesTheDialogTheIconTheTipAndTheCallback) {
    const NOTIFYICONDATA& nid = m_dialog.GetTrayRecord();
    EXPECT_EQ(nid.cbSize, 88u);
    EXPECT_EQ(nid.hWnd, m_dialog.GetSafeHwnd());
    EXPECT_EQ(nid.uID, 1u);
    EXPECT_EQ(nid.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    EXPECT_EQ(nid.uCallbackMessage, WM_USER + 1u);
    EXPECT_EQ(nid.hIcon, LoadIcon(res::IDR_MAINFRAME));
    EXPECT_STREQ(nid.szTip, "Mensora Viewer");
    const UINT flags = nid.uFlags;
    m_dialog.SetTrayIcon(4242);  // no such icon: nothing changes
    EXPECT_EQ(m_dialog.GetTrayRecord().uFlags, flags);
    EXPECT_EQ(m_dialog.GetTrayRecord().hIcon, LoadIcon(res::IDR_MAINFRAME));
}

TEST_F(TrayDialogTest, WithoutANotificationAreaTheMinimiseIsDroppedAndTheDialogStays) {
    FakeNotificationArea area(false);
    Minimise();
    EXPECT_EQ(area.Count(NIM_ADD), 1);
    EXPECT_FALSE(m_dialog.IsIconShown());
    EXPECT_TRUE(m_dialog.IsWindowVisible());
    EXPECT_FALSE(m_dialog.IsIconic());
    IconMouse(WM_LBUTTONDBLCLK);  // no icon to restore from
    EXPECT_EQ(area.Count(NIM_DELETE), 0);
    EXPECT_TRUE(m_dialog.IsWindowVisible());
}

TEST_F(TrayDialogTest, MinimisingHidesBehindOneIconAndADoubleClickBringsItBack) {
    FakeNotificationArea area(true);
    Minimise();
    EXPECT_TRUE(area.IconShown());
    EXPECT_TRUE(m_dialog.IsIconShown());
    EXPECT_FALSE(m_dialog.IsWindowVisible());
    Minimise();  // the icon is there already: nothing happens
    EXPECT_EQ(area.Count(NIM_ADD), 1);
    EXPECT_FALSE(m_dialog.IsWindowVisible());

    IconMouse(WM_LBUTTONDBLCLK, 2);  // another icon's message
    IconMouse(WM_LBUTTONUP);         // releases mean nothing
    EXPECT_TRUE(area.IconShown());
    EXPECT_FALSE(m_dialog.IsWindowVisible());

    IconMouse(WM_LBUTTONDBLCLK);
    EXPECT_FALSE(area.IconShown());
    EXPECT_FALSE(m_dialog.IsIconShown());
    EXPECT_TRUE(m_dialog.IsWindowVisible());
    IconMouse(WM_LBUTTONDBLCLK);  // restoring again does nothing
    EXPECT_EQ(area.Count(NIM_DELETE), 1);
}

TEST_F(TrayDialogTest, ANewTipTakesEffectOnlyWhenTheIconIsAddedAgain) {
    FakeNotificationArea area(true);
    Minimise();
    m_dialog.SetTrayTip("現在使っている画像はplan.tif。");
    EXPECT_STREQ(area.Calls().back().data.szTip, "Mensora Viewer");
    EXPECT_EQ(area.Count(NIM_MODIFY), 0);
    IconMouse(WM_LBUTTONDBLCLK);
    Minimise();
    EXPECT_STREQ(area.Calls().back().data.szTip, "現在使っている画像はplan.tif。");
}

TEST_F(TrayDialogTest, DestroyingTheDialogRemovesAShownIcon) {
    FakeNotificationArea area(true);
    Minimise();
    ASSERT_TRUE(area.IconShown());
    m_dialog.DestroyWindow();
    EXPECT_FALSE(area.IconShown());
    EXPECT_EQ(area.Count(NIM_DELETE), 1);
}

TEST_F(TrayDialogTest, ARightClickPopsUpTheMenuAndThenItsFirstItemIsTheDefault) {
    FakeNotificationArea area(true);
    Minimise();
    CMenu* popup = m_dialog.GetTrayMenu().GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetDefaultItem(TRUE), static_cast<UINT>(-1));
    harness::Script script;
    script.ExpectPopupMenu(0);
    IconMouse(WM_RBUTTONDOWN);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(popup->GetDefaultItem(TRUE), 0u);
    EXPECT_EQ(popup->GetMenuItemID(0), res::ID_OPEN_PROJECT);
    script.ExpectPopupMenu(0);
    IconMouse(WM_CONTEXTMENU);  // the keyboard's way to the same menu
    EXPECT_TRUE(script.Done());
}

TEST(TrayDialogWithoutMinimiseBox, IsNeverMinimisedAndShowsNoIcon) {
    FakeNotificationArea area(true);
    CTrayDialog about(res::IDD_ABOUTBOX);
    ASSERT_TRUE(about.Create(res::IDD_ABOUTBOX));
    about.SetTrayIcon(res::IDR_MAINFRAME);
    about.ShowWindow(SW_SHOW);
    about.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_TRUE(about.IsWindowVisible());
    EXPECT_FALSE(about.IsIconic());
    EXPECT_EQ(area.Count(NIM_ADD), 0);
    about.DestroyWindow();
    EXPECT_EQ(area.Count(NIM_DELETE), 0);
}

TEST(TrayTipTest, ALongTipIsCutAtACharacterBoundary) {
    struct Case {
        std::string text;
        std::string tip;
    };
    const std::string kanji = "画";  // three bytes in UTF-8
    std::string twentyTwo, twentyOne, twenty;
    for (int i = 0; i < 22; ++i)
        twentyTwo += kanji;
    for (int i = 0; i < 21; ++i)
        twentyOne += kanji;
    for (int i = 0; i < 20; ++i)
        twenty += kanji;
    const Case cases[] = {
        {"", ""},
        {"Mensora Viewer", "Mensora Viewer"},
        {std::string(63, 'x'), std::string(63, 'x')},
        {std::string(70, 'x'), std::string(63, 'x')},
        {twentyOne, twentyOne},           // exactly 63 bytes
        {twentyTwo, twentyOne},           // 66 bytes: the 22nd character goes whole
        {"a" + twentyOne, "a" + twenty},  // 64 bytes: the last character would be cut
    };
    for (const Case& c : cases) {
        char tip[64];
        std::fill(std::begin(tip), std::end(tip), '#');
        CopyTipText(tip, sizeof tip, c.text.c_str());
        EXPECT_EQ(std::string(tip), c.tip) << c.text;
    }
}

}  // namespace
