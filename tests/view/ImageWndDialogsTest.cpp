// The image window's four dialogs on real windows, driven by key events and
// clicks: what opens them, the keyboard given back to the window, typing
// into their boxes (Backspace and Enter included), validation, Cancel, and
// what applying changes in the window, in every open image and the template.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ColorComboBox.h"
#include "panel/ToolBarLink.h"
#include "platform/Button.h"
#include "platform/ComboBox.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "tests/panel/PanelFixture.h"
#include "view/CommentDlg.h"
#include "view/GridSettingsDlg.h"
#include "view/LoupeWnd.h"
#include "view/MeasureSettingsDlg.h"
#include "view/RulerSettingsDlg.h"

namespace {

using harness::kAlt;
using harness::kCtrl;
using harness::kNone;
using harness::kShift;

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The colour looked for in the drawn frame to tell grid lines from the white picture.
constexpr COLORREF kGridGrey = RGB(100, 100, 100);
// Expected from the grid's spacing box and from the ruler's boxes alike.
const char kNotANumber[] = "数値を入力してください。";

class ImageWndDialogsTest : public paneltest::PanelTest {
protected:
    // A 1000 × 500 white picture in a 400 × 300 view: zoom 0.4, the image
    // centre at client (200, 150), the image from y = 50 to 250.
    CImageWnd* OpenPlan(const std::string& name = "plan.tif") {
        // The zoom is the smaller of 400/1000 and 300/500, so 0.4. The picture is then 200 high,
        // and (300 - 200) / 2 leaves 50 above and below it.
        CImageWnd* wnd = Open(Picture(name, 1000, 500));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // function returns the window.
        EXPECT_NE(wnd, nullptr);
        // Only the first window is remembered. Opening a second one leaves m_wnd, m_hwnd and
        // Record() on the first, and a test that destroys the windows must clear m_wnd before it
        // opens more.
        if (wnd && !m_wnd) {
            m_wnd = wnd;
            m_hwnd = wnd->GetSafeHwnd();
        }
        return wnd;
    }
    // The window has the desktop's keyboard, as after a click on it.
    void GiveKeyboard(CImageWnd* wnd) {
        wnd->ActivateImageWindow();
        // A failure here ends only this helper; the calling test goes on.
        ASSERT_EQ(harness::KeyboardFocusWindow(), wnd->GetSafeHwnd());
    }

    // A missing dialog or control is reported as a failure and returned as null. The helpers below
    // check for that, but a test that dereferences the result directly does not.
    static CWnd* Item(CDialog* dialog, int id) {
        CWnd* item = dialog ? dialog->GetDlgItem(id) : nullptr;
        EXPECT_NE(item, nullptr) << "no control " << id;
        return item;
    }
    static CString Text(CDialog* dialog, int id) {
        CString text;
        if (CWnd* item = Item(dialog, id))
            item->GetWindowText(text);
        return text;
    }
    // Keys typed into a control that has the focus, as the keyboard types them.
    static void Type(CDialog* dialog, int id, const std::vector<UINT>& keys) {
        // The focus is set once, before the first key. With an empty key list the call does
        // nothing but move the focus.
        CWnd* item = Item(dialog, id);
        if (!item)
            return;
        item->SetFocus();
        for (UINT vk : keys)
            harness::TypeKey(*item, vk);
    }
    // The parentheses matter: in braces the two values would become a list of two elements instead
    // of count Backspaces.
    static std::vector<UINT> Erase(int count) { return std::vector<UINT>(count, VK_BACK); }
    // The virtual-key codes of the digits equal their character codes, so '7' can be sent as it
    // is. This holds for no punctuation: the code of '.' is the Delete key and that of '-' is
    // Insert. Such text has to be set with SetDlgItemText.
    static std::vector<UINT> Digits(const std::string& digits) {
        std::vector<UINT> keys;
        for (char c : digits)
            keys.push_back(static_cast<UINT>(c));
        return keys;
    }
    // Clears a single-line box with Backspace and types the digits.
    static void Retype(CDialog* dialog, int id, const std::string& digits) {
        // One Backspace for each character now in the box: "100.000000" takes ten, and then the
        // digits follow. This empties the box when the caret stands at the end of the text or the
        // whole text is selected.
        std::vector<UINT> keys = Erase(Text(dialog, id).GetLength());
        for (UINT vk : Digits(digits))
            keys.push_back(vk);
        Type(dialog, id, keys);
    }
    static void Press(CDialog* dialog, int id) {
        if (CWnd* item = Item(dialog, id))
            harness::Click(*item, CPoint(3, 3));
    }
    // Reads the text of the selected item from the list. Without a selection GetCurSel is negative
    // and the result is an empty string.
    static CString Selected(CDialog* dialog, int id) {
        auto* list = static_cast<CComboBox*>(Item(dialog, id));
        CString text;
        if (list && list->GetCurSel() >= 0)
            list->GetLBText(list->GetCurSel(), text);
        return text;
    }
    // Keeps the order of the list, so a comparison also checks how the items are sorted.
    static std::vector<std::string> Items(CDialog* dialog, int id) {
        std::vector<std::string> texts;
        auto* list = static_cast<CComboBox*>(Item(dialog, id));
        for (int i = 0; list && i < list->GetCount(); ++i) {
            CString text;
            list->GetLBText(i, text);
            texts.push_back(text.str());
        }
        return texts;
    }
    static CString Caption(CWnd* wnd) {
        CString caption;
        wnd->GetWindowText(caption);
        return caption;
    }
    // A dialog that was never created, and so is null, counts as not shown.
    static bool Shown(CWnd* wnd) { return wnd && wnd->IsWindowVisible(); }
    // A radio button with its text on the left is clicked on its circle.
    static void ClickRadio(CButton* button) {
        // The circle sits at the right end: in a button 80 wide and 20 high the click goes to (74,
        // 10).
        CRect rc;
        button->GetClientRect(rc);
        harness::Click(*button, CPoint(rc.Width() - 6, rc.Height() / 2));
    }

    // Belongs to the first window opened, so it may be used only after OpenPlan and while that
    // window exists.
    CImageRecord& Record() { return *m_wnd->GetRecord(); }
    COLORREF Frame(int x, int y) { return viewtest::Frame(*m_wnd, x, y); }

    CImageWnd* m_wnd = nullptr;
    HWND m_hwnd = nullptr;
};

// ---- what opens the dialogs, and the keyboard given back ------------------------------

struct Opener {
    const char* what;
    // Gets both the image window and the panel, so that keys, clicks and panel commands fit in one
    // table.
    std::function<void(CImageWnd*, CControlPanelDlg*)> open;
    // Yields null as long as the window has not created the dialog, which is how the test sees
    // that the other window opened none.
    std::function<CDialog*(CImageWnd*)> dialog;
};

// The getters return their own dialog classes; these four turn them into CDialog* so that one
// table column can hold them.
CDialog* CommentOf(CImageWnd* w) { return w->GetCommentDlg(); }
CDialog* GridOf(CImageWnd* w) { return w->GetGridDlg(); }
CDialog* RulerOf(CImageWnd* w) { return w->GetRulerDlg(); }
CDialog* MeasureOf(CImageWnd* w) { return w->GetMeasureDlg(); }

// The key goes to whichever window has the keyboard, so GiveKeyboard must come first. vk is
// captured by value because the lambda is called after this function has returned.
auto KeyOpener(UINT vk) {
    return [vk](CImageWnd*, CControlPanelDlg*) { harness::TypeKeyAtKeyboardFocus(vk, kCtrl); };
}
// The command is sent to the panel and names no image; the dialog must open on the current image's
// window. A high word of 0 suits both a menu command and BN_CLICKED.
auto CommandOpener(UINT id) {
    return [id](CImageWnd*, CControlPanelDlg* panel) {
        panel->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    };
}

TEST_F(ImageWndDialogsTest, EveryKeyClickAndCommandOpensItsDialogAndTheNextF2TogglesTheGrid) {
    const Opener openers[] = {
        {"Ctrl+F2", KeyOpener(VK_F2), GridOf},
        {"Ctrl+F3", KeyOpener(VK_F3), RulerOf},
        {"Ctrl+F6", KeyOpener(VK_F6), CommentOf},
        {"Ctrl+F8", KeyOpener(VK_F8), MeasureOf},
        {"double click",
         [](CImageWnd* w, CControlPanelDlg*) {
             harness::DoubleClick(*w, CPoint(200, 150));
         },
         CommentOf},
        {"コメントを書く", CommandOpener(res::ID_WRITE_COMMENT), CommentOf},
        {"コメント書く button", CommandOpener(res::IDC_COMMENT), CommentOf},
        {"the tool-bar's write-comment command", CommandOpener(toolbar::kWriteComment), CommentOf},
        {"オプション button", CommandOpener(res::IDC_OPTIONS), MeasureOf},
        {"計測設定", CommandOpener(res::ID_MEASURE_SETTINGS), MeasureOf},
        {"グリッド設定", CommandOpener(res::ID_GRID_SETTINGS), GridOf},
        {"定規設定", CommandOpener(res::ID_RULER_SETTINGS), RulerOf},
    };
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.what);
        // The other image is opened first, so "current.tif" is the newest and becomes the current
        // image.
        CImageWnd* other = OpenPlan("other.tif");
        CImageWnd* wnd = OpenPlan("current.tif");
        ASSERT_TRUE(other && wnd);
        GiveKeyboard(wnd);
        // The panel's commands depend on this, so the row stops here if the wrong image is
        // current.
        ASSERT_EQ(m_panel->GetCurrentImage(), wnd->GetImagePath());
        o.open(wnd, m_panel);
        CDialog* dialog = o.dialog(wnd);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsWindowVisible());
        EXPECT_EQ(o.dialog(other), nullptr) << "only the current image's window opens one";
        EXPECT_EQ(harness::KeyboardFocusWindow(), wnd->GetSafeHwnd())
            << "the keyboard is back in the window";
        // Only the change matters, so the state before the key is noted instead of assuming a
        // hidden grid.
        const bool grid = wnd->IsGridShown();
        harness::TypeKeyAtKeyboardFocus(VK_F2);
        EXPECT_NE(wnd->IsGridShown(), grid);
        EXPECT_TRUE(dialog->IsWindowVisible()) << "the dialog stays open meanwhile";
        // Each row starts with an empty table. The next row opens the same two paths again, and a
        // path that is still open would be refused.
        Table().DestroyAll();
        // The pointer refers to a destroyed window. Cleared, it lets the next OpenPlan store the
        // new window and its handle.
        m_wnd = nullptr;
    }
}

TEST_F(ImageWndDialogsTest, BothSpellingsOfTheGridMovingAndRulerAddingKeys) {
    OpenPlan();
    m_wnd->ToggleGrid();
    harness::MouseMove(m_hwnd, CPoint(200, 10));  // off the image: no loupe
    // Each key is pressed twice, on and then off, so the second spelling starts from the same
    // state as the first.
    for (unsigned alternate : {kAlt, kShift}) {
        SCOPED_TRACE(alternate == kAlt ? "Ctrl+Alt" : "Ctrl+Shift");
        harness::TypeKey(m_hwnd, VK_F2, kCtrl | alternate);
        EXPECT_TRUE(m_wnd->IsGridMoving());
        harness::TypeKey(m_hwnd, VK_F2, kCtrl | alternate);
        EXPECT_FALSE(m_wnd->IsGridMoving());
        harness::TypeKey(m_hwnd, VK_F3, kCtrl | alternate);
        EXPECT_TRUE(m_wnd->IsAddingRuler());
        harness::TypeKey(m_hwnd, VK_F3, kCtrl | alternate);
        EXPECT_FALSE(m_wnd->IsAddingRuler());
    }
    // Ctrl with F2 or F3 alone opens a settings dialog; with Alt or Shift added, the same keys
    // must not create one.
    EXPECT_EQ(m_wnd->GetGridDlg(), nullptr);
    EXPECT_EQ(m_wnd->GetRulerDlg(), nullptr);
}

// ---- the comment -------------------------------------------------------------------------

TEST(CommentLineBreaks, LoneLineFeedsOrCarriageReturnsBecomePairsAndMixedTextStays) {
    // Each lone break becomes a pair of its own, so the five characters of the third case grow to
    // eight. Text that already holds a pair comes back unchanged, including the lone breaks beside
    // it.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"one\ntwo", "one\r\ntwo"},         {"one\rtwo", "one\r\ntwo"},
        {"a\n\nb\n", "a\r\n\r\nb\r\n"},     {"one\r\ntwo\nthree", "one\r\ntwo\nthree"},
        {"one\r\ntwo\rthree", "one\r\ntwo\rthree"}, {"一行だけ", "一行だけ"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCommentDlg::NormaliseLineBreaks(c.text), c.shown) << c.text;
}

TEST_F(ImageWndDialogsTest, CommentTypedWithBackspaceAndEnterIsStoredByOk) {
    OpenPlan();
    Record().SetComment("one\ntwo");
    // The point (10, 10) lies above the picture, which starts at y = 50, so a double click beside
    // the image opens the comment too.
    harness::DoubleClick(m_hwnd, CPoint(10, 10));
    // This point is the witness for the Backspace below: the count stays at 1 only if the key
    // reaches the comment box and not the image window's own handling.
    ASSERT_TRUE(Record().GetMeasurementSet().AddPoint(C2DVector(300, 300)));
    CCommentDlg* dialog = m_wnd->GetCommentDlg();
    ASSERT_TRUE(Shown(dialog));
    EXPECT_EQ(Caption(dialog), "コメント---plan.tif");
    EXPECT_EQ(Text(dialog, res::IDC_COMMENT_TEXT), "one\r\ntwo") << "line feeds shown as lines";

    // Gives the box the focus without typing, so that Ctrl+End can then put the caret behind the
    // last character.
    Type(dialog, res::IDC_COMMENT_TEXT, {});
    harness::TypeKey(*Item(dialog, res::IDC_COMMENT_TEXT), VK_END, kCtrl);
    // From the end, Backspace turns "two" into "tw", Enter adds a line break, and the X key
    // without Shift types a small x.
    Type(dialog, res::IDC_COMMENT_TEXT, {VK_BACK, VK_RETURN, 'X'});
    EXPECT_EQ(Text(dialog, res::IDC_COMMENT_TEXT), "one\r\ntw\r\nx");
    EXPECT_TRUE(Shown(dialog)) << "Enter breaks the line and does not close";
    EXPECT_EQ(Record().GetMeasurementSet().GetPointCount(), 1)
        << "the window's Backspace did not run";
    // Typing changes only the box; the record keeps its old text until OK.
    EXPECT_EQ(Record().GetComment(), "one\ntwo");

    Press(dialog, IDOK);
    EXPECT_FALSE(Shown(dialog));
    // The text is stored as the box holds it, so the first break, a single line feed before, is
    // now a pair as well.
    EXPECT_EQ(Record().GetComment(), "one\r\ntw\r\nx");
    EXPECT_TRUE(Record().IsDataModified());
}

TEST_F(ImageWndDialogsTest, CommentCancelKeepsTheStoredTextAndOkUnchangedStillMarksTheRecord) {
    OpenPlan();
    Record().SetComment("stored");
    m_wnd->ShowComment();
    CCommentDlg* dialog = m_wnd->GetCommentDlg();
    // The typed letter makes the box differ from the record, so Cancel has something to discard.
    Type(dialog, res::IDC_COMMENT_TEXT, {'Z', VK_ESCAPE});
    EXPECT_FALSE(Shown(dialog)) << "Esc cancels from the comment box";
    EXPECT_EQ(Record().GetComment(), "stored");
    EXPECT_FALSE(Record().IsDataModified());

    m_wnd->ShowComment();
    // The same object is shown again, so it must be refilled from the record each time; otherwise
    // the discarded letter would still be there.
    EXPECT_EQ(m_wnd->GetCommentDlg(), dialog) << "the dialog is kept";
    EXPECT_EQ(Text(dialog, res::IDC_COMMENT_TEXT), "stored");
    Press(dialog, IDOK);
    EXPECT_TRUE(Record().IsDataModified()) << "OK marks the record even for the same text";
}

// ---- the grid settings ---------------------------------------------------------------------

TEST_F(ImageWndDialogsTest, GridSpacingTypedAndEnteredAppliesAndDrawsWhenTheGridIsShown) {
    OpenPlan();
    m_wnd->ShowGridSettings();
    CGridSettingsDlg* dialog = m_wnd->GetGridDlg();
    ASSERT_TRUE(Shown(dialog));
    EXPECT_EQ(Caption(dialog), "グリッド設定---plan.tif");
    EXPECT_EQ(Items(dialog, res::IDC_GRID_STYLE), (std::vector<std::string>{"実線", "点線", "破線"}))
        << "the style list is sorted";
    EXPECT_EQ(Selected(dialog, res::IDC_GRID_STYLE), "実線");
    EXPECT_EQ(Selected(dialog, res::IDC_GRID_UNIT), "pixel");
    EXPECT_EQ(Text(dialog, res::IDC_GRID_SPACING), "100.000000");

    // Hidden grid: stored without drawing; F2 draws it with 25 pixels (10 client pixels).
    Retype(dialog, res::IDC_GRID_SPACING, "25");
    harness::TypeKey(*Item(dialog, res::IDC_GRID_SPACING), VK_RETURN);
    EXPECT_FALSE(Shown(dialog)) << "Enter in the spacing box applies and closes";
    // Unit and style start at -1, which neither setting can be here, so values that the call
    // leaves unwritten would show.
    double spacing = 0.0;
    int unit = -1;
    int style = -1;
    m_wnd->GetGridSettings(spacing, unit, style);
    EXPECT_EQ(spacing, 25.0);
    EXPECT_EQ(unit, UNIT_PIXEL);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(viewtest::CountPixels(*m_wnd, kGridGrey), 0);
    harness::TypeKey(m_hwnd, VK_F2);
    // At zoom 0.4 a spacing of 25 is 10 client pixels, which puts a vertical line at 200 + 10. The
    // row 137 lies between the horizontal lines at 130 and 140, so only a vertical line can colour
    // this pixel.
    EXPECT_EQ(Frame(210, 137), kGridGrey);

    // Shown grid: Apply redraws at once (20 client pixels apart) and keeps the dialog.
    m_wnd->ShowGridSettings();
    Retype(dialog, res::IDC_GRID_SPACING, "50");
    Press(dialog, res::IDC_APPLY);
    EXPECT_TRUE(Shown(dialog));
    // With a spacing of 50 the lines are 20 apart: 210 now falls halfway between two of them and
    // turns white, while 220 carries one.
    EXPECT_EQ(Frame(210, 137), kWhite);
    EXPECT_EQ(Frame(220, 137), kGridGrey);
}

TEST_F(ImageWndDialogsTest, GridSpacingOutsideItsRangeIsRefusedWithTheFocusOnTheBox) {
    OpenPlan();
    m_wnd->ShowGridSettings();
    CGridSettingsDlg* dialog = m_wnd->GetGridDlg();
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"abc", kNotANumber},
                 {"-1", "0 から 1e+16 までの値を入力してください。"},
                 {"20000000000000000", "0 から 1e+16 までの値を入力してください。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set directly, because letters and the minus sign cannot go through the digit typing. The
        // last value, 2e16, is twice the upper limit.
        dialog->SetDlgItemText(res::IDC_GRID_SPACING, c.typed);
        harness::Script script;
        script.ExpectMessageBox(c.message);
        Press(dialog, IDOK);
        EXPECT_TRUE(Shown(dialog));
        EXPECT_EQ(CWnd::GetFocus(), Item(dialog, res::IDC_GRID_SPACING));
        double spacing = 0.0;
        int unit = 0;
        int style = 0;
        m_wnd->GetGridSettings(spacing, unit, style);
        // The window still has its initial spacing, so a refused value reaches neither the drawing
        // nor the stored settings.
        EXPECT_EQ(spacing, 100.0);
    }
}

TEST_F(ImageWndDialogsTest, GridCancelThenReopeningShowsTheWindowsSettingsAndOtherWindowsKeepTheirs) {
    CImageWnd* first = OpenPlan();
    CImageWnd* second = OpenPlan("second.tif");
    first->ApplyGridSettings(5.0, UNIT_MM, 2);
    CGridSettingsDlg* dialog = first->GetGridDlg();
    EXPECT_EQ(Selected(dialog, res::IDC_GRID_STYLE), "点線");
    EXPECT_EQ(Selected(dialog, res::IDC_GRID_UNIT), "mm");
    // This index is a position in the sorted list, not a style number: style 2, applied above, is
    // 点線, which stands second.
    static_cast<CComboBox*>(Item(dialog, res::IDC_GRID_STYLE))->SetCurSel(2);  // 破線
    Retype(dialog, res::IDC_GRID_SPACING, "7");
    Press(dialog, IDCANCEL);
    EXPECT_FALSE(Shown(dialog));

    first->ShowGridSettings();
    // On reopening, the boxes are filled from the window's settings, so the selection and the 7
    // left behind by Cancel are gone.
    EXPECT_EQ(Selected(dialog, res::IDC_GRID_STYLE), "点線");
    EXPECT_EQ(Text(dialog, res::IDC_GRID_SPACING), "5.000000");
    double spacing = 0.0;
    int unit = 0;
    int style = 0;
    // Grid settings belong to one window: the second still has the initial 100 pixels and style 0.
    second->GetGridSettings(spacing, unit, style);
    EXPECT_EQ(spacing, 100.0);
    EXPECT_EQ(unit, UNIT_PIXEL);
    EXPECT_EQ(style, 0);
}

// ---- the measurement settings ----------------------------------------------------------------

TEST_F(ImageWndDialogsTest, MeasureSettingsShowTheTemplateWithTheUnitsInUnitOrder) {
    OpenPlan();
    CImageRecord& settings = m_panel->GetSettingsTemplate();
    // Only the panel's template is changed, not the window's record, so the values shown below
    // must come from the template.
    settings.SetUnit(UNIT_M);
    settings.SetDecimals(3);
    settings.SetScale(50);
    settings.SetLineColors(RGB(0, 128, 0), RGB(255, 0, 255));
    m_wnd->ShowMeasureSettings();
    CMeasureSettingsDlg* dialog = m_wnd->GetMeasureDlg();
    ASSERT_TRUE(Shown(dialog));
    EXPECT_EQ(Caption(dialog), "計測の設定");
    // The list is not sorted by name. Its positions match the unit numbers, which is why other
    // tests can select an entry with SetCurSel(UNIT_INCH).
    EXPECT_EQ(Items(dialog, res::IDC_UNIT),
              (std::vector<std::string>{"cm", "m", "mm", "pixel", "inch", "feet"}));
    EXPECT_EQ(Selected(dialog, res::IDC_UNIT), "m") << "\"m\" finds \"m\", not \"mm\"";
    EXPECT_EQ(Text(dialog, res::IDC_DECIMALS), "3");
    EXPECT_EQ(Text(dialog, res::IDC_SCALE), "50");
    auto* line = static_cast<CColorComboBox*>(Item(dialog, res::IDC_LINE_COLOR));
    auto* selected = static_cast<CColorComboBox*>(Item(dialog, res::IDC_SELECTED_COLOR));
    EXPECT_EQ(line->GetSelectedColor(), RGB(0, 128, 0));
    EXPECT_EQ(selected->GetSelectedColor(), RGB(255, 0, 255));
}

TEST_F(ImageWndDialogsTest, MeasureSettingsRefuseScalesAndDecimalsOutsideTheirRanges) {
    OpenPlan();
    m_wnd->ShowMeasureSettings();
    CMeasureSettingsDlg* dialog = m_wnd->GetMeasureDlg();
    // The rows run in order on one dialog and take in both sides of the upper scale limit:
    // 100000000 passes and 100000001 is refused. The accepted first row stays in force for the
    // rows after it.
    const struct {
        int box;
        const char* value;
        const char* message;  // null: accepted
    } cases[] = {
        {res::IDC_SCALE, "100000000", nullptr},
        {res::IDC_SCALE, "0", "1 から 100000000 までの値を入力してください。"},
        {res::IDC_SCALE, "100000001", "1 から 100000000 までの値を入力してください。"},
        {res::IDC_SCALE, "2.5", "整数を入力してください。"},
        {res::IDC_DECIMALS, "7", "0 から 6 までの値を入力してください。"},
        {res::IDC_DECIMALS, "6", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_wnd->ShowMeasureSettings();  // the template's values again
        // Read anew for each row, because an accepted row changes the record. A refused row must
        // leave exactly these values.
        const int scale = Record().GetScale();
        const int decimals = Record().GetDecimals();
        harness::Script script;
        // The decimals box is read-only (the up-down writes it), and the
        // keyboard of the tests types no point.
        const bool typed = c.box == res::IDC_SCALE &&
                           std::string(c.value).find_first_not_of("0123456789") == std::string::npos;
        if (typed)
            Retype(dialog, res::IDC_SCALE, c.value);
        else
            dialog->SetDlgItemText(c.box, c.value);
        // An accepted row registers no message, so the script stays empty for it.
        if (c.message)
            script.ExpectMessageBox(c.message);
        // Apply is used because it leaves the dialog open after an accepted value as well, ready
        // for the next row.
        Press(dialog, res::IDC_APPLY);
        EXPECT_TRUE(Shown(dialog));
        if (c.message) {
            EXPECT_EQ(CWnd::GetFocus(), Item(dialog, c.box));
            // Both values are compared whichever box was wrong: one bad entry must stop the whole
            // dialog from being applied.
            EXPECT_EQ(Record().GetScale(), scale);
            EXPECT_EQ(Record().GetDecimals(), decimals);
        } else if (c.box == res::IDC_SCALE) {
            EXPECT_EQ(Record().GetScale(), 100000000);
        } else {
            EXPECT_EQ(Record().GetDecimals(), 6);
        }
    }
}

TEST_F(ImageWndDialogsTest, MeasureSettingsReachEveryOpenImageAndTheTemplate) {
    CImageWnd* first = OpenPlan();
    CImageWnd* second = OpenPlan("second.tif");
    first->ShowMeasureSettings();
    CMeasureSettingsDlg* dialog = first->GetMeasureDlg();
    static_cast<CComboBox*>(Item(dialog, res::IDC_UNIT))->SetCurSel(UNIT_INCH);
    CWnd* spin = Item(dialog, res::IDC_DECIMALS_SPIN);
    harness::Click(*spin, CPoint(2, 1));  // the upper half: 2 -> 3
    EXPECT_EQ(Text(dialog, res::IDC_DECIMALS), "3");
    Retype(dialog, res::IDC_SCALE, "250");
    static_cast<CColorComboBox*>(Item(dialog, res::IDC_LINE_COLOR))->SelectColor(RGB(0, 128, 0));
    // Enter on Cancel is OK too.
    Item(dialog, IDCANCEL)->SetFocus();
    // The focus is on Cancel, yet Enter must apply the settings and close the dialog; the values
    // checked below prove that it did.
    harness::TypeKey(*Item(dialog, IDCANCEL), VK_RETURN);
    EXPECT_FALSE(Shown(dialog));

    // The const pointer and the casts give the entries of the braced list one type, without which
    // the loop could not deduce it.
    const CImageRecord* firstRecord = first->GetRecord();
    for (const CImageRecord* record : {firstRecord, static_cast<const CImageRecord*>(second->GetRecord()),
                                       static_cast<const CImageRecord*>(&m_panel->GetSettingsTemplate())}) {
        SCOPED_TRACE(record->GetTitle().str());
        EXPECT_EQ(record->GetUnit(), UNIT_INCH);
        EXPECT_EQ(record->GetDecimals(), 3);
        EXPECT_EQ(record->GetScale(), 250);
        EXPECT_EQ(record->GetLineColor(), RGB(0, 128, 0));
        // The colour for selected lines was not touched in the dialog, so it must come through the
        // apply unchanged.
        EXPECT_EQ(record->GetSelectedLineColor(), RGB(0, 0, 255));
    }
    // The dialog belonged to the first window, but the status text of the second must be up to
    // date as well.
    for (CImageWnd* wnd : {first, second})
        EXPECT_EQ(harness::StatusText(*wnd, 3), "単位：inch（254 dpi）") << "rendered again";
    // An image opened afterwards takes its settings from the template, so it starts with the new
    // unit and scale.
    CImageWnd* later = Open(Picture("later.tif", 100, 100));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetRecord()->GetUnit(), UNIT_INCH);
    EXPECT_EQ(later->GetRecord()->GetScale(), 250);
}

TEST_F(ImageWndDialogsTest, MeasureDecimalsStepFromZeroToSixAndCancelForgetsWhatWasTyped) {
    OpenPlan();
    m_wnd->ShowMeasureSettings();
    CMeasureSettingsDlg* dialog = m_wnd->GetMeasureDlg();
    CWnd* spin = Item(dialog, res::IDC_DECIMALS_SPIN);
    CRect rc;
    spin->GetClientRect(rc);
    // From 2, four clicks reach 6; the other four must have no effect and not wrap round to 0.
    for (int i = 0; i < 8; ++i)
        harness::Click(*spin, CPoint(2, 1));
    EXPECT_EQ(Text(dialog, res::IDC_DECIMALS), "6");
    // Six clicks in the lower half go from 6 down to 0, and the last two must stay there.
    for (int i = 0; i < 8; ++i)
        harness::Click(*spin, CPoint(2, rc.Height() - 2));
    EXPECT_EQ(Text(dialog, res::IDC_DECIMALS), "0");
    Retype(dialog, res::IDC_SCALE, "9");
    harness::TypeKey(*Item(dialog, res::IDC_SCALE), VK_ESCAPE);
    EXPECT_FALSE(Shown(dialog));
    EXPECT_EQ(Record().GetScale(), 1);

    // The dialog is filled from the template again, so neither the typed 9 nor the decimals left
    // at 0 are seen.
    m_wnd->ShowMeasureSettings();
    EXPECT_EQ(Text(dialog, res::IDC_SCALE), "1");
    EXPECT_EQ(Text(dialog, res::IDC_DECIMALS), "2");
}

// ---- the ruler settings ---------------------------------------------------------------------

TEST_F(ImageWndDialogsTest, FirstRulerSettingsResetTheNextRulerAndLaterOnesShowWhatWasApplied) {
    OpenPlan();
    // The entry holds length 50, tick 5, millimetres and vertical, each different from the values
    // the dialog starts with. The last flag marks it as the selected ruler.
    RulerEntry picked{50.0, 5.0, UNIT_MM, true, 0.0, 0.0, true};
    Record().SetRulers({picked});
    // Picking up takes the ruler out of the record and copies its measures into the settings for
    // the next ruler. The assertion on 50 confirms this, so the later reset has something to
    // overwrite.
    m_wnd->PickUpSelectedRuler();
    double length = 0.0;
    double tick = 0.0;
    int unit = 0;
    bool vertical = false;
    m_wnd->GetRulerSettings(length, tick, unit, vertical);
    ASSERT_EQ(length, 50.0);

    m_wnd->ShowRulerSettings();
    CRulerSettingsDlg* dialog = m_wnd->GetRulerDlg();
    ASSERT_TRUE(Shown(dialog));
    EXPECT_EQ(Caption(dialog), "定規設定---plan.tif");
    EXPECT_EQ(Text(dialog, res::IDC_RULER_LENGTH), "100.000000");
    EXPECT_EQ(Text(dialog, res::IDC_RULER_TICK), "10.000000");
    EXPECT_EQ(Selected(dialog, res::IDC_UNIT), "pixel");
    auto* across = static_cast<CButton*>(Item(dialog, res::IDC_HORIZONTAL));
    auto* down = static_cast<CButton*>(Item(dialog, res::IDC_VERTICAL));
    EXPECT_EQ(across->GetCheck(), BST_CHECKED);
    EXPECT_EQ(down->GetCheck(), BST_UNCHECKED);
    // The first showing resets the window's own settings too, not just the boxes: they are back to
    // 100, 10, pixel and horizontal before anything is applied.
    m_wnd->GetRulerSettings(length, tick, unit, vertical);
    EXPECT_EQ(length, 100.0);
    EXPECT_EQ(tick, 10.0);
    EXPECT_EQ(unit, UNIT_PIXEL);
    EXPECT_FALSE(vertical);

    Retype(dialog, res::IDC_RULER_LENGTH, "250");
    ClickRadio(down);
    // The list position is used as the unit number here as well.
    static_cast<CComboBox*>(Item(dialog, res::IDC_UNIT))->SetCurSel(UNIT_CM);
    harness::TypeKey(*Item(dialog, res::IDC_RULER_LENGTH), VK_RETURN);
    EXPECT_FALSE(Shown(dialog)) << "Enter in the length box applies and closes";
    m_wnd->GetRulerSettings(length, tick, unit, vertical);
    EXPECT_EQ(length, 250.0);
    EXPECT_EQ(unit, UNIT_CM);
    EXPECT_TRUE(vertical);
    EXPECT_TRUE(Record().GetRulers().empty()) << "the picked ruler was not placed again";

    // From the second showing on there is no reset; the applied values appear.
    m_wnd->ShowRulerSettings();
    EXPECT_EQ(Text(dialog, res::IDC_RULER_LENGTH), "250.000000");
    EXPECT_EQ(Selected(dialog, res::IDC_UNIT), "cm");
    EXPECT_EQ(down->GetCheck(), BST_CHECKED);

    // Both a box and the direction are changed, so that Cancel is tested on each kind of control.
    Retype(dialog, res::IDC_RULER_LENGTH, "999");
    ClickRadio(across);
    Press(dialog, IDCANCEL);
    EXPECT_FALSE(Shown(dialog));
    m_wnd->ShowRulerSettings();
    EXPECT_EQ(Text(dialog, res::IDC_RULER_LENGTH), "250.000000") << "Cancel applied nothing";
    EXPECT_EQ(down->GetCheck(), BST_CHECKED);
    EXPECT_EQ(across->GetCheck(), BST_UNCHECKED);
}

TEST_F(ImageWndDialogsTest, RulerDirectionsAreExclusiveAndAppliedRulersStayAsTheyAre) {
    OpenPlan();
    const RulerEntry placed{30.0, 3.0, UNIT_MM, false, 10.0, 10.0, false};
    Record().SetRulers({placed});
    m_wnd->ShowRulerSettings();
    CRulerSettingsDlg* dialog = m_wnd->GetRulerDlg();
    auto* across = static_cast<CButton*>(Item(dialog, res::IDC_HORIZONTAL));
    auto* down = static_cast<CButton*>(Item(dialog, res::IDC_VERTICAL));
    // The sequence goes both ways and ends with a second click on the same button, which must stay
    // checked. It leaves the vertical direction selected, as the check after Apply expects.
    for (CButton* clicked : {down, across, down, down}) {
        ClickRadio(clicked);
        CButton* other = clicked == down ? across : down;
        EXPECT_EQ(clicked->GetCheck(), BST_CHECKED);
        EXPECT_EQ(other->GetCheck(), BST_UNCHECKED);
    }
    Retype(dialog, res::IDC_RULER_TICK, "0");
    // Set directly because the minus sign cannot be typed through Retype. Unlike the grid's
    // spacing, the ruler's boxes have no range check.
    dialog->SetDlgItemText(res::IDC_RULER_LENGTH, "-100");
    Press(dialog, res::IDC_APPLY);
    EXPECT_TRUE(Shown(dialog)) << "Apply keeps the dialog open";
    double length = 0.0;
    // Starts at 1 so that the expected 0 can only come from the call.
    double tick = 1.0;
    int unit = 0;
    bool vertical = false;
    m_wnd->GetRulerSettings(length, tick, unit, vertical);
    EXPECT_EQ(length, -100.0) << "any number is taken";
    EXPECT_EQ(tick, 0.0);
    EXPECT_TRUE(vertical);
    // The settings are meant for the next ruler, so the one already in the record keeps its length
    // and direction.
    ASSERT_EQ(Record().GetRulers().size(), 1u);
    EXPECT_EQ(Record().GetRulers()[0].m_dLength, 30.0);
    EXPECT_FALSE(Record().GetRulers()[0].m_bVertical);

    // The bad text is in the tick box while Enter is pressed in the length box. All boxes are
    // checked before applying, and the focus must move to the faulty one.
    dialog->SetDlgItemText(res::IDC_RULER_TICK, "ten");
    harness::Script script;
    script.ExpectMessageBox(kNotANumber);
    harness::TypeKey(*Item(dialog, res::IDC_RULER_LENGTH), VK_RETURN);
    EXPECT_TRUE(Shown(dialog));
    EXPECT_EQ(CWnd::GetFocus(), Item(dialog, res::IDC_RULER_TICK));
}

TEST_F(ImageWndDialogsTest, F1DoesNothingInAnyDialog) {
    OpenPlan();
    // All four dialogs of one window are open at the same time; showing one does not close
    // another.
    m_wnd->ShowComment();
    m_wnd->ShowGridSettings();
    m_wnd->ShowRulerSettings();
    m_wnd->ShowMeasureSettings();
    harness::Script script;  // any message box or menu fails the test
    for (CDialog* dialog : std::vector<CDialog*>{m_wnd->GetCommentDlg(), m_wnd->GetGridDlg(),
                                                 m_wnd->GetRulerDlg(), m_wnd->GetMeasureDlg()}) {
        CWnd* first = Item(dialog, IDOK);
        first->SetFocus();
        harness::TypeKey(*first, VK_F1);
        EXPECT_TRUE(Shown(dialog));
        // The help message is also sent directly. TRUE reports it as handled, so no default help
        // follows.
        EXPECT_EQ(dialog->SendMessage(WM_HELP, 0, 0), TRUE);
    }
}

TEST_F(ImageWndDialogsTest, ClosingTheWindowTakesItsDialogsAlong) {
    OpenPlan();
    m_wnd->ShowComment();
    m_wnd->ShowGridSettings();
    m_wnd->ShowRulerSettings();
    m_wnd->ShowMeasureSettings();
    // The handles are copied while the dialogs exist; after the close their objects are gone and
    // only IsWindow on the old handles can be asked.
    const std::vector<HWND> dialogs = {*m_wnd->GetCommentDlg(), *m_wnd->GetGridDlg(),
                                       *m_wnd->GetRulerDlg(), *m_wnd->GetMeasureDlg()};
    // Nothing was applied in the dialogs, so the record is unmodified and the window closes
    // without the save question.
    m_wnd->SendMessage(WM_CLOSE);
    harness::ProcessEvents();
    EXPECT_EQ(Table().GetCount(), 0);
    for (HWND dialog : dialogs)
        EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
