// Calibration, the measurement list and undo on real windows: undo and
// redo of every edit through the window's keys, the modified flag and the
// title at the save point, calibration from the dialog, the unit pane per
// resolution source, and the measurement list with its selection, Delete,
// clipboard, CSV file, live following and closing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "MensoraConfig.h"
#include "model/ProjectEditor.h"
#include "model/ResolutionSource.h"
#include "persist/Messages.h"
#include "platform/Clipboard.h"
#include "platform/ControlMessages.h"
#include "platform/Keys.h"
#include "platform/Menu.h"
#include "res/Resource.h"
#include "tests/panel/PanelFixture.h"
#include "view/CalibrateDlg.h"
#include "view/CommentDlg.h"
#include "view/MeasurementListWnd.h"

namespace {

namespace fs = std::filesystem;
using harness::kCtrl;
using harness::kShift;

// The environment variable wins if it is set and not empty; otherwise the directory given at build
// time is used.
fs::path Testdata() {
    const char* env = std::getenv("MENSORA_TESTDATA_DIR");
    return fs::path(env && *env ? env : MENSORA_TESTDATA_DIR);
}

// Reads in binary mode, so that line ends and a byte order mark are compared as written. A file
// that cannot be opened gives an empty string, which then fails the comparison in the test.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// OpenPlan sets the path, window and handle that the helpers work on. After Close the window
// pointer and handle are out of date, so a test must call OpenPlan again or look the window up by
// its path before it uses them.
class MeasureUiTest : public paneltest::PanelTest {
public:  // for the tables of cases
    // A 1000 × 500 white picture at 254 dpi (10 pixels a millimetre) in a
    // 400 × 300 view.
    void OpenPlan(int dpi = 254) {
        m_path = Picture("plan.tif", 1000, 500, dpi);
        m_wnd = Open(m_path);
        ASSERT_NE(m_wnd, nullptr);
        m_hwnd = m_wnd->GetSafeHwnd();
        m_wnd->ActivateImageWindow();
        harness::ProcessEvents();
    }
    CImageRecord& Record() { return *m_wnd->GetRecord(); }
    CMeasurementSet& Set() { return Record().GetMeasurementSet(); }
    // A line between image pixels, committed as Enter commits it.
    void AddLine(double x1, double y1, double x2, double y2) {
        // The points go straight into the set; the commit goes through the window's Enter key and
        // is the step that undo takes back. Lines get the ids 1, 2 and so on in each newly opened
        // image, and the tests select them by these numbers.
        Set().AddPoint(C2DCoordinate(x1, y1));
        Set().AddPoint(C2DCoordinate(x2, y2));
        harness::TypeKey(m_hwnd, VK_RETURN);
    }
    void Select(const std::vector<int>& ids) {
        // Clearing first makes the call replace the selection rather than add to it, so an empty
        // list selects nothing.
        Set().ClearSelection();
        Set().SelectLines(ids);
        m_wnd->Render();
    }
    // Closes the image without the save question, as after answering No.
    void Close() {
        // The modified flag has to be cleared before the close, or the save question would come
        // up. If the image is not open there is no flag to clear.
        if (CImageWnd* wnd = Window(m_path))
            wnd->GetRecord()->SetDataModified(false);
        Table().CloseImage(m_path.c_str());
        harness::ProcessEvents();
    }
    std::vector<int> SelectedIds() {
        std::vector<int> ids;
        for (const CDistanceLine& line : Set().GetSelectedLines())
            ids.push_back(line.GetId());
        // Sorted, so that the tests do not depend on the order in which the set returns its lines.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    CString Caption() const {
        CString text;
        m_wnd->GetWindowText(text);
        return text;
    }
    // A fatal assertion cannot be used in a function that returns a value, so a missing list is
    // reported here and the callers check for null before they go on.
    CMeasurementListWnd* OpenList() {
        harness::TypeKey(m_hwnd, 'L', kCtrl);
        CMeasurementListWnd* list = m_wnd->GetMeasurementList();
        EXPECT_NE(list, nullptr) << "Ctrl+L opens the list";
        return list;
    }
    HWND ListHwnd(CMeasurementListWnd* list) { return list->GetListCtrl().GetSafeHwnd(); }
    // Sends what a click on the button sends: the id in the low word, BN_CLICKED in the high word
    // and the control's handle as the second parameter. SendMessage returns after the handler has
    // run, so its result can be checked at once.
    void Press(CMeasurementListWnd* list, int button) {
        list->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                          reinterpret_cast<LPARAM>(list->GetDlgItem(button)->GetSafeHwnd()));
    }

    std::string m_path;
    CImageWnd* m_wnd = nullptr;
    HWND m_hwnd = nullptr;
};

// ---- undo and redo of each action through the window's keys -----------------

struct EditCase {
    const char* name;
    // Brings the image to the state before the action; null where a newly opened image will do. It
    // may leave steps of its own in the history, since the test goes back by one step and no
    // further.
    std::function<void(MeasureUiTest&, CImageWnd&)> prepare;
    // Must make exactly one step in the history, because a single Ctrl+Z has to bring the earlier
    // state back.
    std::function<void(MeasureUiTest&, CImageWnd&)> act;
    // What the action changes, as text to compare.
    std::function<std::string(CImageWnd&)> state;
};

// Gives each line as its id and length. Since the lengths are written out, a calibration shows
// here as well as an added or deleted line. to_string writes six decimals, so smaller differences
// do not count.
std::string LinesOf(CImageWnd& w) {
    std::string s;
    for (const auto& [id, line] : w.GetRecord()->GetMeasurementSet().GetLines())
        s += std::to_string(id) + ":" + std::to_string(line.GetLength()) + " ";
    return s;
}

// Gives the rulers in place and also the settings for the next one, so that a change of the
// settings alone shows up too.
std::string RulersOf(CImageWnd& w) {
    std::string s;
    for (const RulerEntry& r : w.GetRecord()->GetRulers())
        s += std::to_string(r.m_dLength) + "@" + std::to_string(r.m_dX) + " ";
    const RulerSettings next = w.GetRulerSettings();
    return s + "next " + std::to_string(next.m_dLength) + "/" + std::to_string(next.m_nUnit);
}

// For each action the state is compared as text at four points: after Ctrl+Z it must equal the
// text from before the action, and after Ctrl+Y and again after Ctrl+Shift+Z the text from after
// it.
TEST_F(MeasureUiTest, EveryActionIsUndoneByCtrlZAndRedoneByCtrlYAndCtrlShiftZ) {
    const EditCase cases[] = {
        {"commit a line", nullptr,
         [](MeasureUiTest& t, CImageWnd&) { t.AddLine(100, 100, 300, 100); }, LinesOf},
        {"delete lines",
         [](MeasureUiTest& t, CImageWnd&) {
             t.AddLine(100, 100, 300, 100);
             t.AddLine(100, 200, 300, 200);
             t.Select({1, 2});
         },
         [](MeasureUiTest& t, CImageWnd&) { harness::TypeKey(t.m_hwnd, VK_DELETE); }, LinesOf},
        {"place a ruler", [](MeasureUiTest&, CImageWnd& w) { w.ToggleAddingRuler(); },
         [](MeasureUiTest& t, CImageWnd&) { harness::Click(t.m_hwnd, CPoint(250, 150)); },
         RulersOf},
        {"pick up a ruler",
         [](MeasureUiTest&, CImageWnd& w) {
             w.GetRecord()->AddRuler(RulerEntry{40.0, 5.0, UNIT_MM, false, 10.0, 20.0, true});
         },
         [](MeasureUiTest& t, CImageWnd&) { harness::TypeKey(t.m_hwnd, VK_BACK); }, RulersOf},
        {"delete a ruler",
         [](MeasureUiTest&, CImageWnd& w) {
             w.GetRecord()->AddRuler(RulerEntry{40.0, 5.0, UNIT_MM, false, 10.0, 20.0, true});
         },
         [](MeasureUiTest& t, CImageWnd&) { harness::TypeKey(t.m_hwnd, VK_DELETE); }, RulersOf},
        {"move the grid origin",
         [](MeasureUiTest&, CImageWnd& w) {
             // The grid is shown and its moving mode switched on beforehand; the move and the
             // click that place the origin are the action itself.
             w.ToggleGrid();
             w.ToggleGridMoving();
         },
         [](MeasureUiTest& t, CImageWnd&) {
             harness::MouseMove(t.m_hwnd, CPoint(260, 170));
             harness::Click(t.m_hwnd, CPoint(260, 170));
         },
         [](CImageWnd& w) {
             return std::to_string(w.GetGridOrigin().x) + "," + std::to_string(w.GetGridOrigin().y);
         }},
        {"the comment", nullptr,
         [](MeasureUiTest&, CImageWnd& w) {
             // The dialog has to be shown before GetCommentDlg can be used. Setting its text
             // changes nothing in the image yet; the OK command does.
             w.ShowComment();
             w.GetCommentDlg()->SetDlgItemText(res::IDC_COMMENT_TEXT, "壁の厚さ");
             w.GetCommentDlg()->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
         },
         [](CImageWnd& w) { return w.GetRecord()->GetComment().str(); }},
        {"a calibration",
         [](MeasureUiTest& t, CImageWnd&) {
             t.AddLine(100, 100, 300, 100);
             t.AddLine(100, 200, 200, 200);
             t.Select({1});
         },
         [](MeasureUiTest&, CImageWnd& w) { w.Calibrate(50.0, UNIT_MM); },
         [](CImageWnd& w) { return LinesOf(w) + (w.GetRecord()->IsCalibrated() ? "cal" : ""); }},
        {"removing the calibration",
         [](MeasureUiTest& t, CImageWnd& w) {
             // Here the calibration is part of the preparation, so one undo of its removal must
             // bring the 50 mm back.
             t.AddLine(100, 100, 300, 100);
             t.Select({1});
             w.Calibrate(50.0, UNIT_MM);
         },
         [](MeasureUiTest&, CImageWnd& w) { w.RemoveCalibration(); },
         [](CImageWnd& w) { return LinesOf(w) + (w.GetRecord()->IsCalibrated() ? "cal" : ""); }},
        // The dialog's first opening sets the next ruler to what it shows.
        {"the ruler settings", [](MeasureUiTest&, CImageWnd& w) { w.ShowRulerSettings(); },
         [](MeasureUiTest&, CImageWnd& w) { w.ApplyRulerSettings(250.0, 25.0, UNIT_MM, true); },
         RulersOf},
    };
    // The loop begins by closing an image, so one is opened for its first round.
    OpenPlan();
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new window, so that no lines, rulers or history are left over from the
        // one before.
        Close();
        OpenPlan();
        if (c.prepare)
            c.prepare(*this, *m_wnd);
        const std::string before = c.state(*m_wnd);
        c.act(*this, *m_wnd);
        const std::string after = c.state(*m_wnd);
        // Without this check a case whose action did nothing would pass every comparison that
        // follows.
        ASSERT_NE(after, before) << "the action changed nothing";
        harness::TypeKey(m_hwnd, 'Z', kCtrl);
        EXPECT_EQ(c.state(*m_wnd), before) << "Ctrl+Z";
        harness::TypeKey(m_hwnd, 'Y', kCtrl);
        EXPECT_EQ(c.state(*m_wnd), after) << "Ctrl+Y";
        // Goes back once more, so that Ctrl+Shift+Z has a step to redo.
        harness::TypeKey(m_hwnd, 'Z', kCtrl);
        harness::TypeKey(m_hwnd, 'Z', kCtrl | kShift);
        EXPECT_EQ(c.state(*m_wnd), after) << "Ctrl+Shift+Z";
    }
}

TEST_F(MeasureUiTest, TheContextMenuAndThePanelMenuUndoAndRedoTheCurrentImage) {
    OpenPlan();
    AddLine(100, 100, 300, 100);
    // A zero in the high word marks the command as a menu choice. It goes to the panel, which
    // passes it on to the current image.
    m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(res::ID_UNDO, 0), 0);
    EXPECT_TRUE(Set().GetLines().empty());
    m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(res::ID_REDO, 0), 0);
    EXPECT_EQ(Set().GetLines().size(), 1u);
}

TEST_F(MeasureUiTest, UndoingToTheSavePointClearsTheFlagAndTheTitlesStar) {
    OpenPlan();
    EXPECT_EQ(Caption(), "plan.tif");
    AddLine(100, 100, 300, 100);
    EXPECT_TRUE(Record().IsDataModified());
    EXPECT_EQ(Caption(), "plan.tif *");

    const std::string project = m_folder / "plan.cld";
    {
        // The script answers the file dialog with the project's path. It has to be in place before
        // the command is sent, because the dialog opens and ends inside SendMessage.
        harness::Script script;
        script.ExpectFileDialog(false, project.c_str());
        m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(res::ID_SAVE, 0), 0);
    }
    EXPECT_FALSE(Record().IsDataModified());
    EXPECT_EQ(Caption(), "plan.tif") << "saved";

    AddLine(100, 200, 300, 200);
    EXPECT_EQ(Caption(), "plan.tif *");
    harness::TypeKey(m_hwnd, 'Z', kCtrl);
    EXPECT_FALSE(Record().IsDataModified()) << "back at the save point";
    EXPECT_EQ(Caption(), "plan.tif");
    harness::TypeKey(m_hwnd, 'Z', kCtrl);
    EXPECT_TRUE(Record().IsDataModified()) << "before the save point";
    EXPECT_EQ(Caption(), "plan.tif *");
    harness::TypeKey(m_hwnd, 'Y', kCtrl);
    EXPECT_FALSE(Record().IsDataModified());
    EXPECT_EQ(Caption(), "plan.tif");
}

TEST_F(MeasureUiTest, TheHistoryKeepsTheLastThousandStepsAndGoesWithTheWindow) {
    OpenPlan();
    // Each comment is one step, 1001 in all, one more than the history keeps. The step from the
    // default comment to "1" drops out, so 1000 undos end at "1".
    for (int i = 1; i <= 1001; ++i)
        m_wnd->SetComment(std::to_string(i).c_str());
    int undone = 0;
    // The bound of 2000 ends the loop even if CanUndo never turned false.
    while (m_wnd->CanUndo() && undone < 2000) {
        harness::TypeKey(m_hwnd, 'Z', kCtrl);
        ++undone;
    }
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(Record().GetComment(), "1") << "the oldest step is gone";

    Close();
    OpenPlan();
    EXPECT_FALSE(m_wnd->CanUndo()) << "a new window starts with no history";
}

// ---- calibration ----------------------------------------------------------------------

TEST_F(MeasureUiTest, TheCalibrationItemsAreGreyedUnlessTheyApply) {
    OpenPlan();
    // Loads the menu afresh for each question and lets the window set its items, so that no state
    // is carried over from an earlier call.
    auto grey = [&](UINT id) {
        CMenu menu;
        EXPECT_TRUE(menu.LoadMenu(res::IDR_IMAGE_MENU));
        m_wnd->UpdateContextMenuChecks(&menu);
        // An id that is not in the menu gives -1, which has the grey bit set as well. The checks
        // below that expect an item not to be grey also prove that it is there.
        return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    EXPECT_TRUE(grey(res::ID_CALIBRATE)) << "no line";
    EXPECT_TRUE(grey(res::ID_REMOVE_CALIBRATION));
    EXPECT_TRUE(grey(res::ID_UNDO));
    AddLine(100, 100, 300, 100);
    AddLine(100, 200, 300, 200);
    EXPECT_FALSE(grey(res::ID_UNDO));
    EXPECT_TRUE(grey(res::ID_REDO));
    // Calibrating needs exactly one selected line, as it has to be clear which one the length
    // belongs to.
    Select({1, 2});
    EXPECT_TRUE(grey(res::ID_CALIBRATE)) << "two lines";
    Select({2});
    EXPECT_FALSE(grey(res::ID_CALIBRATE));
    ASSERT_EQ(m_wnd->Calibrate(25.0, UNIT_MM), CalibrationResult::Done);
    EXPECT_FALSE(grey(res::ID_REMOVE_CALIBRATION));
    EXPECT_FALSE(grey(res::ID_MEASUREMENT_LIST));
}

TEST_F(MeasureUiTest, ThePanelsMeasuringMenuFollowsTheCurrentImageWhenItOpens) {
    CMenu* bar = m_panel->GetMenu();
    ASSERT_NE(bar, nullptr);
    CMenu* popup = nullptr;
    // Finds the popup by the calibration item in it instead of by its position, so that the order
    // of the menus may change. GetMenuState gives -1 for a popup without the item.
    for (int i = 0; i < bar->GetMenuItemCount() && !popup; ++i) {
        CMenu* sub = bar->GetSubMenu(i);
        if (sub && sub->GetMenuState(res::ID_CALIBRATE, MF_BYCOMMAND) != static_cast<UINT>(-1))
            popup = sub;
    }
    ASSERT_NE(popup, nullptr) << "the panel's menu has the calibration item";
    auto grey = [&](UINT id) {
        // This is the message a popup gets when it is about to open. The panel sets the items
        // then, so it is sent before each look at the menu.
        m_panel->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->GetSafeHmenu()), 0);
        return (popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    EXPECT_TRUE(grey(res::ID_MEASUREMENT_LIST)) << "no image";
    OpenPlan();
    EXPECT_FALSE(grey(res::ID_MEASUREMENT_LIST));
    EXPECT_TRUE(grey(res::ID_CALIBRATE));
    AddLine(100, 100, 300, 100);
    Select({1});
    EXPECT_FALSE(grey(res::ID_CALIBRATE));
    EXPECT_TRUE(grey(res::ID_REMOVE_CALIBRATION));
    m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(res::ID_MEASUREMENT_LIST, 0), 0);
    EXPECT_NE(m_wnd->GetMeasurementList(), nullptr);
}

TEST_F(MeasureUiTest, TheDialogShowsTheLineAndCalibratesTheImageOnOk) {
    OpenPlan();
    AddLine(100, 100, 200, 100);  // 100 pixels: 10.00 mm at 254 dpi
    AddLine(100, 200, 300, 200);
    Select({1});
    // Created without a modal loop, so that the test can go on reading the controls and press OK
    // itself.
    CCalibrateDlg dialog(m_wnd);
    ASSERT_TRUE(dialog.Create(CCalibrateDlg::kTemplateId, m_wnd));
    CString current;
    dialog.GetDlgItemText(res::IDC_CALIBRATE_CURRENT, current);
    EXPECT_EQ(current, "10.00 mm");
    CComboBox* units = static_cast<CComboBox*>(dialog.GetDlgItem(res::IDC_CALIBRATE_UNIT));
    ASSERT_EQ(units->GetCount(), UNIT_COUNT);
    CString first;
    units->GetLBText(0, first);
    EXPECT_EQ(first, "mm") << "the image's unit first";
    // The given unit comes first and the others keep their order: unit 2 moves to the front of 0,
    // 1, 3, 4 and 5.
    EXPECT_EQ(CCalibrateDlg::UnitOrder(UNIT_MM), (std::vector<int>{2, 0, 1, 3, 4, 5}));

    dialog.SetDlgItemText(res::IDC_CALIBRATE_LENGTH, "50");
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(Record().IsCalibrated());
    EXPECT_EQ(Set().FormatLength(Set().GetLines().at(1).GetLength()), "50.00");
    EXPECT_EQ(Set().FormatLength(Set().GetLines().at(2).GetLength()), "100.00")
        << "every other line rescaled";
    // After a calibration the pane says that the image is calibrated, in place of the dpi.
    EXPECT_EQ(harness::StatusText(m_hwnd, 3), "単位：mm（校正済）");
    EXPECT_TRUE(Record().IsDataModified());
}

// The list begins with the image's own unit, but pixel cannot be calibrated to, so the choice
// starts at mm and OK works without touching the box.
TEST_F(MeasureUiTest, AnImageShownInPixelsListsPixelFirstButChoosesMillimetres) {
    OpenPlan();
    Record().SetUnit(UNIT_PIXEL);
    AddLine(100, 100, 200, 100);
    Select({1});
    CCalibrateDlg dialog(m_wnd);
    ASSERT_TRUE(dialog.Create(CCalibrateDlg::kTemplateId, m_wnd));
    CComboBox* units = static_cast<CComboBox*>(dialog.GetDlgItem(res::IDC_CALIBRATE_UNIT));
    CString first, chosen;
    units->GetLBText(0, first);
    units->GetLBText(units->GetCurSel(), chosen);
    EXPECT_EQ(first, "pixel");
    EXPECT_EQ(chosen, "mm");
    dialog.SetDlgItemText(res::IDC_CALIBRATE_LENGTH, "20");
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(Record().IsCalibrated());
    // The length must be the 20 that was typed, not the line's 100 pixels.
    EXPECT_NEAR(Set().GetLines().at(1).GetLength(), 20.0, 1e-9);
}

// The modal run as the user has it: the panel's command opens the dialog on
// the current image, the length is typed into the box that has the
// keyboard, and Enter presses OK.
TEST_F(MeasureUiTest, TheMenuCommandOpensTheModalDialogAndEnterCalibrates) {
    OpenPlan();
    AddLine(100, 100, 200, 100);
    Select({1});
    // The command sent below does not return until the modal dialog has ended, so the typing must
    // come from inside the dialog's own message loop. A small window with a timer does it: each
    // tick looks for the window that has the keyboard, and types once that is the calibration
    // dialog.
    struct CTypist : CWnd {
        CString caption;
        // Counts the ticks on which some other window had the keyboard. At 20 ms a tick, 250 of
        // them are about five seconds.
        int ticks = 0;
        void OnTimer(UINT_PTR) override {
            CWnd* focus = CWnd::FromHandle(harness::KeyboardFocusWindow());
            CWnd* top = focus ? focus->GetTopLevelParent() : nullptr;
            if (!top)
                return;
            top->GetWindowText(caption);
            if (caption != "長さで校正") {
                // Whatever modal window has the keyboard ends, so that the test fails, not hangs.
                if (++ticks > 250)
                    top->PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return;
            }
            // The timer is stopped before the typing starts, so that no later tick can type a
            // second time.
            KillTimer(1);
            for (UINT vk : {UINT('2'), UINT('5')})
                harness::TypeKey(focus->GetSafeHwnd(), vk);
            harness::TypeKey(focus->GetSafeHwnd(), VK_RETURN);
        }
    } typist;
    ASSERT_TRUE(typist.CreateEx(0, "typist", WS_POPUP, 0, 0, 10, 10, nullptr));
    // The timer must run before the command is sent, since nothing after that line happens until
    // the dialog is gone.
    typist.SetTimer(1, 20);
    m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(res::ID_CALIBRATE, 0), 0);
    EXPECT_EQ(typist.caption, "長さで校正");
    EXPECT_TRUE(Record().IsCalibrated());
    // The line was 10.00 mm by the file's resolution, so 25.00 can only come from the typed
    // digits.
    EXPECT_EQ(Set().FormatLength(Set().GetLines().at(1).GetLength()), "25.00");
    harness::TypeKey(m_hwnd, 'Z', kCtrl);
    EXPECT_FALSE(Record().IsCalibrated()) << "undone";
}

TEST_F(MeasureUiTest, TheDialogRefusesWhatItCannotUse) {
    OpenPlan();
    AddLine(100, 100, 200, 100);
    Select({1});
    CCalibrateDlg dialog(m_wnd);
    ASSERT_TRUE(dialog.Create(CCalibrateDlg::kTemplateId, m_wnd));
    {
        // Each refusal has its own script, which expects the one message box that belongs to it.
        // Both go through the same dialog, so the first refusal must leave it usable for the
        // second.
        harness::Script script;
        script.ExpectMessageBox(CalibrationResultText(CalibrationResult::BadLength));
        dialog.SetDlgItemText(res::IDC_CALIBRATE_LENGTH, "abc");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    {
        harness::Script script;
        script.ExpectMessageBox(CalibrationResultText(CalibrationResult::BadUnit));
        CComboBox* units = static_cast<CComboBox*>(dialog.GetDlgItem(res::IDC_CALIBRATE_UNIT));
        // The length is a good one this time, so that the unit is the one reason left to refuse.
        units->SelectString(-1, "pixel");
        dialog.SetDlgItemText(res::IDC_CALIBRATE_LENGTH, "50");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    EXPECT_FALSE(Record().IsCalibrated());
    EXPECT_FALSE(m_wnd->CanUndo() && !Set().GetLines().empty() && Record().IsCalibrated());
}

TEST_F(MeasureUiTest, ALineUnderTenPixelsIsRefusedBeforeTheDialogOpens) {
    OpenPlan();
    // The line is 9 pixels long, just under the limit.
    AddLine(100, 100, 109, 100);
    Select({1});
    harness::Script script;
    // The script expects the message box and nothing else. The command goes through the panel, as
    // the check must come before the modal dialog would open.
    script.ExpectMessageBox(CalibrationResultText(CalibrationResult::LineTooShort));
    m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(res::ID_CALIBRATE, 0), 0);
    EXPECT_FALSE(Record().IsCalibrated());
}

TEST_F(MeasureUiTest, ACalibrationIsSavedWithTheProjectAndReadBackByThePanel) {
    OpenPlan();
    AddLine(100, 100, 200, 100);
    Select({1});
    ASSERT_EQ(m_wnd->Calibrate(50.0, UNIT_MM), CalibrationResult::Done);
    const std::string project = m_folder / "calibrated.cld";
    {
        harness::Script script;
        script.ExpectFileDialog(false, project.c_str());
        m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(res::ID_SAVE, 0), 0);
    }
    const std::string bytes = ReadBytes(project);
    // 100 pixels for 50 mm are 2 pixels a millimetre, and 2 × 25.4 = 50.8 dpi for both axes. The
    // search starts at the /END of the block before, which also fixes the place of the calibration
    // in the file.
    EXPECT_NE(bytes.find("/END\n/CALIBRATION\n50.800000,50.800000\n/END\n"), std::string::npos)
        << bytes;

    Close();
    ASSERT_TRUE(m_panel->OpenProjectFile(project.c_str()));
    // The project opened a new window for the same path, so the pointer is looked up again.
    m_wnd = Window(m_path);
    ASSERT_NE(m_wnd, nullptr);
    EXPECT_TRUE(m_wnd->GetRecord()->IsCalibrated());
    EXPECT_EQ(harness::StatusText(m_wnd->GetSafeHwnd(), 3), "単位：mm（校正済）");
    // Reading the calibration back must not count as a change, or an image just opened would ask
    // to be saved.
    EXPECT_FALSE(m_wnd->GetRecord()->IsDataModified());
}

TEST_F(MeasureUiTest, ADamagedCalibrationIsIgnoredWithANoteInTheStatusBar) {
    OpenPlan();
    AddLine(100, 100, 200, 100);
    const std::string project = m_folder / "damaged.cld";
    {
        harness::Script script;
        script.ExpectFileDialog(false, project.c_str());
        m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(res::ID_SAVE, 0), 0);
    }
    // Appends a calibration block without numbers and leaves the rest of the saved project as it
    // was, so that the line in it must still load.
    std::ofstream(project, std::ios::app | std::ios::binary) << "/CALIBRATION\nnot,numbers\n/END\n";
    Close();
    ASSERT_TRUE(m_panel->OpenProjectFile(project.c_str()));
    m_wnd = Window(m_path);
    ASSERT_NE(m_wnd, nullptr);
    EXPECT_FALSE(m_wnd->GetRecord()->IsCalibrated());
    // The damage costs the calibration alone; the measured line is kept.
    EXPECT_EQ(m_wnd->GetRecord()->GetMeasurementSet().GetLines().size(), 1u);
    EXPECT_EQ(harness::StatusText(m_wnd->GetSafeHwnd(), 0), persist::kDamagedCalibration);
}

// ---- the unit pane per resolution source ------------------------------------------

TEST_F(MeasureUiTest, TheUnitPaneNamesWhereTheResolutionComesFrom) {
    // The sample pictures lie outside the test's own folder, so the test is skipped, not failed,
    // where they are not installed.
    if (!fs::is_directory(Testdata()))
        GTEST_SKIP() << "no test data at " << Testdata();
    struct Case {
        const char* file;
        const char* pane;
        bool notice;
    };
    // The pane gives one number where both axes agree and two where they differ. A file without a
    // usable resolution is shown at 72 dpi, marked as unknown, and those are the cases that also
    // expect the notice in the first pane.
    const Case cases[] = {
        {"mixed/hopper_float_dpi_2.tif", "単位：mm（73 dpi）", false},     // TIFF tags
        {"bmpsuite/g/pal8nonsquare.bmp", "単位：mm（72×36 dpi）", false},  // BMP
        {"mixed/jfif_unit_cm.jpg", "単位：mm（3×5 dpi）", false},          // JFIF
        {"mixed/exif-200dpcm.jpg", "単位：mm（508 dpi）", false},          // EXIF
        {"jpeg/testorig.jpg", "単位：mm（解像度不明 72 dpi）", true},      // none
        {"tiff/rgb-3c-8b.tiff", "単位：mm（解像度不明 72 dpi）", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (Testdata() / c.file).string();
        CImageWnd* wnd = Open(path);
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(harness::StatusText(wnd->GetSafeHwnd(), 3), c.pane);
        // Compares whether the notice is there with whether it should be, so that a notice on a
        // file that has a resolution fails as well.
        EXPECT_EQ(harness::StatusText(wnd->GetSafeHwnd(), 0) == kAssumedResolutionNotice, c.notice)
            << harness::StatusText(wnd->GetSafeHwnd(), 0).str();
        Table().CloseImage(path.c_str());
        harness::ProcessEvents();
    }
}

TEST_F(MeasureUiTest, TheAssumedResolutionNoteIsSaidOnceAndTheListKeepsIt) {
    const std::string plain = m_folder / "plain.bmp";
    // Undefined units and a density of 0 make a BMP that states no resolution.
    ASSERT_EQ(std::system(("convert -size 200x100 xc:white -units Undefined -density 0 'BMP3:" +
                           plain + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    m_wnd = Open(plain);
    ASSERT_NE(m_wnd, nullptr);
    m_hwnd = m_wnd->GetSafeHwnd();
    EXPECT_EQ(harness::StatusText(m_hwnd, 0), kAssumedResolutionNotice);
    // Any later status text replaces the notice. The pointer's move writes one, and the notice
    // does not come back.
    harness::MouseMove(m_hwnd, CPoint(200, 150));
    EXPECT_NE(harness::StatusText(m_hwnd, 0), kAssumedResolutionNotice) << "once";
    CMeasurementListWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    CString notice;
    list->GetDlgItemText(res::IDC_MEASUREMENT_NOTICE, notice);
    // The list has a field of its own for the notice, which the status texts do not touch.
    EXPECT_EQ(notice, kAssumedResolutionNotice);
}

// ---- the measurement list ----------------------------------------------------------

TEST_F(MeasureUiTest, TheListShowsARowPerLineAndATotalAndFollowsEveryChange) {
    OpenPlan();
    // At 10 pixels a millimetre the first two lines are 10 and 20 mm. The third, added with the
    // list open, is 20 mm more and makes the total 50.00.
    AddLine(0, 20, 100, 20);
    AddLine(10, 30, 10, 230);
    CMeasurementListWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsWindowVisible());
    CString caption;
    list->GetWindowText(caption);
    EXPECT_EQ(caption, "計測一覧---plan.tif");
    CListCtrl& rows = list->GetListCtrl();
    EXPECT_EQ(rows.GetItemCount(), 3) << "two lines and the total";
    EXPECT_EQ(rows.GetColumnCount(), CMeasurementTable::COLUMN_COUNT);

    AddLine(100, 100, 300, 100);
    EXPECT_EQ(rows.GetItemCount(), 4) << "a committed line";
    EXPECT_EQ(list->GetTable().GetTotalRow().m_cells[CMeasurementTable::COLUMN_LENGTH], "50.00");
    Select({1});
    ASSERT_EQ(m_wnd->Calibrate(20.0, UNIT_MM), CalibrationResult::Done);
    EXPECT_EQ(list->GetTable().GetRow(0).m_cells[CMeasurementTable::COLUMN_SOURCE], "校正済");
    EXPECT_EQ(list->GetTable().GetTotalRow().m_cells[CMeasurementTable::COLUMN_LENGTH], "100.00");
    harness::TypeKey(m_hwnd, 'Z', kCtrl);
    EXPECT_EQ(list->GetTable().GetTotalRow().m_cells[CMeasurementTable::COLUMN_LENGTH], "50.00")
        << "an undo";
}

TEST_F(MeasureUiTest, SelectionGoesBothWaysBetweenTheListAndTheImage) {
    OpenPlan();
    AddLine(0, 20, 100, 20);
    AddLine(10, 30, 10, 230);
    AddLine(100, 100, 300, 100);
    CMeasurementListWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    Select({2, 3});
    EXPECT_EQ(list->GetListCtrl().GetSelectedRows(), (std::vector<int>{1, 2})) << "image to list";

    const HWND rows = ListHwnd(list);
    // The keys below are meant for the rows, so the list control takes the keyboard first.
    list->GetListCtrl().SetFocus();
    harness::TypeKey(rows, VK_HOME);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{1})) << "list to image";
    harness::TypeKey(rows, VK_DOWN, kShift);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{1, 2}));
    harness::TypeKey(rows, 'A', kCtrl);
    EXPECT_EQ(SelectedIds(), (std::vector<int>{1, 2, 3})) << "the total row is no line";
}

TEST_F(MeasureUiTest, DeleteInTheListDeletesTheSelectedLinesAsOneUndoableStep) {
    OpenPlan();
    AddLine(0, 20, 100, 20);
    AddLine(10, 30, 10, 230);
    AddLine(100, 100, 300, 100);
    // In the image window Delete can also take a ruler, so one is put there to show that the
    // list's Delete leaves it alone.
    Record().AddRuler(RulerEntry{40.0, 5.0, UNIT_MM, false, 10.0, 20.0, true});
    CMeasurementListWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    Select({1, 3});
    harness::TypeKey(ListHwnd(list), VK_DELETE);
    EXPECT_EQ(Set().GetLines().size(), 1u);
    EXPECT_EQ(Set().GetLines().count(2), 1u);
    EXPECT_EQ(Record().GetRulers().size(), 1u) << "the list deletes lines only";
    // One line and the total row are left.
    EXPECT_EQ(list->GetListCtrl().GetItemCount(), 2);
    // A single undo must bring both deleted lines back, and the open list must follow it.
    harness::TypeKey(m_hwnd, 'Z', kCtrl);
    EXPECT_EQ(Set().GetLines().size(), 3u);
    EXPECT_EQ(list->GetListCtrl().GetItemCount(), 4);
}

TEST_F(MeasureUiTest, CopyPutsTheSelectedRowsOrAllRowsOnTheClipboardAsTabSeparatedText) {
    OpenPlan();
    AddLine(0, 20, 100, 20);   // 10.00 mm, ±0.20 mm
    AddLine(10, 30, 10, 230);  // 20.00 mm
    CMeasurementListWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    // With a selection the copied text holds the selected rows alone, without the total.
    Select({2});
    Press(list, res::IDC_MEASUREMENT_COPY);
    EXPECT_EQ(GetClipboardText(),
              "2\t10.00\t30.00\t10.00\t230.00\t20.00\t0.20\tファイル（TIFFタグ）\n");
    // With nothing selected all rows are copied and the total is added. It sums the lengths, 10 +
    // 20 = 30, and also the tolerances, 0.20 + 0.20 = 0.40, and leaves the four coordinate cells
    // empty.
    Select({});
    Press(list, res::IDC_MEASUREMENT_COPY);
    EXPECT_EQ(GetClipboardText(),
              "1\t0.00\t20.00\t100.00\t20.00\t10.00\t0.20\tファイル（TIFFタグ）\n"
              "2\t10.00\t30.00\t10.00\t230.00\t20.00\t0.20\tファイル（TIFFタグ）\n"
              "合計\t\t\t\t\t30.00\t0.40\tファイル（TIFFタグ）\n");
}

TEST_F(MeasureUiTest, SaveCsvWritesTheUtf8FileTheDialogNames) {
    OpenPlan();
    AddLine(0, 20, 100, 20);
    CMeasurementListWnd* list = OpenList();
    ASSERT_NE(list, nullptr);
    const std::string csv = m_folder / "lines.csv";
    {
        harness::Script script;
        script.ExpectFileDialog(false, csv.c_str());
        Press(list, res::IDC_MEASUREMENT_SAVE_CSV);
    }
    // The file starts with the UTF-8 byte order mark and ends its lines with CR LF, unlike the
    // clipboard text with its plain LF. The unit stands in the headings, so the cells hold bare
    // numbers.
    EXPECT_EQ(ReadBytes(csv),
              "\xEF\xBB\xBFID,始点X,始点Y,終点X,終点Y,長さ（mm）,±（mm）,解像度\r\n"
              "1,0.00,20.00,100.00,20.00,10.00,0.20,ファイル（TIFFタグ）\r\n"
              "合計,,,,,10.00,0.20,ファイル（TIFFタグ）\r\n");
    {
        harness::Script script;
        script.ExpectFileDialog(false, "");
        Press(list, res::IDC_MEASUREMENT_SAVE_CSV);
    }
}

TEST_F(MeasureUiTest, ThePanelOpensTheListOfTheCurrentImageAndItClosesWithTheImage) {
    OpenPlan();
    m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(res::ID_MEASUREMENT_LIST, 0), 0);
    CMeasurementListWnd* list = m_wnd->GetMeasurementList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsWindowVisible());
    // The list is open already, so the key must bring up the same one and not make a second.
    harness::TypeKey(m_hwnd, 'L', kCtrl);
    EXPECT_EQ(m_wnd->GetMeasurementList(), list) << "one list per image";
    // Hidden, not closed, so that the panel's key has something to show again.
    list->ShowWindow(SW_HIDE);
    harness::TypeKey(m_panel->GetSafeHwnd(), 'L', kCtrl);
    EXPECT_TRUE(list->IsWindowVisible()) << "the menu's key in the panel too";
    // The handle is kept, because the list may no longer be used through its pointer once the
    // image has closed.
    const HWND hwnd = list->GetSafeHwnd();
    Close();
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
