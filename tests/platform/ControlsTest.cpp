// The template controls in a real dialog on the offscreen platform: the
// combo box's search, the up-down buddy, radio groups, owner drawing, the
// status bar, and data exchange with its validation failures.

#include <gtest/gtest.h>

#include <vector>

#include "platform/Brush.h"
#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/DC.h"
#include "platform/DDX.h"
#include "platform/Dialog.h"
#include "platform/Icon.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/SpinButtonCtrl.h"
#include "platform/Static.h"
#include "platform/StatusBar.h"
#include "platform/System.h"
#include "platform/qt/WindowGlue.h"
#include "res/DialogTemplates.h"
#include "res/Pictures.h"
#include "res/StringTable.h"
#include "tests/platform/TestResources.h"
#include "tests/support/Harness.h"

namespace {

constexpr int kName = 1001, kList = 1002, kNumber = 1003, kSpin = 1004;
constexpr int kAcross = 1005, kDown = 1006, kPicture = 1007, kComment = 1008, kSwatches = 1009;

// Fills the owner-drawn button red, white while pressed, and records the states.
class CRedButton : public CButton {
public:
    std::vector<UINT> states;
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        states.push_back(dis->itemState);
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(dis->rcItem,
                          (dis->itemState & ODS_SELECTED) ? RGB(255, 255, 255) : RGB(255, 0, 0));
    }
};

// Draws each item as a swatch of its item data, as the colour list does.
class CSwatchCombo : public CComboBox {
public:
    std::vector<DRAWITEMSTRUCT> requests;
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        requests.push_back(*dis);
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(dis->rcItem, static_cast<COLORREF>(dis->itemData));
    }
};

class CSampleDlg : public CDialog {
public:
    CString m_strName = "before";
    int m_nNumber = -1;
    double m_dReal = -1;
    CString m_strChoice;
    bool m_bExchangeReal = false;
    CRedButton m_btnPicture;
    CComboBox m_cbList;
    CSpinButtonCtrl m_spin;
    CSwatchCombo m_cbSwatches;

    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kSwatches, m_cbSwatches);
        DDX_Control(pDX, kPicture, m_btnPicture);
        DDX_Control(pDX, kList, m_cbList);
        DDX_Control(pDX, kSpin, m_spin);
        DDX_Text(pDX, kName, m_strName);
        DDX_CBString(pDX, kList, m_strChoice);
        DDX_Text(pDX, kNumber, m_nNumber);
        DDV_MinMaxInt(pDX, m_nNumber, 0, 6);
        if (m_bExchangeReal) {
            DDX_Text(pDX, kComment, m_dReal);
            DDV_MinMaxDouble(pDX, m_dReal, 0.0, 1e16);
        }
    }
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.Create(IDD_PLATFORM_SAMPLE));
        dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override { dlg.DestroyWindow(); }
    HWND Item(int id) { return dlg.GetDlgItem(id)->GetSafeHwnd(); }
    CString TextOf(int id) {
        CString text;
        dlg.GetDlgItemText(id, text);
        return text;
    }
    CSampleDlg dlg;
};

TEST_F(Controls, ComboBoxSearchWrapsAroundAndKeepsItemData) {
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    CComboBox& cb = dlg.m_cbList;
    EXPECT_EQ(cb.AddString("a.bmp"), 0);
    EXPECT_EQ(cb.AddString("z.bmp"), 1);
    EXPECT_EQ(cb.AddString("A.BMP"), 2);  // not sorted: the order of adding
    EXPECT_EQ(cb.GetCurSel(), CB_ERR);
    EXPECT_EQ(cb.FindString(-1, "a.bmp"), 0);
    EXPECT_EQ(cb.FindString(0, "a.bmp"), 2) << "start 0 begins at the second item";
    EXPECT_EQ(cb.FindString(2, "a.bmp"), 0) << "and wraps around to the first";
    EXPECT_EQ(cb.FindString(-1, "q"), CB_ERR);
    cb.SetItemData(1, 0xABCDEF);
    EXPECT_EQ(cb.GetItemData(1), 0xABCDEFu);
    EXPECT_EQ(cb.SelectString(-1, "Z"), 1);
    EXPECT_EQ(cb.GetCurSel(), 1);
    EXPECT_EQ(cb.SelectString(-1, "nothing"), CB_ERR);
    EXPECT_EQ(cb.GetCurSel(), 1) << "a failed search keeps the selection";
    EXPECT_EQ(cb.DeleteString(0), 2);
    EXPECT_EQ(cb.GetItemData(0), 0xABCDEFu);
    dlg.SetDlgItemText(kNumber, "3");
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_strChoice, "z.bmp");
}

TEST_F(Controls, OwnerDrawnListDrawsItsFaceThroughItsObject) {
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    CSwatchCombo& cb = dlg.m_cbSwatches;
    for (COLORREF cr : {RGB(0, 0, 255), RGB(0, 128, 0)}) {
        int i = cb.AddString("");
        cb.SetItemData(i, cr);
    }
    EXPECT_GT(cb.GetItemHeight(0), 10);
    cb.SetCurSel(1);
    RECT client;
    cb.GetClientRect(client);
    COLORREF face = harness::WindowPixel(cb.GetSafeHwnd(), 8, client.bottom / 2);
    ASSERT_FALSE(cb.requests.empty());
    const DRAWITEMSTRUCT& last = cb.requests.back();
    EXPECT_EQ(last.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(last.itemID, 1u);
    EXPECT_TRUE(last.itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(face, RGB(0, 128, 0));
    cb.SetCurSel(-1);
    harness::WindowPixel(cb.GetSafeHwnd(), 8, client.bottom / 2);
    EXPECT_EQ(cb.requests.back().itemID, static_cast<UINT>(-1)) << "no selection: no item";
}

TEST_F(Controls, UpDownWritesItsPositionIntoItsBuddy) {
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    CWnd* buddy = dlg.GetDlgItem(kNumber);
    ASSERT_EQ(dlg.m_spin.GetBuddy(), buddy);
    RECT rcSpin, rcBuddy;
    dlg.m_spin.GetWindowRect(rcSpin);
    buddy->GetWindowRect(rcBuddy);
    EXPECT_EQ(rcBuddy.right, rcSpin.left) << "the up-down sits at the buddy's right edge";
    RECT client;
    dlg.m_spin.GetClientRect(client);
    const CPoint upper(client.right / 2, 1), lower(client.right / 2, client.bottom - 2);
    HWND spin = dlg.m_spin.GetSafeHwnd();

    buddy->SetWindowText("5");
    harness::Click(spin, upper);
    EXPECT_EQ(TextOf(kNumber), "6") << "steps from the number the buddy shows";
    harness::Click(spin, lower);
    harness::Click(spin, lower);
    EXPECT_EQ(TextOf(kNumber), "4");
    EXPECT_EQ(dlg.m_spin.GetPos32(), 4);
    dlg.m_spin.SetRange32(0, 4);
    harness::Click(spin, upper);
    EXPECT_EQ(TextOf(kNumber), "4") << "stops at the top of the range";
}

TEST_F(Controls, AutomaticRadioButtonsOfOneGroup) {
    CWnd* across = dlg.GetDlgItem(kAcross);
    CWnd* down = dlg.GetDlgItem(kDown);
    harness::Click(Item(kDown), CPoint(5, 5));
    EXPECT_EQ(down->SendMessage(BM_GETCHECK), BST_CHECKED);
    harness::Click(Item(kAcross), CPoint(5, 5));
    EXPECT_EQ(across->SendMessage(BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(down->SendMessage(BM_GETCHECK), BST_UNCHECKED) << "one group: 横 starts it";
}

TEST_F(Controls, OwnerDrawnButtonIsDrawnByItsObject) {
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(harness::WindowPixel(Item(kPicture), 10, 10), RGB(255, 0, 0));
    ASSERT_FALSE(dlg.m_btnPicture.states.empty());
    EXPECT_EQ(dlg.m_btnPicture.states.back() & (ODS_SELECTED | ODS_DISABLED), 0u);
    harness::MouseDown(Item(kPicture), CPoint(10, 10));
    EXPECT_EQ(harness::WindowPixel(Item(kPicture), 10, 10), RGB(255, 255, 255));
    EXPECT_TRUE(dlg.m_btnPicture.states.back() & ODS_SELECTED);
    harness::MouseUp(Item(kPicture), CPoint(10, 10));
    dlg.m_btnPicture.EnableWindow(FALSE);
    EXPECT_EQ(harness::WindowPixel(Item(kPicture), 10, 10), RGB(255, 0, 0));
    EXPECT_TRUE(dlg.m_btnPicture.states.back() & ODS_DISABLED);
}

TEST_F(Controls, StaticShowsAnIcon) {
    // The sample's first control without an id is the label "名前：".
    CWnd* label = dlg.GetDlgItem(IDC_STATIC);
    ASSERT_NE(label, nullptr);
    CStatic icon;
    ASSERT_TRUE(icon.Attach(label->GetSafeHwnd()));
    HICON app = LoadIcon(res::IDR_MAINFRAME);
    EXPECT_EQ(icon.SetIcon(app), nullptr);
    EXPECT_EQ(icon.GetIcon(), app);
    EXPECT_EQ(harness::WindowPixel(icon.GetSafeHwnd(), 10, 9), RGB(0xE0, 0, 0));
    icon.Detach();
}

TEST_F(Controls, MultiLineEditKeepsCrLfLineBreaks) {
    dlg.SetDlgItemText(kComment, "A\r\nB\r\nC");
    EXPECT_EQ(TextOf(kComment), "A\r\nB\r\nC");
    CDialog plain;
    ASSERT_TRUE(plain.Create(IDD_PLATFORM_SAMPLE));
    CString text;
    plain.GetDlgItemText(kName, text);
    EXPECT_EQ(text, "定規") << "an edit box starts with its template text";
    plain.DestroyWindow();
}

TEST_F(Controls, EnterInTheCommentBoxInsertsALineBreak) {
    dlg.SetDlgItemText(kComment, "");
    dlg.GetDlgItem(kComment)->SetFocus();
    harness::TypeKey(Item(kComment), 'A');
    harness::TypeKey(Item(kComment), VK_RETURN);
    harness::TypeKey(Item(kComment), 'B');
    EXPECT_EQ(TextOf(kComment), "a\r\nb");
    EXPECT_TRUE(dlg.IsWindowVisible()) << "Enter did not end the dialog";
}

TEST_F(Controls, PickingAnItemWithTheKeyboardNotifiesTheParent) {
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    std::vector<UINT> codes;
    dlg.MapNotify(kList, CBN_SELCHANGE, [&] { codes.push_back(CBN_SELCHANGE); });
    dlg.MapNotify(kList, CBN_SELENDOK, [&] { codes.push_back(CBN_SELENDOK); });
    dlg.m_cbList.AddString("one");
    dlg.m_cbList.AddString("two");
    dlg.m_cbList.SetCurSel(0);
    EXPECT_TRUE(codes.empty()) << "selecting in code tells nobody";
    dlg.m_cbList.SetFocus();
    harness::TypeKey(dlg.m_cbList.GetSafeHwnd(), VK_DOWN);
    EXPECT_EQ(dlg.m_cbList.GetCurSel(), 1);
    EXPECT_EQ(codes, (std::vector<UINT>{CBN_SELCHANGE, CBN_SELENDOK}));
}

TEST_F(Controls, ValidationFailureShowsTheMessageFocusesAndExchangesNothing) {
    struct Case {
        const char* number;
        const char* real;
        const char* message;
        int focus;
    };
    const Case cases[] = {
        {"9", "1", "0 から 6 までの値を入力してください。", kNumber},
        {"x", "1", "整数を入力してください。", kNumber},
        {"3", "abc", "数値を入力してください。", kComment},
        {"3", "-0.5", "0 から 1e+16 までの値を入力してください。", kComment},
    };
    dlg.m_bExchangeReal = true;
    for (const Case& c : cases) {
        harness::Script script;
        script.ExpectMessageBox(c.message);
        dlg.m_strName = "before";
        dlg.m_nNumber = -1;
        dlg.m_dReal = -1;
        dlg.SetDlgItemText(kName, "after");
        dlg.SetDlgItemText(kNumber, c.number);
        dlg.SetDlgItemText(kComment, c.real);
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.number << " " << c.real;
        EXPECT_TRUE(script.Done());
        CWnd* focus = CWnd::GetFocus();
        EXPECT_EQ(focus ? focus->GetDlgCtrlID() : 0, c.focus) << c.message;
        EXPECT_EQ(dlg.m_strName, "before") << "earlier members keep their values";
        EXPECT_EQ(dlg.m_nNumber, -1);
        EXPECT_EQ(dlg.m_dReal, -1);
    }
    dlg.SetDlgItemText(kNumber, " 6 ");
    dlg.SetDlgItemText(kComment, "1e16");
    harness::Script none;  // fails the test on any message box
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_strName, "after");
    EXPECT_EQ(dlg.m_nNumber, 6);
    EXPECT_EQ(dlg.m_dReal, 1e16);
}

TEST_F(Controls, StatusBarPanesTextsWidthsAndBackground) {
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(&dlg));
    const UINT indicators[] = {res::ID_INDICATOR_IMAGES, res::ID_INDICATOR_CLOCK};
    ASSERT_TRUE(bar.SetIndicators(indicators, 2));
    EXPECT_EQ(harness::StatusText(dlg.GetSafeHwnd(), 0), res::LoadString(res::ID_INDICATOR_IMAGES));
    EXPECT_EQ(harness::StatusText(dlg.GetSafeHwnd(), 1), "現在時間：");
    EXPECT_EQ(bar.CommandToIndex(res::ID_INDICATOR_CLOCK), 1);
    EXPECT_EQ(bar.CommandToIndex(4711), -1);

    UINT id, style;
    int width;
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_GT(width, 30) << "as wide as its string-table text";
    bar.SetPaneInfo(0, res::ID_INDICATOR_IMAGES, SBPS_STRETCH, 0);
    dlg.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    RECT client, pane0, pane1;
    bar.GetClientRect(client);
    bar.GetItemRect(0, pane0);
    bar.GetItemRect(1, pane1);
    EXPECT_EQ(pane1.left - pane0.right, 2);
    EXPECT_EQ(pane1.right - pane1.left, width + 6) << "a fixed pane keeps its width";
    EXPECT_EQ(pane1.right, client.right - 2) << "the stretching pane fills the bar";
    EXPECT_GT(pane0.bottom - pane0.top, 10);

    EXPECT_TRUE(bar.SetPaneText(1, "12:34:56"));
    EXPECT_EQ(harness::StatusText(dlg.GetSafeHwnd(), 1), "12:34:56");
    EXPECT_FALSE(bar.SetPaneText(2, "x"));

    // Two stretching panes share the free width, each beyond its own.
    bar.SetPaneInfo(0, res::ID_INDICATOR_IMAGES, SBPS_STRETCH, 40);
    bar.SetPaneInfo(1, res::ID_INDICATOR_CLOCK, SBPS_STRETCH, 20);
    bar.GetItemRect(0, pane0);
    bar.GetItemRect(1, pane1);
    int free = client.right - (40 + 6 + 2) - (20 + 6 + 2);
    EXPECT_EQ(pane0.right - pane0.left, 46 + free / 2);
    EXPECT_EQ(pane1.right, client.right - 2);

    EXPECT_EQ(bar.SetBkColor(RGB(180, 180, 180)), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(harness::WindowPixel(bar.GetSafeHwnd(), 1, 0), RGB(180, 180, 180));
}

}  // namespace
