// The control panel's part in measuring: opening a project, saving it back,
// the unit-label toggle over all images, and the start-up's project test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ViewerApp.h"
#include "persist/ProjectReader.h"
#include "persist/ProjectWriter.h"
#include "tests/panel/PanelFixture.h"

namespace {

using ControlPanelTest = paneltest::PanelTest;

// A project naming image with two lines (ids 3 and 7), a comment and rulers.
void WriteProject(const std::string& project, const std::string& image,
                  const std::vector<RulerEntry>& rulers) {
    CMeasurementSet set;
    // ASSERT_* returns from the function it stands in, which is why this helper returns void.
    ASSERT_TRUE(set.SetResolution(254, 254));
    for (int id : {3, 7}) {
        CDistanceLine line;
        ASSERT_TRUE(line.SetId(id));
        // The lines lie at y 30 and y 70 and are 100 pixels long, which at 254 dpi is the 10 mm
        // stored with them.
        const C2DLineSegment segment(C2DCoordinate(10, 10 * id), C2DCoordinate(110, 10 * id));
        ASSERT_TRUE(line.SetSegment(segment, 10.0));
        ASSERT_TRUE(set.AddLine(id, line));
    }
    ASSERT_TRUE(
        CProjectWriter().Write(project.c_str(), image.c_str(), set, "一行目\r\n二行目", rulers));
}

TEST_F(ControlPanelTest, AProjectOpensWithItsLinesRulersAndCommentAndSavesBackOnlyWhenChanged) {
    const std::string image = Picture("plan.tif", 400, 300);
    const std::string project = m_folder / "plan.cld";
    RulerEntry ruler;
    ruler.m_dLength = 100.0;
    ruler.m_dTick = 10.0;
    ruler.m_nUnit = UNIT_PIXEL;
    WriteProject(project, image, {ruler});

    ASSERT_TRUE(m_panel->OpenProjectFile(project.c_str()));
    CImageWnd* wnd = Window(image);
    ASSERT_NE(wnd, nullptr);
    const CImageRecord& record = *wnd->GetRecord();
    EXPECT_EQ(wnd->GetTitle(), "plan.tif");
    std::vector<int> ids;
    for (const auto& entry : record.GetMeasurementSet().GetLines())
        ids.push_back(entry.first);
    EXPECT_EQ(ids, std::vector<int>({3, 7}));
    EXPECT_EQ(record.GetRulers().size(), 1u);
    // Rulers in the project switch their display on.
    EXPECT_TRUE(wnd->IsRulersShown());
    CString imagePath;
    CMeasurementSet set;
    CString comment;
    std::vector<RulerEntry> rulers;
    // The file is read a second time, directly, to compare the panel's record with what the reader
    // delivers. The comment read need only begin with the text written, hence the Find that must
    // return 0.
    ASSERT_TRUE(CProjectReader().Read(project.c_str(), imagePath, set, comment, rulers));
    EXPECT_EQ(record.GetComment(), comment);
    EXPECT_EQ(record.GetComment().Find("一行目\r\n二行目"), 0);
    EXPECT_EQ(record.GetProjectPath(), project.c_str());
    // Filling the record from the project must not count as a change, or each project opened would
    // ask to be saved.
    EXPECT_FALSE(record.IsDataModified());
    EXPECT_EQ(m_panel->GetShownImages(), 1);
    EXPECT_EQ(harness::StatusText(m_panel->GetSafeHwnd(), 0), "現在表示されている画像数：　1");
    EXPECT_EQ(m_panel->GetCurrentImage(), image.c_str());

    // Unchanged: nothing is written. Changed: written to its project, no dialog.
    harness::Script script;
    // With the file removed, its existence afterwards shows whether SaveImage wrote it. An
    // unchanged image still counts as success.
    std::filesystem::remove(project);
    EXPECT_TRUE(m_panel->SaveImage(image.c_str(), false));
    EXPECT_FALSE(std::filesystem::exists(project));
    wnd->GetRecord()->SetDataModified(true);
    EXPECT_TRUE(m_panel->SaveImage(image.c_str(), false));
    EXPECT_TRUE(std::filesystem::exists(project));
    EXPECT_FALSE(record.IsDataModified());
    EXPECT_TRUE(script.Done());
}

TEST_F(ControlPanelTest, TheOpenImageCommandOpensEachFileOnceAndCountsIt) {
    const std::string image = Picture("plan.tif", 100, 100);
    // Disabled as long as no image is open, and enabled by the first one.
    CWnd* save = m_panel->GetDlgItem(1067);
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->IsWindowEnabled());
    harness::Script script;
    // The answer has to be queued before the command is sent, since SendMessage returns only after
    // the handler, dialog included, has finished.
    script.ExpectFileDialog(true, image.c_str());
    m_panel->SendMessage(WM_COMMAND, 32788);
    EXPECT_EQ(Table().GetCount(), 1);
    EXPECT_EQ(m_panel->GetShownImages(), 1);
    EXPECT_EQ(m_panel->GetCurrentImage(), image.c_str());
    EXPECT_TRUE(save->IsWindowEnabled());
    EXPECT_TRUE(m_panel->GetDlgItem(1003)->IsWindowEnabled());

    script.ExpectFileDialog(true, image.c_str());
    // Choosing the same file again gives a message, and the table and the count stay at one image.
    script.ExpectMessageBox(CString("画像は既に開かれています。\n") + image.c_str());
    m_panel->SendMessage(WM_COMMAND, 32788);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Table().GetCount(), 1);
    EXPECT_EQ(m_panel->GetShownImages(), 1);
}

TEST_F(ControlPanelTest, PickingASelectorItemMakesItsImageCurrent) {
    const std::string a = Picture("a.tif", 100, 100);
    const std::string b = Picture("b.tif", 100, 100);
    // b is opened first, yet a is the first item of the selector and b has index 1. The image
    // opened last, a, is the current one.
    ASSERT_TRUE(Open(b) && Open(a));
    ASSERT_EQ(m_panel->GetCurrentImage(), a.c_str());
    m_panel->GetImageSelector().SetCurSel(1);
    // SetCurSel sends no notification to the parent, so the test sends the one a user's choice
    // would cause.
    m_panel->SendMessage(WM_COMMAND, MAKEWPARAM(1003, CBN_SELENDOK),
                         reinterpret_cast<LPARAM>(m_panel->GetImageSelector().GetSafeHwnd()));
    EXPECT_EQ(m_panel->GetCurrentImage(), b.c_str());
    EXPECT_EQ(CWnd::GetActiveWindow(), Window(b));
}

// The counterpart of the project with a ruler: an empty list must not switch the display on.
TEST_F(ControlPanelTest, AProjectWithoutRulersLeavesTheRulerDisplayOff) {
    const std::string image = Picture("plan.tif", 400, 300);
    const std::string project = m_folder / "plan.cld";
    WriteProject(project, image, {});
    ASSERT_TRUE(m_panel->OpenProjectFile(project.c_str()));
    EXPECT_FALSE(Window(image)->IsRulersShown());
}

TEST_F(ControlPanelTest, UnitLabelsInvertEveryImageByItselfAndTheTemplateFollowsTheCurrent) {
    harness::Script script;
    m_panel->ToggleUnitLabels();  // no image: not even the template changes
    EXPECT_FALSE(m_panel->GetSettingsTemplate().GetShowUnit());

    CImageWnd* a = Open(Picture("a.tif", 100, 100));
    CImageWnd* b = Open(Picture("b.tif", 100, 100));
    ASSERT_TRUE(a && b);
    // Now a shows its unit and b does not, so inverting each by itself gives opposite results,
    // where setting all images to one value would not.
    a->GetRecord()->SetShowUnit(true);
    // Opening b made it the current image, so a has to be made current again for the template to
    // follow it.
    m_panel->SetCurrentImage(a->GetImagePath());
    m_panel->ToggleUnitLabels();
    EXPECT_FALSE(a->GetRecord()->GetShowUnit());
    EXPECT_TRUE(b->GetRecord()->GetShowUnit());
    EXPECT_FALSE(a->GetRecord()->GetMeasurementSet().GetShowUnit());
    // The template was false before as well. It takes the new value of a, and is not inverted on
    // its own, which would have made it true.
    EXPECT_FALSE(m_panel->GetSettingsTemplate().GetShowUnit());
}

// The images are opened as b, a, c but asked about as a, b. c has no changes and gets no question.
TEST_F(ControlPanelTest, ExitAsksOnceAndThenForEachModifiedImageInKeyOrder) {
    CImageWnd* b = Open(Picture("b.tif", 100, 100));
    CImageWnd* a = Open(Picture("a.tif", 100, 100));
    CImageWnd* c = Open(Picture("c.tif", 100, 100));
    ASSERT_TRUE(a && b && c);
    const std::string project = m_folder / "a.cld";
    // With a project path set, answering yes saves to that file without a file dialog.
    a->GetRecord()->SetProjectPath(project.c_str());
    a->GetRecord()->SetDataModified(true);
    b->GetRecord()->SetDataModified(true);

    harness::Script script;
    // Answering no stops the exit before any image is asked about, so both flags stay set and the
    // panel stays open.
    script.ExpectMessageBox("Mensora Viewerを終了しますか？", IDNO);
    m_panel->SendMessage(WM_COMMAND, 32774);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(a->GetRecord()->IsDataModified() && b->GetRecord()->IsDataModified());
    EXPECT_TRUE(m_panel->IsWindowVisible());

    script.ExpectMessageBox("Mensora Viewerを終了しますか？", IDYES);
    script.ExpectMessageBox("a.tif　距離データへの変更を保存しますか？", IDYES);
    script.ExpectMessageBox("b.tif　距離データへの変更を保存しますか？", IDNO);
    m_panel->SendMessage(WM_COMMAND, 32774);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(std::filesystem::exists(project));
    EXPECT_FALSE(a->GetRecord()->IsDataModified());
    // Answering no to saving clears the flag too, though nothing was written for b.
    EXPECT_FALSE(b->GetRecord()->IsDataModified());
    EXPECT_FALSE(m_panel->IsWindowVisible()) << "the panel's run has ended";
}

TEST_F(ControlPanelTest, DestroyingThePanelClosesModifiedImagesWithoutAQuestion) {
    CImageWnd* wnd = Open(Picture("plan.tif", 100, 100));
    ASSERT_NE(wnd, nullptr);
    wnd->GetRecord()->SetDataModified(true);
    // The handle is kept because it can still be tested once the window is destroyed, when the
    // object behind wnd may be gone.
    const HWND hwnd = wnd->GetSafeHwnd();
    harness::Script script;  // any question would fail the test
    m_panel->DestroyWindow();
    // Lets messages still in the queue run before the result is looked at.
    harness::ProcessEvents();
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(m_panel->GetImageTable(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "Mensora Viewer.ini"));
}

// The name must end in the letters cld. The dot is not required, so "cld" alone counts, while the
// same letters in a folder name or before another ending do not.
TEST(ViewerAppTest, AProjectOnTheCommandLineIsANameEndingInCldInAnyCase) {
    struct Case {
        const char* name;
        bool project;
    };
    for (const Case& c :
         {Case{"/data/a.cld", true}, Case{"a.CLD", true}, Case{"cld", true},
          Case{"/data/a.tif", false}, Case{"a.cld.bak", false}, Case{"/data.cld/a", false}}) {
        EXPECT_EQ(CViewerApp::IsProjectFileName(c.name), c.project) << c.name;
    }
}

}  // namespace
