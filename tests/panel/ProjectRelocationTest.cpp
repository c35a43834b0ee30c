// Opening a project whose image is no longer at the full path it stores: the
// image found beside the project or at its saved relative position, the
// question when it is not found, and what the next save writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persist/ImageLocator.h"
#include "persist/ProjectWriter.h"
#include "tests/panel/PanelFixture.h"

namespace fs = std::filesystem;

namespace {

// Each test works on a project whose image was saved under old/ and then renamed to new/, so the
// full path stored in the project file goes stale. The tests call OpenProjectFile on the project
// and judge the outcome by the table's record for the image and by the text in pane 0 of the
// panel's status bar. SaveAndMove has to run first, since it fills the two members from which the
// tests build their paths. Where a question is expected, its answers are queued in a
// harness::Script before the project is opened.
constexpr const char* kBeside = "同じフォルダーの画像を開きました";
constexpr const char* kRelative = "相対位置にある画像を開きました";

// The tests pass the path written in the project file, which still begins in old/, not a place
// where the image was searched for.
CString Question(const std::string& stored) {
    return CString("プロジェクトの画像ファイルが見つかりません。\n") + stored.c_str() +
           "\n画像ファイルの場所を指定しますか？";
}

class ProjectRelocationTest : public paneltest::PanelTest {
protected:
    // A picture at old/imageAt and its project at old/projectAt with one
    // line and a comment, saved as the panel saves; then old/ becomes new/.
    void SaveAndMove(const std::string& projectAt, const std::string& imageAt) {
        // Both parents are made because the two files may lie apart: "案件/計測.cld" and "図面/平面図.tif"
        // need a folder each. For "plan.cld" both calls name old/ itself, and an existing folder
        // is no error.
        fs::create_directories(fs::path(m_folder / ("old/" + imageAt)).parent_path());
        fs::create_directories(fs::path(m_folder / ("old/" + projectAt)).parent_path());
        m_storedImage = Picture("old/" + imageAt, 100, 80);
        ASSERT_FALSE(m_storedImage.empty());
        const std::string project = m_folder / ("old/" + projectAt);
        CMeasurementSet set;
        ASSERT_TRUE(set.SetResolution(254, 254));
        CDistanceLine line;
        ASSERT_TRUE(line.SetId(1));
        ASSERT_TRUE(line.SetSegment(C2DLineSegment(C2DCoordinate(0, 1), C2DCoordinate(50, 1)), 5));
        ASSERT_TRUE(set.AddLine(1, line));
        ProjectExtensions extensions;
        // Taken while both files still lie under old/. The rename moves them together, so the
        // relative path stays true: projects/p.cld and scans/plan.tif give ../scans/plan.tif
        // before and after.
        extensions.m_strRelativeImagePath =
            RelativeImagePath(project.c_str(), m_storedImage.c_str());
        ASSERT_TRUE(CProjectWriter().Write(project.c_str(), m_storedImage.c_str(), set, "memo",
                                           {}, extensions));
        // Only the project's path follows the move; m_storedImage keeps naming old/, as the file
        // does.
        fs::rename(m_folder / "old", m_folder / "new");
        m_project = m_folder / ("new/" + projectAt);
    }

    CImageRecord* Record(const std::string& image) { return Table().GetRecord(image.c_str()); }
    CString PanelStatus() { return harness::StatusText(m_panel->GetSafeHwnd(), 0); }

    std::string m_storedImage;
    std::string m_project;
};

TEST_F(ProjectRelocationTest, AFolderMovedWithProjectAndImageOpensTheImageAndSaysWhere) {
    struct Case {
        const char* name;
        std::string projectAt, imageAt;
        const char* note;
    } cases[] = {
        {"side by side", "plan.cld", "plan.tif", kBeside},
        {"image in a sibling folder", "案件/計測.cld", "図面/平面図.tif", kRelative},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveAndMove(c.projectAt, c.imageAt);
        const std::string found = m_folder / ("new/" + c.imageAt);
        ASSERT_TRUE(m_panel->OpenProjectFile(m_project.c_str()));  // no question asked
        CImageRecord* record = Record(found);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetImagePath(), found.c_str());
        EXPECT_EQ(record->GetProjectPath(), m_project.c_str());
        EXPECT_EQ(record->GetMeasurementSet().GetLines().size(), 1u);
        // The comment was written as "memo" and comes back with a CR LF line end.
        EXPECT_EQ(record->GetComment(), "memo\r\n");
        EXPECT_FALSE(record->IsDataModified()) << "nothing measured has changed";
        EXPECT_EQ(PanelStatus(), c.note);
        // The next case renames its old/ to new/ again, which fails while a filled new/ exists.
        EXPECT_TRUE(Table().CloseImage(found.c_str()));
        fs::remove_all(m_folder / "new");
    }
}

// The next save that writes names the image where it is now, and keeps its
// relative position for the next move.
TEST_F(ProjectRelocationTest, TheNextSaveWritesTheFoundPath) {
    SaveAndMove("projects/p.cld", "scans/plan.tif");
    const std::string found = m_folder / "new/scans/plan.tif";
    ASSERT_TRUE(m_panel->OpenProjectFile(m_project.c_str()));
    ASSERT_NE(Record(found), nullptr);
    // Opening leaves the record unmodified even when the image was found elsewhere, so the change
    // is set by hand; the save then clears it.
    Record(found)->SetDataModified(true);
    m_panel->SendMessage(WM_COMMAND, res::ID_SAVE, 0);
    EXPECT_FALSE(Record(found)->IsDataModified());
    const std::string bytes = ReadBytes(m_project);
    // A find result of 0 means that the file begins with this section. The relative path stands in
    // a section of its own, after the /END of the project's main part.
    EXPECT_EQ(bytes.find("/IMAGEPATH\n" + found + "\n"), 0u) << bytes;
    EXPECT_NE(bytes.find("\n/END\n/RELATIVEIMAGE\n../scans/plan.tif\n/END\n"), std::string::npos)
        << bytes;
}

TEST_F(ProjectRelocationTest, ARenamedImageIsAskedForInTheProjectsFolder) {
    SaveAndMove("projects/p.cld", "scans/plan.tif");
    const std::string renamed = m_folder / "new/scans/plan-v2.tif";
    // With the new name both lookups miss: projects/ holds no image, and ../scans/plan.tif no
    // longer exists.
    fs::rename(m_folder / "new/scans/plan.tif", renamed);
    harness::Script script;
    script.ExpectMessageBox(Question(m_storedImage), IDYES);
    script.ExpectFileDialog(true, renamed.c_str());
    ASSERT_TRUE(m_panel->OpenProjectFile(m_project.c_str()));
    EXPECT_TRUE(script.Done());
    ASSERT_EQ(script.FileDialogs().size(), 1u);
    EXPECT_EQ(script.FileDialogs()[0].initialFolder, (m_folder / "new/projects").c_str());
    EXPECT_EQ(script.FileDialogs()[0].title, "画像を開く");
    CImageRecord* record = Record(renamed);
    ASSERT_NE(record, nullptr);
    // The title comes from the file that was picked, not from the stored name plan.tif.
    EXPECT_EQ(record->GetTitle(), "plan-v2.tif");
    EXPECT_EQ(record->GetProjectPath(), m_project.c_str());
    EXPECT_EQ(record->GetMeasurementSet().GetLines().size(), 1u);
    EXPECT_EQ(record->GetComment(), "memo\r\n");
}

// No, or a cancelled dialog: the image cannot be opened, as before.
TEST_F(ProjectRelocationTest, AGoneImageThatIsNotLocatedOpensNothing) {
    SaveAndMove("projects/p.cld", "scans/plan.tif");
    fs::remove(m_folder / "new/scans/plan.tif");
    // Neither round opens or changes a file, so one project serves both. The empty path in the
    // second round is the cancelled dialog, and both rounds end in the same error, which names the
    // stored path.
    for (bool locate : {false, true}) {
        harness::Script script;
        script.ExpectMessageBox(Question(m_storedImage), locate ? IDYES : IDNO);
        if (locate)
            script.ExpectFileDialog(true, "");
        script.ExpectMessageBox(CString("画像を開けません。\n") + m_storedImage.c_str() +
                                ": 画像ファイルを開けません。");
        EXPECT_FALSE(m_panel->OpenProjectFile(m_project.c_str()));
        EXPECT_TRUE(script.Done()) << locate;
        EXPECT_EQ(Table().GetCount(), 0);
        EXPECT_EQ(m_panel->GetShownImages(), 0);
    }
}

TEST_F(ProjectRelocationTest, AnImageAtItsStoredPathSaysNothing) {
    SaveAndMove("p.cld", "plan.tif");
    fs::rename(m_folder / "new", m_folder / "old");  // back where it was
    // m_project still points into new/, which the rename has just undone, so the path is built
    // afresh.
    ASSERT_TRUE(m_panel->OpenProjectFile((m_folder / "old/p.cld").c_str()));
    ASSERT_NE(Record(m_storedImage), nullptr);
    // The image lies beside the project here too, yet the pane shows the usual count and not
    // kBeside: the stored path goes first.
    EXPECT_EQ(PanelStatus(), "現在表示されている画像数：　1");
}

}  // namespace
