// The panel's commands from every source: the open and save flows with their
// file dialogs, the paths on which measurements could be lost, the menu's
// key labels, the commands without a current image, the controls that follow
// the current image, measurement mode and the image selector.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persist/ProjectWriter.h"
#include "platform/ControlMessages.h"
#include "platform/Keys.h"
#include "tests/panel/PanelFixture.h"

namespace {

using PanelCommandsTest = paneltest::PanelTest;

// Boxes are matched with the image's title in front of this, as in "a.tif" + kSaveQuestion. The
// leading full-width space is what separates the two, so it is part of the expected text.
constexpr const char* kSaveQuestion = "　距離データへの変更を保存しますか？";
constexpr const char* kCannotWrite = "ファイルをオープンできません";
constexpr const char* kExitQuestion = "Mensora Viewerを終了しますか？";

// SendMessage returns after the handler has run, so any dialog the command opens has been answered
// by the script, and its effects can be checked on the next line. The high word and lParam are
// zero, the form a menu item sends, even when the id belongs to a button such as IDC_SAVE.
void Command(CWnd& wnd, UINT id) {
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

// A project naming image with two distance lines and a comment.
void WriteProject(const std::string& project, const std::string& image) {
    // An ASSERT that fails here leaves this helper alone and not the test that called it, which
    // then goes on with the failure recorded.
    CMeasurementSet set;
    ASSERT_TRUE(set.SetResolution(254, 254));
    for (int id : {1, 2}) {
        CDistanceLine line;
        ASSERT_TRUE(line.SetId(id));
        ASSERT_TRUE(
            line.SetSegment(C2DLineSegment(C2DCoordinate(0, id), C2DCoordinate(50, id)), 5.0));
        ASSERT_TRUE(set.AddLine(id, line));
    }
    ASSERT_TRUE(CProjectWriter().Write(project.c_str(), image.c_str(), set, "memo", {}));
}

// A control that does not exist counts as disabled. The tests that expect false therefore also
// expect true for the same id in another state, which a missing control could not meet.
bool Enabled(CWnd& panel, int id) {
    CWnd* control = panel.GetDlgItem(id);
    return control && control->IsWindowEnabled();
}

// ---- the open and save flows -------------------------------------------------------

TEST_F(PanelCommandsTest, TheOpenImageDialogOffersEveryImageKindFirstAndEachKindOnce) {
    harness::Script script;
    // An empty answer stands for the user cancelling the dialog. The request is still recorded, so
    // its title, filter and flags can be read afterwards.
    script.ExpectFileDialog(true, "");
    Command(*m_panel, res::IDC_LOAD_IMAGE);
    ASSERT_EQ(script.FileDialogs().size(), 1u);
    const FileDialogRequest& request = script.FileDialogs()[0];
    EXPECT_EQ(request.title, "画像を開く");
    EXPECT_EQ(request.defaultExt, "jpeg");
    EXPECT_EQ(request.flags, 0x1006u);
    // Each entry is a label and a pattern, both ended by a bar. The combined entry must come
    // first, and it is the one that takes *.jpeg, since the JPEG entry lists *.jpg alone.
    EXPECT_EQ(request.filter,
              "画像ファイル(*.tif;*.tiff;*.bmp;*.jpg;*.jpeg)|*.tif;*.tiff;*.bmp;*.jpg;*.jpeg|"
              "TIF(*.tif)|*.tif|TIFF(*.tiff)|*.tiff|BMP(*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg|");
    EXPECT_EQ(Table().GetCount(), 0) << "a cancelled dialog opens nothing";
    EXPECT_EQ(m_panel->GetShownImages(), 0);
}

// Three saves of one record. The first has no project path and asks; the name typed as "plan"
// becomes plan.cld, which the record keeps. The second finds nothing modified and does nothing.
// The third is modified again and writes to the kept path with no dialog, as the script expects no
// further one.
TEST_F(PanelCommandsTest, TheFirstSaveAsksForANameLaterOnesWriteThereOnlyWhenModified) {
    CImageWnd* wnd = Open(Picture("plan.tif", 100, 100));
    ASSERT_NE(wnd, nullptr);
    CImageRecord& record = *wnd->GetRecord();
    record.SetDataModified(true);
    const std::string project = m_folder / "plan.cld";
    harness::Script script;
    script.ExpectFileDialog(false, (m_folder / "plan").c_str());  // typed without extension
    Command(*m_panel, res::ID_SAVE);
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(script.FileDialogs().size(), 1u);
    EXPECT_EQ(script.FileDialogs()[0].filter, "CLD(*.cld)|*.cld|");
    EXPECT_EQ(script.FileDialogs()[0].defaultExt, "cld");
    EXPECT_TRUE(std::filesystem::exists(project));
    EXPECT_EQ(record.GetProjectPath(), project.c_str());
    EXPECT_FALSE(record.IsDataModified());

    // Without the file on disk, a write shows itself: it would reappear after the save of
    // unchanged data, and it must reappear after the save of modified data.
    std::filesystem::remove(project);
    Command(*m_panel, res::IDC_SAVE);  // unchanged: nothing written, nothing asked
    EXPECT_FALSE(std::filesystem::exists(project));
    record.SetDataModified(true);
    Command(*m_panel, res::ID_SAVE);
    EXPECT_TRUE(std::filesystem::exists(project));
    EXPECT_FALSE(record.IsDataModified());
}

// The record starts with both a path and changes, the state in which a plain save would write
// without asking. Save As must ask even so, and again at the end when there is nothing left to
// save.
TEST_F(PanelCommandsTest, SaveAsAlwaysAsksAndACancelledDialogChangesNothing) {
    CImageWnd* wnd = Open(Picture("plan.tif", 100, 100));
    ASSERT_NE(wnd, nullptr);
    CImageRecord& record = *wnd->GetRecord();
    const std::string first = m_folder / "first.cld";
    record.SetProjectPath(first.c_str());
    record.SetDataModified(true);
    harness::Script script;
    script.ExpectFileDialog(false, "");
    Command(*m_panel, res::ID_SAVE_AS);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(record.GetProjectPath(), first.c_str());
    EXPECT_TRUE(record.IsDataModified());
    // The path was only set on the record and first.cld was never created, so its existence would
    // mean that the cancelled command had fallen back to the old name.
    EXPECT_FALSE(std::filesystem::exists(first));

    const std::string second = m_folder / "second.cld";
    script.ExpectFileDialog(false, second.c_str());
    Command(*m_panel, res::ID_SAVE_AS);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ(record.GetProjectPath(), second.c_str());
    EXPECT_FALSE(record.IsDataModified());
    script.ExpectFileDialog(false, "");  // unchanged and named: it asks all the same
    Command(*m_panel, res::ID_SAVE_AS);
    EXPECT_TRUE(script.Done());
}

// The project on disk carries two lines, the comment "memo" and a path of its own, while the open
// image has no lines and no path. Each of the three would show up in the record if the project
// were merged into it before the image was found to be open.
TEST_F(PanelCommandsTest, AProjectWhoseImageIsOpenAlreadyAddsNothingToIt) {
    const std::string image = Picture("plan.tif", 100, 100);
    CImageWnd* wnd = Open(image);
    ASSERT_NE(wnd, nullptr);
    // Taken before the command and compared after it, so the test does not depend on what comment
    // a newly opened image has.
    const CString comment = wnd->GetRecord()->GetComment();
    const int shown = m_panel->GetShownImages();
    const std::string project = m_folder / "plan.cld";
    WriteProject(project, image);
    harness::Script script;
    script.ExpectFileDialog(true, project.c_str());
    script.ExpectMessageBox(CString("画像は既に開かれています。\n") + image.c_str());
    Command(*m_panel, res::IDC_OPEN);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(wnd->GetRecord()->GetMeasurementSet().GetLines().empty());
    EXPECT_EQ(wnd->GetRecord()->GetComment(), comment);
    EXPECT_TRUE(wnd->GetRecord()->GetProjectPath().IsEmpty());
    EXPECT_EQ(m_panel->GetShownImages(), shown);
}

// The project is opened by a direct call, without a dialog. Its record is then looked up by the
// path of the image, the key of the table, and not by the path of the project.
TEST_F(PanelCommandsTest, OpeningAProjectEnablesTheSaveButton) {
    const std::string project = m_folder / "plan.cld";
    WriteProject(project, Picture("plan.tif", 100, 100));
    EXPECT_FALSE(Enabled(*m_panel, res::IDC_SAVE));
    ASSERT_TRUE(m_panel->OpenProjectFile(project.c_str()));
    EXPECT_TRUE(Enabled(*m_panel, res::IDC_SAVE));
    EXPECT_EQ(Table().GetRecord((m_folder / "plan.tif").c_str())->GetProjectPath(),
              project.c_str());
}

// ---- no measurement lost without a question ------------------------------------------

class DataLossTest : public paneltest::PanelTest {
protected:
    // An image with unsaved lines whose project lies in a folder that does
    // not exist, so that writing it fails.
    CImageWnd* OpenUnwritable(const std::string& name) {
        CImageWnd* wnd = Open(Picture(name + ".tif", 100, 100));
        if (!wnd)
            return nullptr;
        // With a path already on the record, a save goes straight to the write and fails there;
        // without one it would ask for a name first.
        wnd->GetRecord()->SetProjectPath((m_folder / ("missing/" + name + ".cld")).c_str());
        wnd->GetRecord()->SetDataModified(true);
        return wnd;
    }
};

// Yes to the close question, then a write that fails or a save dialog that
// is cancelled: the window stays with its data, still modified.
TEST_F(DataLossTest, YesToTheCloseQuestionWhoseSaveFailsOrIsCancelledKeepsTheWindow) {
    // The window of the first pass stays open, so each pass uses an image name of its own and
    // counts the shown images anew.
    for (const bool cancelled : {false, true}) {
        const std::string name = cancelled ? "cancelled" : "unwritable";
        CImageWnd* wnd = OpenUnwritable(name);
        ASSERT_NE(wnd, nullptr);
        if (cancelled)
            wnd->GetRecord()->SetProjectPath(CString());  // so the save asks for a name
        const int shown = m_panel->GetShownImages();
        harness::Script script;
        script.ExpectMessageBox((name + ".tif").c_str() + CString(kSaveQuestion), IDYES);
        if (cancelled) {
            script.ExpectFileDialog(false, "");
        } else {
            script.ExpectMessageBox(kCannotWrite);
        }
        wnd->SendMessage(WM_CLOSE);
        // Runs whatever the close has left in the queue, so that a window destroyed late is
        // noticed by the checks below.
        harness::ProcessEvents();
        EXPECT_TRUE(script.Done()) << name;
        // This stops the test if the window is gone, because the checks after it use the pointer
        // and its record.
        ASSERT_EQ(Window(m_folder / (name + ".tif")), wnd) << name;
        EXPECT_TRUE(wnd->IsWindowVisible()) << name;
        EXPECT_TRUE(wnd->GetRecord()->IsDataModified()) << name;
        EXPECT_EQ(m_panel->GetShownImages(), shown) << name;
    }
}

// The images are asked about in turn, a before b. The No for a would let its changes go if the
// program ended, but the failed write of b calls the exit off. So a must still count as modified,
// or a later exit would drop its changes without a question.
TEST_F(DataLossTest, AFailedSaveAtExitKeepsTheProgramRunningAndEveryImageAsItWas) {
    CImageWnd* a = Open(Picture("a.tif", 100, 100));
    CImageWnd* b = OpenUnwritable("b");
    ASSERT_TRUE(a && b);
    a->GetRecord()->SetDataModified(true);
    harness::Script script;
    script.ExpectMessageBox(kExitQuestion, IDYES);
    script.ExpectMessageBox(CString("a.tif") + kSaveQuestion, IDNO);
    script.ExpectMessageBox(CString("b.tif") + kSaveQuestion, IDYES);
    script.ExpectMessageBox(kCannotWrite);
    Command(*m_panel, res::ID_EXIT);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(m_panel->IsWindowVisible()) << "the program runs on";
    EXPECT_TRUE(a->GetRecord()->IsDataModified()) << "a No given before the stop is taken back";
    EXPECT_TRUE(b->GetRecord()->IsDataModified());
}

// The failed write leaves the record with the chosen path and still modified. Both matter for the
// later save: the path spares it the dialog, and the modified state makes it write at all.
TEST_F(DataLossTest, AfterAFailedSaveAsALaterSaveWrites) {
    CImageWnd* wnd = Open(Picture("plan.tif", 100, 100));
    ASSERT_NE(wnd, nullptr);
    wnd->GetRecord()->SetDataModified(true);
    // The folder is only named here. It is created after the first attempt, so the same path fails
    // once and then succeeds.
    const std::string folder = m_folder / "later";
    const std::string project = folder + "/plan.cld";
    harness::Script script;
    script.ExpectFileDialog(false, project.c_str());
    script.ExpectMessageBox(kCannotWrite);
    Command(*m_panel, res::ID_SAVE_AS);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(wnd->GetRecord()->IsDataModified());
    EXPECT_EQ(wnd->GetRecord()->GetProjectPath(), project.c_str());

    std::filesystem::create_directory(folder);
    Command(*m_panel, res::ID_SAVE);  // no dialog: the chosen name stays
    EXPECT_TRUE(std::filesystem::exists(project));
    EXPECT_FALSE(wnd->GetRecord()->IsDataModified());
}

// ---- the menu's key labels -------------------------------------------------------------

struct MenuKeyCase {
    // For letters the virtual key code is the capital's character code, so 'N' serves both as the
    // key to press and as a letter in the test's name.
    UINT vk;
    bool open;  // an open dialog, else a save dialog
    // Compared as a prefix of the dialog's filter: "CLD" matches "CLD(*.cld)|*.cld|". Together
    // with the open or save kind it tells which dialog came up.
    const char* filter;
};

class MenuKeyTest : public paneltest::PanelTest, public testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuKeyTest, CtrlAndTheKeyRunTheCommandInThePanelAndInAnImageWindow) {
    CImageWnd* wnd = Open(Picture("plan.tif", 100, 100));
    ASSERT_NE(wnd, nullptr);
    wnd->GetRecord()->SetDataModified(true);  // so that Ctrl+S asks for a name
    // The script is made anew for each window, so the count of one dialog holds for each pass by
    // itself.
    for (HWND target : {m_panel->GetSafeHwnd(), wnd->GetSafeHwnd()}) {
        harness::Script script;
        // Cancelling matters for the second pass: the image stays modified and without a project
        // path, so Ctrl+S asks for a name again in the image window.
        script.ExpectFileDialog(GetParam().open, "");
        harness::PressKey(target, GetParam().vk, harness::kCtrl);
        EXPECT_TRUE(script.Done());
        ASSERT_EQ(script.FileDialogs().size(), 1u);
        EXPECT_EQ(script.FileDialogs()[0].filter.str().rfind(GetParam().filter, 0), 0u);
        // With Shift as well the key means nothing: any dialog would fail.
        harness::PressKey(target, GetParam().vk, harness::kCtrl | harness::kShift);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeyTest,
                         testing::Values(MenuKeyCase{'N', true, "CLD"},
                                         MenuKeyCase{'O', true, "画像ファイル"},
                                         MenuKeyCase{'S', false, "CLD"},
                                         MenuKeyCase{'A', false, "CLD"}),
                         [](const testing::TestParamInfo<MenuKeyCase>& key) {
                             // Gives CtrlN, CtrlO, CtrlS and CtrlA. GoogleTest needs these names
                             // to be unique and free of punctuation.
                             return std::string("Ctrl") + static_cast<char>(key.param.vk);
                         });

// Dialog boxes customarily turn these two keys into OK and Cancel. Here neither may close the
// panel or raise the exit question.
TEST_F(PanelCommandsTest, EnterAndEscapeDoNothingInThePanel) {
    harness::Script script;  // a command or a question would fail the test
    for (UINT vk : {VK_RETURN, VK_ESCAPE}) {
        harness::PressKey(m_panel->GetSafeHwnd(), vk);
        harness::ProcessEvents();
    }
    EXPECT_TRUE(m_panel->IsWindowVisible());
}

// ---- commands without a current image ---------------------------------------------------

TEST_F(PanelCommandsTest, EveryCommandOnTheCurrentImageDoesNothingWithoutOne) {
    const UINT commands[] = {1054,  32783, 40002, 1019,  32791, 32804, 32807, 32801,
                             40013, 32805, 40012, 32809, 40014, 32813, 32816, 32817,
                             32818, 1067,  32776, 40003, 32792, 40004};
    // An image is open all the while, though not current, so a command that picked some image by
    // itself would leave a trace on this one.
    CImageWnd* wnd = Open(Picture("plan.tif", 100, 100));
    ASSERT_NE(wnd, nullptr);
    // Two ways to have no current image: an empty key, and a key that names no record in the
    // table. The second catches a command that tests the key for emptiness but not the result of
    // the lookup.
    for (const char* current : {"", "/nowhere/else.tif"}) {
        m_panel->SetCurrentImage(current);
        harness::Script script;  // any dialog or question fails the test
        for (UINT id : commands)
            Command(*m_panel, id);
        harness::ProcessEvents();
        EXPECT_FALSE(wnd->IsGridShown() || wnd->IsRulersShown() || wnd->IsCommentShown());
        EXPECT_FALSE(wnd->GetRecord()->GetShowUnit());
        // The panel's own settings are checked beside the image's, since a command could change
        // the template even when it finds no image.
        EXPECT_FALSE(m_panel->GetSettingsTemplate().GetShowUnit());
        EXPECT_FALSE(wnd->IsGridMoving() || wnd->IsAddingRuler());
        EXPECT_EQ(Table().GetCount(), 1);
        EXPECT_FALSE(wnd->GetRecord()->IsDataModified());
    }
}

// ---- the controls that follow the current image, and measurement mode ---------------------

TEST_F(PanelCommandsTest, TheImageControlsFollowTheCurrentImageAndTheSaveButtonStays) {
    // The save button is left out of this list because it behaves differently: it is enabled by
    // the first image and stays so after the last one has closed, while these four are disabled
    // again.
    const int imageControls[] = {res::IDC_COMMENT, res::IDC_IMAGES, res::IDC_OPTIONS,
                                 res::IDC_MEASURE};
    for (int id : imageControls)
        EXPECT_FALSE(Enabled(*m_panel, id)) << id;
    harness::Script script;
    const std::string image = Picture("plan.tif", 100, 100);
    script.ExpectFileDialog(true, image.c_str());
    Command(*m_panel, res::ID_OPEN_IMAGE);
    for (int id : imageControls)
        EXPECT_TRUE(Enabled(*m_panel, id)) << id;
    EXPECT_TRUE(Enabled(*m_panel, res::IDC_SAVE));

    Command(*m_panel, res::ID_MEASURE_MODE);
    ASSERT_TRUE(m_panel->IsMeasureMode() && m_panel->IsMeasureButtonPushed());
    // The image has no changes, so it closes without the save question; the script, which has no
    // answer left, would fail on one.
    Window(image)->SendMessage(WM_CLOSE);
    harness::ProcessEvents();
    EXPECT_EQ(Table().GetCount(), 0);
    EXPECT_TRUE(m_panel->GetCurrentImage().IsEmpty());
    for (int id : imageControls)
        EXPECT_FALSE(Enabled(*m_panel, id)) << id;
    EXPECT_TRUE(Enabled(*m_panel, res::IDC_SAVE));
    EXPECT_FALSE(m_panel->IsMeasureButtonPushed()) << "released on disabling";
    EXPECT_TRUE(m_panel->IsMeasureMode()) << "while the mode keeps its value";
    EXPECT_EQ(m_panel->GetImageSelector().GetCount(), 0);
}

// Four sources take turns at one switch: the menu turns the mode on, F8 off, a click on and the
// tool-bar command off. After each one the mode and the button's look must agree, whichever of
// them was the source.
TEST_F(PanelCommandsTest, TheMeasureButtonsLookFollowsTheMenuF8AndItsOwnClicks) {
    CImageWnd* wnd = Open(Picture("plan.tif", 100, 100));
    ASSERT_NE(wnd, nullptr);
    CWnd* button = m_panel->GetDlgItem(res::IDC_MEASURE);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(m_panel->IsMeasureMode() || m_panel->IsMeasureButtonPushed());

    Command(*m_panel, res::ID_MEASURE_MODE);  // menu 138
    EXPECT_TRUE(m_panel->IsMeasureMode() && m_panel->IsMeasureButtonPushed());
    harness::PressKey(wnd->GetSafeHwnd(), VK_F8);  // the image window's key
    EXPECT_FALSE(m_panel->IsMeasureMode() || m_panel->IsMeasureButtonPushed());
    CRect rect;
    // Click takes a point in the button's own coordinates, so half the client width and height hit
    // its middle.
    button->GetClientRect(rect);
    harness::Click(button->GetSafeHwnd(), CPoint(rect.Width() / 2, rect.Height() / 2));
    EXPECT_TRUE(m_panel->IsMeasureMode() && m_panel->IsMeasureButtonPushed());
    Command(*m_panel, 40008);  // from the tool-bar program
    EXPECT_FALSE(m_panel->IsMeasureMode() || m_panel->IsMeasureButtonPushed());
    // A double click is two clicks: look and mode stay in step.
    harness::DoubleClick(button->GetSafeHwnd(), CPoint(rect.Width() / 2, rect.Height() / 2));
    harness::ProcessEvents();
    // Only the agreement of the two is checked, not whether the mode ends on or off.
    EXPECT_EQ(m_panel->IsMeasureMode(), m_panel->IsMeasureButtonPushed());
}

// ---- the image selector ---------------------------------------------------------------------

TEST_F(PanelCommandsTest, TwoImagesOfOneNameFromTwoFoldersAreTwoItemsInKeyOrder) {
    // The names second and first give the place in the selector, not the order of opening:
    // b/plan.tif is opened first, yet a/plan.tif gets item 0. The visible texts are both
    // "plan.tif", so the order must come from the full path and the item must be tied to it, not
    // to its text.
    std::filesystem::create_directory(m_folder / "b");
    std::filesystem::create_directory(m_folder / "a");
    const std::string second = Picture("b/plan.tif", 100, 100);
    const std::string first = Picture("a/plan.tif", 100, 100);
    ASSERT_TRUE(Open(second) && Open(first));
    CComboBox& selector = m_panel->GetImageSelector();
    ASSERT_EQ(selector.GetCount(), 2);
    CString text0, text1;
    selector.GetLBText(0, text0);
    selector.GetLBText(1, text1);
    EXPECT_EQ(text0, "plan.tif");
    EXPECT_EQ(text1, "plan.tif");
    // The image opened last is current, and its item 0 shows that the selection follows the sorted
    // place and not the order of opening.
    EXPECT_EQ(m_panel->GetCurrentImage(), first.c_str());
    EXPECT_EQ(selector.GetCurSel(), 0);
    // Item 0 is selected already, so starting with item 1 makes both passes a real change.
    for (int item : {1, 0}) {
        selector.SetCurSel(item);
        // Setting the selection from code does not notify the parent, so the test sends the
        // message that a user's choice would cause.
        m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(res::IDC_IMAGES, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(selector.GetSafeHwnd()));
        const std::string expected = item == 0 ? first : second;
        EXPECT_EQ(m_panel->GetCurrentImage(), expected.c_str()) << item;
        // Choosing an item must also bring that image's window to the front as the active one, not
        // just change the current key.
        EXPECT_EQ(CWnd::GetActiveWindow(), Window(expected));
        EXPECT_EQ(selector.GetCurSel(), item);
    }
}

}  // namespace
