// The keys of a modeless dialog owned by a window that routes keys for
// itself, the dialog frame kept above its owner, and the popup kind of a
// window that never activates.

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Keys.h"
#include "platform/WindowStyles.h"
#include "platform/qt/Core.h"
#include "tests/platform/TestResources.h"
#include "tests/support/Harness.h"

namespace {

// A window that takes the editing keys before any dialog could, as the image
// window does, and counts what reached its pre-translation.
class CKeyRouter : public CWnd {
public:
    // Holds key-down and key-up messages alike, so one full key press that gets here adds its code
    // twice.
    std::vector<UINT> seen;
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_KEYUP)
            return FALSE;
        // Recorded before the decision below, so keys that are let through, such as F2, are listed
        // as well. TRUE swallows the key, so an editing key that got this far would be lost to the
        // dialog's edit control.
        seen.push_back(static_cast<UINT>(pMsg->wParam));
        const UINT vk = static_cast<UINT>(pMsg->wParam);
        return vk == VK_BACK || vk == VK_RETURN || vk == VK_DELETE || vk == VK_HOME ||
               vk == VK_LEFT;
    }
};

class DialogKeys : public testing::Test {
protected:
    // The owner has to exist before the dialog is created with it. The dialog starts hidden and is
    // shown explicitly, since keys are meant for a visible window.
    void SetUp() override {
        ASSERT_TRUE(m_owner.CreateEx(0, "owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200,
                                     150, nullptr));
        ASSERT_TRUE(m_dialog.Create(IDD_PLATFORM_SAMPLE, &m_owner));
        m_dialog.ShowWindow(SW_SHOWNORMAL);
    }
    CString Text(int id) {
        CString text;
        m_dialog.GetDlgItemText(id, text);
        return text;
    }
    void Type(HWND target, std::initializer_list<UINT> keys) {
        for (UINT vk : keys)
            harness::TypeKey(target, vk);
    }

    // Declared before the dialog, so that it is destroyed after it and the dialog never outlives
    // its owner object.
    CKeyRouter m_owner;
    CDialog m_dialog;
};

TEST_F(DialogKeys, EditingKeysReachTheDialogsBoxesAndNoneReachesTheOwner) {
    CWnd* name = m_dialog.GetDlgItem(1001);
    name->SetFocus();
    // "定規": back, "ab", left, back, home, delete.
    Type(*name, {VK_BACK, 'A', 'B', VK_LEFT, VK_BACK, VK_HOME, VK_DELETE});
    EXPECT_EQ(Text(1001), "b");

    CWnd* comment = m_dialog.GetDlgItem(1008);
    comment->SetWindowText("");
    comment->SetFocus();
    Type(*comment, {'X', VK_RETURN, 'Y'});
    EXPECT_EQ(Text(1008), "x\r\ny") << "Enter breaks the line in a multi-line box";
    EXPECT_TRUE(m_dialog.IsWindowVisible());
    EXPECT_TRUE(m_owner.seen.empty()) << m_owner.seen.size() << " keys went past the dialog";

    // The owner's own keys still pass its pre-translation.
    harness::TypeKey(m_owner, VK_BACK);
    // One press, recorded at key down and again at key up.
    EXPECT_EQ(m_owner.seen, (std::vector<UINT>{VK_BACK, VK_BACK}));
}

TEST_F(DialogKeys, DialogKeyboardStillPressesItsButtons) {
    CWnd* name = m_dialog.GetDlgItem(1001);
    name->SetFocus();
    harness::TypeKey(*name, VK_RETURN);
    EXPECT_FALSE(m_dialog.IsWindowVisible()) << "Enter in a single-line box presses OK";
    // Enter only hid the dialog, so it can be shown again and tried with Esc.
    m_dialog.ShowWindow(SW_SHOWNORMAL);
    name->SetFocus();
    harness::TypeKey(*name, VK_ESCAPE);
    EXPECT_FALSE(m_dialog.IsWindowVisible());
    EXPECT_TRUE(m_owner.seen.empty());
}

TEST_F(DialogKeys, ActivatingTheOwnerGivesItTheKeyboardOverTheDialog) {
    m_dialog.GetDlgItem(1001)->SetFocus();
    ASSERT_EQ(harness::KeyboardFocusWindow(), m_dialog.GetDlgItem(1001)->GetSafeHwnd());
    m_owner.SetFocus();
    EXPECT_NE(harness::KeyboardFocusWindow(), m_owner.GetSafeHwnd())
        << "the platform's focus alone leaves the keyboard with the active dialog";
    // Activation has to come first: the same SetFocus call without it, above, left the keyboard
    // with the dialog.
    m_owner.SetActiveWindow();
    m_owner.SetFocus();
    EXPECT_EQ(harness::KeyboardFocusWindow(), m_owner.GetSafeHwnd());
    // Typed wherever the keyboard focus really is, with no target named, so the two F2 entries
    // show that the owner received the key.
    harness::TypeKeyAtKeyboardFocus(VK_F2);
    EXPECT_EQ(m_owner.seen, (std::vector<UINT>{VK_F2, VK_F2}));
}

TEST_F(DialogKeys, OwnedDialogFrameIsTransientForItsOwner) {
    QWidget* dialogFrame = platform_qt::FrameOf(m_dialog);
    QWidget* ownerFrame = platform_qt::FrameOf(m_owner);
    // A widget has no window handle until its native window is created, so this is checked before
    // the handle is used.
    ASSERT_NE(dialogFrame->windowHandle(), nullptr);
    EXPECT_EQ(dialogFrame->windowHandle()->transientParent(), ownerFrame->windowHandle());
    EXPECT_EQ(dialogFrame->windowType(), Qt::Dialog);
    EXPECT_EQ(ownerFrame->windowType(), Qt::Window) << "an unowned window stays a plain window";
}

TEST(NoActivateWindows, OwnedPopupShowsClicksAndTakesTheWheelWithoutActivation) {
    CKeyRouter owner;
    ASSERT_TRUE(
        owner.CreateEx(0, "owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 150, nullptr));
    ASSERT_EQ(CWnd::GetActiveWindow(), &owner);
    owner.SetFocus();
    struct CPopup : CWnd {
        int wheels = 0;
        int presses = 0;
        int OnMouseActivate(CWnd*, UINT, UINT) override { return MA_NOACTIVATE; }
        // Counts the turn and returns TRUE to report it as handled.
        BOOL OnMouseWheel(UINT, short, CPoint) override { return ++wheels, TRUE; }
        void OnLButtonDown(UINT, CPoint) override { ++presses; }
    } popup;
    ASSERT_TRUE(popup.CreateEx(0, "", WS_POPUP, 20, 20, 60, 60, &owner));
    // The style is added after creation, so the existing popup has to change its kind, which is
    // why the frame is queried only after this call.
    popup.ModifyStyleEx(0, WS_EX_NOACTIVATE);
    EXPECT_EQ(platform_qt::FrameOf(popup)->windowType(), Qt::ToolTip);
    EXPECT_EQ(platform_qt::FrameOf(popup)->windowHandle()->transientParent(),
              platform_qt::FrameOf(owner)->windowHandle());

    // Showing, raising and activating would each normally move the activation to the popup. The
    // checks at the end require the owner to keep both activation and focus through all of them
    // and the click.
    popup.ShowWindow(SW_SHOWNORMAL);
    popup.SetWindowPos(HWND_TOP, 30, 30, 60, 60, SWP_SHOWWINDOW);
    popup.SetActiveWindow();
    harness::Click(popup, CPoint(10, 10));
    // 120 is one notch of the wheel, and the negative sign turns it towards the user.
    harness::Wheel(popup, CPoint(10, 10), -120);
    EXPECT_TRUE(popup.IsWindowVisible());
    EXPECT_EQ(popup.presses, 1);
    EXPECT_EQ(popup.wheels, 1) << "the wheel over it goes to it, not to the focus";
    EXPECT_EQ(CWnd::GetActiveWindow(), &owner);
    EXPECT_EQ(CWnd::GetFocus(), &owner);
}

}  // namespace
