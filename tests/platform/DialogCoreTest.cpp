// Dialogs from templates (geometry in dialog units, modal and modeless runs,
// the dialog keyboard), menus, the scripted message boxes and file dialogs,
// and the command line.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/CommandLineInfo.h"
#include "platform/Dialog.h"
#include "platform/FileDialog.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/WinApp.h"
#include "platform/qt/Core.h"
#include "res/DialogTemplates.h"
#include "res/Menus.h"
#include "tests/platform/TestResources.h"
#include "tests/support/Harness.h"

namespace {

// ---- geometry ---------------------------------------------------------------

TEST(DialogUnits, ConvertWithRoundingToNearest) {
    // A horizontal unit is a quarter of baseX and a vertical one an eighth of baseY, with halves
    // going up. 262 with {6, 13} gives 262*6/4 = 393 and 262*13/8 = 425.75, so 426; 27 with {7,
    // 15} also rounds down, since 47.25 becomes 47.
    struct Case {
        int dlu;
        DialogBaseUnits units;
        int x, y;
    } cases[] = {
        {0, {6, 13}, 0, 0},       {1, {6, 13}, 2, 2},  // 1.5 -> 2, 1.625 -> 2
        {262, {6, 13}, 393, 426}, {257, {6, 12}, 386, 386},
        {27, {7, 15}, 47, 51},    {3, {5, 12}, 4, 5},  // 3.75 -> 4, 4.5 -> 5
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.dlu, c.units), c.x) << c.dlu;
        EXPECT_EQ(DialogUnitsToPixelsY(c.dlu, c.units), c.y) << c.dlu;
    }
}

TEST(DialogUnits, TemplateFontGivesPlausibleBaseUnitsAndPlacesTheControls) {
    const DialogTemplate* sample = RegisteredDialogTemplate(IDD_PLATFORM_SAMPLE);
    ASSERT_NE(sample, nullptr);
    // The same units serve for every expected position below, so those checks hold for whatever
    // metrics the font has within the ranges tested here.
    const DialogBaseUnits units = GetDialogBaseUnits(*sample);
    // A 9-point proportional Japanese font: letters about 6 pixels on
    // average, lines 12 to 14 pixels high.
    EXPECT_GE(units.baseX, 5);
    EXPECT_LE(units.baseX, 7);
    EXPECT_GE(units.baseY, 12);
    EXPECT_LE(units.baseY, 15);

    CDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_PLATFORM_SAMPLE));
    CRect client;
    // The template's cx and cy describe the client area, so caption and borders have to come on
    // top of them.
    dialog.GetClientRect(client);
    EXPECT_EQ(client.Width(), DialogUnitsToPixelsX(sample->cx, units));
    EXPECT_EQ(client.Height(), DialogUnitsToPixelsY(sample->cy, units));
    for (const DialogItemTemplate& item : sample->items) {
        // The up-down control moves into its buddy's right edge.
        if (item.id < 0 || item.id == 1003 || item.id == 1004)
            continue;
        CWnd* control = dialog.GetDlgItem(item.id);
        ASSERT_NE(control, nullptr) << item.id;
        CRect rc;
        // GetWindowRect gives screen coordinates, while the template counts from the client
        // origin. Without the conversion below, the comparison would depend on where the dialog
        // happens to stand.
        control->GetWindowRect(rc);
        dialog.ScreenToClient(rc);
        EXPECT_EQ(rc.left, DialogUnitsToPixelsX(item.x, units)) << item.id;
        EXPECT_EQ(rc.top, DialogUnitsToPixelsY(item.y, units)) << item.id;
        EXPECT_EQ(rc.Width(), DialogUnitsToPixelsX(item.cx, units)) << item.id;
    }
    // MapDialogRect converts in place, left and right by baseX, top and bottom by baseY. With
    // units {6, 13}, left 7 becomes 10.5 and so 11, and bottom 17 becomes 27.625 and so 28.
    RECT mapped{7, 9, 47, 17};
    dialog.MapDialogRect(mapped);
    EXPECT_EQ(mapped.left, DialogUnitsToPixelsX(7, units));
    EXPECT_EQ(mapped.bottom, DialogUnitsToPixelsY(17, units));
}

// ---- modeless and modal runs --------------------------------------------------------

// The sample dialog, recording how it ends.
class CSample : public CDialog {
public:
    // The template id given here is what DoModal uses. The modeless tests name the same id again
    // in Create.
    CSample() : CDialog(IDD_PLATFORM_SAMPLE) {}
    // Handlers append before they call the base class, so an entry stands even where the base call
    // goes on to end the dialog.
    std::vector<std::string> events;
    bool controlsAtInit = false;
    BOOL OnInitDialog() override {
        // Looked up here and not after Create, because only a lookup during initialisation shows
        // that the controls existed before OnInitDialog ran.
        controlsAtInit = GetDlgItem(1001) != nullptr;
        events.push_back("init");
        return CDialog::OnInitDialog();
    }
    void OnOK() override {
        events.push_back("ok");
        CDialog::OnOK();
    }
    void OnCancel() override {
        events.push_back("cancel");
        CDialog::OnCancel();
    }
};

TEST(Dialogs, ModelessDialogIsCreatedHiddenHidesOnEndAndShowsAgain) {
    CSample dialog;
    ASSERT_TRUE(dialog.Create(IDD_PLATFORM_SAMPLE));
    EXPECT_TRUE(dialog.controlsAtInit) << "WM_INITDIALOG comes after the controls";
    EXPECT_FALSE(dialog.IsWindowVisible()) << "the template has no WS_VISIBLE";
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, "表示の確認");
    dialog.ShowWindow(SW_SHOWNORMAL);
    EXPECT_TRUE(dialog.IsWindowVisible());
    // Sent, not posted, so OnCancel has run to its end when the checks below read the result.
    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(dialog.events.back(), "cancel") << "the close box is Cancel";
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_TRUE(IsWindow(dialog.GetSafeHwnd())) << "a modeless dialog is only hidden";
    // Shown again without another Create: the window and its controls are the ones made at the
    // start.
    dialog.ShowWindow(SW_SHOWNORMAL);
    EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST(Dialogs, UnknownTemplateFails) {
    CDialog dialog(4711);
    EXPECT_FALSE(dialog.Create(4711));
    // -1 is the result for a dialog that could not be created. It differs from IDOK and IDCANCEL,
    // so a caller can tell failure from a cancelled run.
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST(Dialogs, EnterPressesTheDefaultButtonAndEscapeCancelsUnlessRewritten) {
    struct CNoEscape : CSample {
        // The key is rewritten before the base class looks at the message. After the base call it
        // would be too late, as the dialog keyboard would have taken Esc as Cancel already.
        BOOL PreTranslateMessage(MSG* pMsg) override {
            if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
                pMsg->wParam = 0;
            return CSample::PreTranslateMessage(pMsg);
        }
    } dialog;
    ASSERT_TRUE(dialog.Create(IDD_PLATFORM_SAMPLE));
    dialog.ShowWindow(SW_SHOWNORMAL);
    // Keys go to the focused edit control, not to the dialog, which gets to see them only through
    // pre-translation.
    HWND edit = dialog.GetDlgItem(1001)->GetSafeHwnd();
    dialog.GetDlgItem(1001)->SetFocus();
    harness::PressKey(edit, VK_ESCAPE);
    EXPECT_TRUE(dialog.IsWindowVisible()) << "Esc rewritten to 0 does not cancel";
    harness::PressKey(edit, VK_RETURN);
    // No "cancel" stands between the two entries, so the rewritten Esc never reached OnCancel, and
    // Enter called OnOK once.
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "ok"}));
    EXPECT_FALSE(dialog.IsWindowVisible());
}

TEST(Dialogs, MultiLineEditKeepsEnterButEscapeStillCancels) {
    CSample dialog;
    ASSERT_TRUE(dialog.Create(IDD_PLATFORM_SAMPLE));
    dialog.ShowWindow(SW_SHOWNORMAL);
    CWnd* comment = dialog.GetDlgItem(1008);
    ASSERT_NE(comment, nullptr);
    comment->SetFocus();
    // Control 1008 is a multi-line edit, which needs Enter for itself. The same key in the edit
    // 1001 presses the default button in the test above.
    harness::PressKey(comment->GetSafeHwnd(), VK_RETURN);
    EXPECT_TRUE(dialog.IsWindowVisible());
    harness::PressKey(comment->GetSafeHwnd(), VK_ESCAPE);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "cancel"}));
}

TEST(Dialogs, ModalLoopKeepsOtherWindowsReceivingAndReturnsTheEndResult) {
    // Another window keeps getting posted messages and timers while the
    // modal loop runs; one of them ends the dialog.
    struct CTicker : CWnd {
        // Must be set before DoModal starts, since the third tick goes through it from inside the
        // modal loop.
        CDialog* dialog = nullptr;
        int ticks = 0;
        std::vector<WPARAM> posted;
        // Testing for exactly 3 ends the dialog once, even if further ticks arrive before the
        // timer is killed. 77 is no button's id here, so getting it back from DoModal proves that
        // the value came from EndDialog.
        void OnTimer(UINT_PTR) override {
            if (++ticks == 3)
                dialog->EndDialog(77);
        }
    } ticker;
    ticker.MapMessage(WM_USER, [&](WPARAM w, LPARAM) -> LRESULT {
        ticker.posted.push_back(w);
        return 0;
    });
    ASSERT_TRUE(ticker.CreateEx(0, "ticker", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr));
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "owner", WS_POPUP | WS_VISIBLE, 100, 0, 50, 50, nullptr));

    struct CModal : CDialog {
        // The same window as the parent passed to the constructor, kept separately so that
        // OnInitDialog can question it.
        CWnd* owner = nullptr;
        bool ownerDisabled = false;
        using CDialog::CDialog;
        BOOL OnInitDialog() override {
            // Read during initialisation: the owner has to be disabled by then, and it is enabled
            // again by the time DoModal returns.
            ownerDisabled = !owner->IsWindowEnabled();
            return TRUE;
        }
    } modal(IDD_PLATFORM_SAMPLE, &owner);
    modal.owner = &owner;
    ticker.dialog = &modal;
    // Neither the message nor the timer can be delivered yet, as nothing dispatches messages
    // between here and DoModal. Whatever the ticker receives was therefore delivered by the modal
    // loop.
    ticker.PostMessage(WM_USER, 5);
    ticker.SetTimer(1, 5);
    EXPECT_EQ(modal.DoModal(), 77);
    EXPECT_TRUE(modal.ownerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled()) << "the owner is enabled again";
    EXPECT_EQ(ticker.posted, (std::vector<WPARAM>{5}));
    EXPECT_EQ(modal.GetSafeHwnd(), nullptr) << "the modal window is destroyed";
    ticker.KillTimer(1);
}

TEST(Dialogs, OkCommandFromAMenuOrButtonEndsTheModalRun) {
    struct CAutoOk : CSample {
        BOOL OnInitDialog() override {
            CSample::OnInitDialog();
            // BN_CLICKED is 0, the same high word that a menu command carries, and lParam 0 names
            // no control, so one message stands for both sources. It is posted so that
            // OnInitDialog returns before the dialog is told to end.
            PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return TRUE;
        }
    } dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.events.back(), "ok");
}

TEST(Dialogs, ModalDialogDestroyedWithoutEndDialogStillReturns) {
    struct CSelfDestroying : CSample {
        BOOL OnInitDialog() override {
            // Posting before the handler is mapped works because the message waits in the queue
            // until the modal loop runs, and by then the mapping below is in place.
            PostMessage(WM_USER);
            MapMessage(WM_USER, [this](WPARAM, LPARAM) -> LRESULT {
                // The window goes without EndDialog, so no result was ever set. The loop has to
                // notice that the window is gone and return -1 instead of waiting on.
                DestroyWindow();
                return 0;
            });
            return TRUE;
        }
    } dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

// ---- menus --------------------------------------------------------------------------

TEST(Menus, CheckMarksDefaultItemAndLookupThroughPopups) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(res::IDR_IMAGE_MENU));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // Four popups and the exit item, then a separator and the two exports.
    EXPECT_EQ(popup->GetMenuItemCount(), 8);
    // By position: the four popups are 0 to 3, the exit item is 4, the separator 5, and the two
    // exports 6 and 7.
    EXPECT_EQ(popup->GetMenuItemID(4), 32774u);
    EXPECT_EQ(popup->GetMenuItemID(5), 0u) << "a separator has id 0";
    EXPECT_EQ(popup->GetMenuItemID(0), static_cast<UINT>(-1)) << "a popup has no id";
    // CheckMenuItem returns the state from before the call: unchecked here, checked when the mark
    // is taken off again below, and -1 as a UINT for an id that the menu does not have.
    EXPECT_EQ(popup->CheckMenuItem(32805, MF_CHECKED | MF_BYCOMMAND), MF_UNCHECKED);
    EXPECT_EQ(popup->GetMenuState(32805, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // MF_BYCOMMAND is 0, so leaving it out still looks the item up by its id.
    EXPECT_EQ(popup->CheckMenuItem(32805, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(popup->CheckMenuItem(4711, MF_CHECKED), static_cast<UINT>(-1));
    CString text;
    // The shortcut after the tab is part of the item's text and is returned with it.
    popup->GetMenuString(32817, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "グリッドの移動\tCtrl+Shift+F2");

    CMenu tray;
    ASSERT_TRUE(tray.LoadMenu(res::IDR_TRAY_MENU));
    CMenu* trayPopup = tray.GetSubMenu(0);
    EXPECT_EQ(trayPopup->GetMenuState(32803, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(trayPopup->GetDefaultItem(TRUE), static_cast<UINT>(-1));
    // Set by position 0 and read back by id: TRUE selects positions and FALSE ids, both when
    // setting and when asking, so the first item is the one with id 32775.
    ASSERT_TRUE(trayPopup->SetDefaultItem(0, TRUE));
    EXPECT_EQ(trayPopup->GetDefaultItem(FALSE), 32775u);
    EXPECT_FALSE(menu.LoadMenu(res::IDR_TRAY_MENU)) << "the object holds a menu already";
}

// Menus are counted rather than looked up by handle: a freed menu's address
// may come back as the next menu's handle.
TEST(Menus, AppendedPopupBelongsToTheMenuItIsAppendedTo) {
    // Counts are compared with this starting value, so menus that are alive for other reasons do
    // not disturb the test.
    const size_t before = platform_qt::LiveMenuCount();
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreateMenu());
        // Keeps the raw handle past the inner scope, to try appending the same popup a second time
        // once its creating object is gone.
        HMENU appended = nullptr;
        {
            CMenu popup;
            ASSERT_TRUE(popup.CreatePopupMenu());
            ASSERT_TRUE(popup.AppendMenu(MF_STRING, 100, "item"));
            // From here on the menu owns the popup. The destructor of the object popup, at the end
            // of this scope, must leave the handle alone, or the menu would be left with a freed
            // popup.
            ASSERT_TRUE(
                menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "popup"));
            appended = popup.m_hMenu;
        }
        CMenu* sub = menu.GetSubMenu(0);
        ASSERT_NE(sub, nullptr) << "the popup outlives the object that created it";
        EXPECT_EQ(sub->GetMenuItemID(0), 100u);

        CMenu other;
        ASSERT_TRUE(other.CreateMenu());
        // The three refused appends would give a popup two owners, close a cycle between a menu
        // and its own popup, or put a menu into itself. Ownership has to stay a tree, so that
        // destroying a menu frees each popup below it exactly once.
        EXPECT_FALSE(other.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(appended), "again"));
        EXPECT_FALSE(sub->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(menu.m_hMenu), "cycle"));
        EXPECT_FALSE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(menu.m_hMenu), "self"));
        EXPECT_EQ(menu.GetMenuItemCount(), 1);
        // Three are alive: menu, its popup, and other. The refused appends created nothing.
        // Destroying menu takes two of them away, which leaves before + 1 for other, and the end
        // of the scope frees that one too.
        EXPECT_EQ(platform_qt::LiveMenuCount(), before + 3);
        ASSERT_TRUE(menu.DestroyMenu());
        EXPECT_EQ(platform_qt::LiveMenuCount(), before + 1) << "the popup goes with its menu";
    }
    EXPECT_EQ(platform_qt::LiveMenuCount(), before);
}

TEST(Menus, PopupAndMenuForgetEachOtherWhenEitherGoes) {
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreateMenu());
        // The object popup still holds the handle after the append, so two objects now refer to
        // one popup. When the menu goes first, the object has to lose its handle, or its
        // destructor would free the popup again.
        ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "popup"));
    }
    EXPECT_EQ(popup.GetSafeHmenu(), nullptr) << "the menu took its popup along";

    CMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    // The same object can create a new popup, because its old handle was cleared along with the
    // menu.
    ASSERT_TRUE(popup.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "popup"));
    // The opposite order: the popup is destroyed while its menu lives on. The entry stays in the
    // menu, still answering -1 as a popup does, but there is no submenu behind it any more.
    ASSERT_TRUE(popup.DestroyMenu());
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1)) << "still the place of a popup";
}

TEST(Menus, MenuBarAndSystemMenuAreDestroyedWithTheirWindow) {
    const size_t before = platform_qt::LiveMenuCount();
    CWnd wnd;
    ASSERT_TRUE(
        wnd.CreateEx(0, "frame", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 80, nullptr));
    ASSERT_TRUE(wnd.SetMenu(res::IDR_IMAGE_MENU));
    const size_t withBar = platform_qt::LiveMenuCount();
    // The bar itself accounts for one, so more than before + 1 means that at least one popup is
    // counted with it.
    ASSERT_GT(withBar, before + 1) << "a bar with popups";
    ASSERT_TRUE(wnd.SetMenu(res::IDR_IMAGE_MENU));
    EXPECT_EQ(platform_qt::LiveMenuCount(), withBar) << "a new menu bar frees the old one";
    // FALSE asks for the window's own copy of the system menu, which may be changed. It is created
    // by this call, hence the one extra menu in the count below.
    CMenu* system = wnd.GetSystemMenu(FALSE);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(platform_qt::LiveMenuCount(), withBar + 1);

    CMenu other;
    ASSERT_TRUE(other.CreateMenu());
    EXPECT_FALSE(other.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(system->m_hMenu), "system"))
        << "the window keeps its system menu";
    EXPECT_FALSE(other.AppendMenu(
        MF_POPUP, reinterpret_cast<UINT_PTR>(wnd.GetMenu()->GetSubMenu(0)->m_hMenu), "bar popup"))
        << "and the popups of its bar";
    // Destroyed before the window, so that the final count shows only what the window itself
    // frees.
    ASSERT_TRUE(other.DestroyMenu());

    ASSERT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(platform_qt::LiveMenuCount(), before);
}

// A window may replace its menu or close while it prepares a popup of its
// menu bar; the popup then opens empty, and nothing it used is freed under it.
TEST(Menus, MenuBarPopupOpensEmptyWhenItsWindowChangesTheMenuMeanwhile) {
    struct CFrame : CWnd {
        // Runs inside OnInitMenuPopup, that is while the popup's aboutToShow signal is still being
        // delivered.
        std::function<void(CFrame&)> prepare;
        int prepared = 0;
        void OnInitMenuPopup(CMenu*, UINT, BOOL) override {
            ++prepared;
            prepare(*this);
        }
    };
    // The first case frees the menu that the popup was built from, the second the whole window. In
    // both, the code that called OnInitMenuPopup resumes with its menu gone.
    const std::function<void(CFrame&)> cases[] = {
        [](CFrame& wnd) { wnd.SetMenu(res::IDR_IMAGE_MENU); },
        [](CFrame& wnd) { wnd.DestroyWindow(); },
    };
    for (const auto& prepare : cases) {
        CFrame wnd;
        wnd.prepare = prepare;
        ASSERT_TRUE(wnd.CreateEx(0, "frame", WS_POPUP | WS_CAPTION, 0, 0, 100, 80, nullptr));
        ASSERT_TRUE(wnd.SetMenu(res::IDR_IMAGE_MENU));
        auto* bar = platform_qt::FrameOf(wnd.GetSafeHwnd())->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_FALSE(bar->actions().isEmpty());
        // A QPointer turns null when its object is deleted, which lets the test see whether the
        // popup survived without touching freed memory.
        QPointer<QMenu> popup = bar->actions().at(0)->menu();
        ASSERT_NE(popup, nullptr);
        // Qt emits this signal just before a menu is shown. Emitting it by hand runs the same
        // preparation without opening a popup.
        Q_EMIT popup->aboutToShow();
        EXPECT_EQ(wnd.prepared, 1);
        ASSERT_FALSE(popup.isNull()) << "deleted inside its own signal";
        EXPECT_TRUE(popup->actions().isEmpty());
        // In the second case the window is gone already and nothing is left to destroy, so the
        // result is not checked.
        wnd.DestroyWindow();
    }
}

TEST(Menus, TrackedPopupUpdatesChecksFirstAndPostsTheChoiceToItsOwner) {
    struct COwner : CWnd {
        std::vector<UINT> commands;
        // Called before the popup is shown, so the mark set here must already appear among the
        // checked items that the script records.
        void OnInitMenuPopup(CMenu* popup, UINT, BOOL) override {
            popup->CheckMenuItem(32790, MF_CHECKED | MF_BYCOMMAND);
        }
    } owner;
    ASSERT_TRUE(owner.CreateEx(0, "panel", WS_POPUP, 0, 0, 50, 50, nullptr));
    owner.MapCommandRange(32772, 32818, [&](UINT id) { owner.commands.push_back(id); });

    harness::Script script;
    // One answer for each TrackPopupMenu call below: the first chooses 32790, the second is 0,
    // which stands for closing the menu without a choice and makes the call return FALSE.
    script.ExpectPopupMenu(32790);
    script.ExpectPopupMenu(0);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(res::IDR_IMAGE_MENU));
    EXPECT_TRUE(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &owner));
    EXPECT_TRUE(owner.commands.empty()) << "the command is posted";
    // Only the message processing inside WaitUntil delivers the posted command, which is why the
    // list was still empty right after the menu closed.
    ASSERT_TRUE(harness::WaitUntil([&] { return !owner.commands.empty(); }));
    EXPECT_EQ(owner.commands, (std::vector<UINT>{32790}));
    ASSERT_EQ(script.CheckedItems().size(), 1u);
    EXPECT_EQ(script.CheckedItems()[0], (std::vector<UINT>{32790}));
    EXPECT_FALSE(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &owner));
}

TEST(Menus, MenuBarKeepsTheTemplateClientSize) {
    const DialogTemplate* panel = res::FindDialogTemplate(res::IDD_CONTROL_PANEL);
    ASSERT_NE(panel, nullptr);
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(res::IDD_CONTROL_PANEL));
    const DialogBaseUnits units = GetDialogBaseUnits(*panel);
    CRect client;
    dialog.GetClientRect(client);
    // The height still equals the template's cy in pixels, so the menu bar enlarges the window
    // instead of taking its room from the controls.
    EXPECT_EQ(client.Height(), DialogUnitsToPixelsY(panel->cy, units));
    ASSERT_NE(dialog.GetMenu(), nullptr);
    EXPECT_EQ(dialog.GetMenu()->GetSubMenu(0)->GetMenuItemID(0), 32775u);
    EXPECT_EQ(dialog.GetMenu()->GetSubMenu(1)->GetMenuItemID(0), 32803u);

    // A press on the menu bar is a non-client press, which the application
    // may swallow (the splash window does).
    struct CSwallowingApp : CWinApp {
        std::vector<UINT> seen;
        BOOL PreTranslateMessage(MSG* pMsg) override {
            seen.push_back(pMsg->message);
            return pMsg->message == WM_NCLBUTTONDOWN;
        }
    } app;
    auto* bar = platform_qt::FrameOf(dialog.GetSafeHwnd())->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    // Exactly one message: the press must not arrive a second time as a client-area click.
    EXPECT_EQ(app.seen, (std::vector<UINT>{WM_NCLBUTTONDOWN}));
    // app was declared after dialog and is therefore destroyed before it. Destroying the window
    // here makes sure it does not outlive the application object.
    dialog.DestroyWindow();
}

TEST(Menus, SystemMenuCarriesOwnCommandsAndMinimiseGoesThroughTheWindow) {
    struct CPanel : CWnd {
        std::vector<UINT> commands;
        void OnSysCommand(UINT nID, LPARAM lParam) override {
            commands.push_back(nID);
            // The base class does the actual minimising, so a command that is only recorded and
            // not passed on would have no effect on the window.
            CWnd::OnSysCommand(nID, lParam);
        }
    } panel;
    ASSERT_TRUE(panel.CreateEx(0, "panel",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 0,
                               0, 100, 80, nullptr));
    CMenu* system = panel.GetSystemMenu(FALSE);
    ASSERT_NE(system, nullptr);
    ASSERT_TRUE(system->AppendMenu(MF_SEPARATOR));
    // Windows uses the low four bits of a system command itself, and its own SC_ values start at
    // 0xF000. An added id therefore has to be a multiple of 16 below that, as 0x0010 is.
    ASSERT_TRUE(system->AppendMenu(MF_STRING, 0x0010, "Mensora Viewer のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    {
        harness::Script script;
        script.ExpectPopupMenu(0x0010);
        // Alt+Space opens the system menu, and the script picks the added item from it. The script
        // has to exist before the key is pressed.
        harness::PressKey(panel.GetSafeHwnd(), VK_SPACE, harness::kAlt);
    }
    EXPECT_EQ(panel.commands, (std::vector<UINT>{0x0010}));
    EXPECT_FALSE(panel.IsIconic());
    panel.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    ASSERT_TRUE(harness::WaitUntil([&] { return panel.commands.size() == 2; }));
    EXPECT_TRUE(panel.IsIconic()) << "default processing minimises";
    panel.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(panel.IsIconic());
}

// ---- message boxes and file dialogs ------------------------------------------------------

TEST(ScriptedDialogs, MessageBoxesAreAnsweredInOrderAndSurprisesFail) {
    {
        harness::Script script;
        script.ExpectMessageBox("Mensora Viewerを終了しますか？", IDYES);
        script.ExpectMessageBox("a　距離データへの変更を保存しますか？", IDNO);
        EXPECT_EQ(AfxMessageBox("Mensora Viewerを終了しますか？", MB_YESNO), IDYES);
        EXPECT_EQ(AfxMessageBox("a　距離データへの変更を保存しますか？", MB_YESNOCANCEL), IDNO);
        EXPECT_TRUE(script.Done());
        ASSERT_EQ(script.MessageBoxes().size(), 2u);
        // The type also carries bits for the icon and the default button, and the mask leaves only
        // the set of buttons.
        EXPECT_EQ(script.MessageBoxes()[1].type & MB_TYPEMASK, MB_YESNOCANCEL);
    }
    // Passes only if the block produces exactly one non-fatal failure with this text. The inner
    // EXPECT_EQ must therefore hold, which shows that an unplanned box is answered with IDCANCEL
    // and does not block the run.
    EXPECT_NONFATAL_FAILURE(
        {
            harness::Script script;
            EXPECT_EQ(AfxMessageBox("予定外", MB_YESNOCANCEL), IDCANCEL);
        },
        "unexpected message box");
    // Here the failure comes from the script's own destructor, which finds an expected box that
    // was never asked for.
    EXPECT_NONFATAL_FAILURE(
        {
            harness::Script script;
            script.ExpectMessageBox("never shown");
        },
        "message box not shown");
}

class FileDialogs : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with paths in a
    // directory that does not exist.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    CString PathOf(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    // Leaves an empty file, as the tests ask only whether it exists. A failed ASSERT returns from
    // this function alone, not from the test that called it.
    void Touch(const char* name) const {
        std::FILE* f = std::fopen(PathOf(name).GetString(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // GoogleTest builds a new fixture for each test, so each starts with an empty directory, which
    // is removed again with the fixture.
    QTemporaryDir dir;
};

TEST_F(FileDialogs, DefaultExtensionIsAppendedToANameWithoutOne) {
    // Only a dot in the last path component counts: "/d.x/a" still gets ".cld". A different
    // extension is kept, an empty default adds nothing, and an empty name stays empty instead of
    // becoming ".cld".
    struct Case {
        const char* typed;
        const char* ext;
        const char* result;
    } cases[] = {
        {"/d/a", "jpeg", "/d/a.jpeg"},       {"/d/a.tif", "jpeg", "/d/a.tif"},
        {"/d.x/a", "cld", "/d.x/a.cld"},     {"/d/a", "", "/d/a"},
        {"/d/a.b.cld", "cld", "/d/a.b.cld"}, {"", "cld", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppendDefaultExtension(c.typed, c.ext).str(), c.result) << c.typed;
    }

    harness::Script script;
    // false stands for a save dialog and true for an open one, matching the FALSE and TRUE passed
    // to CFileDialog. The scripted name is what the user would have typed, before an extension is
    // added.
    script.ExpectFileDialog(false, PathOf("plan"));
    CFileDialog save(FALSE, "cld", nullptr, 0x1006, "CLD(*.cld)|*.cld|");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), PathOf("plan.cld"));
    EXPECT_EQ(save.GetFileName(), "plan.cld");
    EXPECT_EQ(save.GetFileExt(), "cld");
    EXPECT_EQ(save.GetFileTitle(), "plan");
    ASSERT_EQ(script.FileDialogs().size(), 1u);
    EXPECT_EQ(script.FileDialogs()[0].filter, "CLD(*.cld)|*.cld|");
    EXPECT_EQ(script.FileDialogs()[0].title, "名前を付けて保存");
}

TEST_F(FileDialogs, MustExistRefusesAMissingFileAndAsksAgain) {
    Touch("a.jpeg");
    harness::Script script;
    // One DoModal call uses up all three answers: "missing" becomes "missing.jpeg" and is not
    // found, the box says so, and the dialog opens again, where "a" becomes the existing "a.jpeg".
    // The text of the box shows that the extension is added before the file is looked for.
    script.ExpectFileDialog(true, PathOf("missing"));
    script.ExpectMessageBox(
        "missing.jpeg\nファイルが見つかりません。\nファイル名を確認してください。");
    script.ExpectFileDialog(true, PathOf("a"));
    CFileDialog open(TRUE, "jpeg", nullptr, 0x1006, "JPEG(*.jpg)|*.jpg|");
    open.m_ofn.lpstrTitle = "画像を開く";
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), PathOf("a.jpeg"));
    EXPECT_EQ(script.FileDialogs()[0].title, "画像を開く");
}

TEST_F(FileDialogs, OverwritePromptAndCancel) {
    Touch("old.cld");
    harness::Script script;
    // The first DoModal takes three answers: an existing file, No to overwriting it, then a cancel
    // when the dialog comes back. The second takes the last two, where "old" is completed to
    // "old.cld" before the check, so the prompt appears again and Yes accepts it.
    script.ExpectFileDialog(false, PathOf("old.cld"));
    script.ExpectMessageBox("old.cld は既に存在します。\n上書きしますか?", IDNO);
    script.ExpectFileDialog(false, "");  // cancelled
    script.ExpectFileDialog(false, PathOf("old"));
    script.ExpectMessageBox("old.cld は既に存在します。\n上書きしますか?", IDYES);
    CFileDialog save(FALSE, "cld", nullptr, OFN_OVERWRITEPROMPT, "CLD(*.cld)|*.cld|");
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), PathOf("old.cld"));
}

// ---- command line ----------------------------------------------------------------------

TEST(CommandLine, SwitchesFileNameAndSplashFlag) {
    // The arguments exclude the program name. Switches take either prefix and ignore case, and
    // either one turns the splash off. "/home/u/plan.cld" starts with a slash but is no known
    // switch, so it is a file name, and of two file names the first is kept.
    struct Case {
        std::vector<const char*> args;
        bool embedded, automated, splash;
        const char* file;
    } cases[] = {
        {{}, false, false, true, ""},
        {{"/Embedding"}, true, false, false, ""},
        {{"-automation"}, false, true, false, ""},
        {{"/home/u/plan.cld"}, false, false, true, "/home/u/plan.cld"},
        {{"a.cld", "b.cld"}, false, false, true, "a.cld"},
        {{"/Automation", "x.cld"}, false, true, false, "x.cld"},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        std::vector<CString> args(c.args.begin(), c.args.end());
        ParseCommandLineArguments(args, info);
        // BOOL is an integer type, and comparing it with FALSE gives a real bool to set against
        // the table.
        EXPECT_EQ(info.m_bRunEmbedded != FALSE, c.embedded);
        EXPECT_EQ(info.m_bRunAutomated != FALSE, c.automated);
        EXPECT_EQ(info.m_bShowSplash != FALSE, c.splash);
        EXPECT_EQ(info.m_strFileName, c.file);
    }
}

}  // namespace
