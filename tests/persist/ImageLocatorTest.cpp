// Finding a project's image again after its folder was moved, and the
// relative position a save keeps for that after the layout's "/END".

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "persist/ImageLocator.h"
#include "persist/ProjectKeywords.h"
#include "tests/persist/MessageLog.h"
#include "tests/persist/ProjectFiles.h"
#include "tests/persist/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A file with something in it at dir/relative, folders made on the way.
std::string Touch(const CTempFolder& dir, const std::string& relative) {
    const fs::path path = dir.Path() / relative;
    // The parent folders are made first, so a case can name a nested file such as
    // "scans/2024/plan.TIF" without preparing its folders.
    fs::create_directories(path.parent_path());
    WriteBytes(path.string(), "image");
    return path.string();
}

// Saves a project at dir/projectAt for the image at dir/imageAt, as the
// panel does, then moves the whole folder to a new one and gives back where
// the project is now.
std::string SaveAndMoveFolder(const CTempFolder& dir, const std::string& projectAt,
                              const std::string& imageAt) {
    // Image and project both go under "old", so the single rename below moves them together and
    // leaves their position relative to each other unchanged.
    const std::string image = Touch(dir, "old/" + imageAt);
    const std::string project = dir / ("old/" + projectAt);
    fs::create_directories(fs::path(project).parent_path());
    Project p;
    // The absolute path stored here points into "old". It names nothing once the folder is
    // renamed, which forces the later lookup past the stored path to its fallbacks.
    p.imagePath = image.c_str();
    // Worked out while both names still lie under "old". For an image in the project's own folder
    // the result is empty and no block is written, so the side by side cases rest on the file name
    // alone.
    p.extensions.m_strRelativeImagePath = RelativeImagePath(project.c_str(), image.c_str());
    // EXPECT and not ASSERT, because an ASSERT macro returns without a value and so cannot stand
    // in a function that returns a string.
    EXPECT_TRUE(WriteProject(project, p));
    fs::rename(dir / "old", dir / "new");
    return dir / ("new/" + projectAt);
}

// Both paths come from the file as read back, not from the Project that was saved, so a lookup
// succeeds only if writing and reading kept what it needs.
ImageLocation LocateFromFile(const std::string& project) {
    Project p = ReadProject(project);
    EXPECT_TRUE(p.ok) << project;
    return LocateImage(project.c_str(), p.imagePath, p.extensions.m_strRelativeImagePath);
}

}  // namespace

// Each case moves a folder that holds project and image and looks again.
TEST(ImageLocator, FindsTheImageOfAMovedFolder) {
    // In the sibling case the project in "projects" stores "../scans/2024/plan.TIF", which leads
    // from new/projects to new/scans/2024 after the move.
    struct Case {
        const char* name;
        std::string projectAt, imageAt;  // inside the folder that moves
        ImageFinding kind;
        std::string foundAt;  // inside the moved folder
    } cases[] = {
        {"side by side", "p.cld", "plan.tif", ImageFinding::BesideProject, "plan.tif"},
        {"image in a subfolder", "p.cld", "scans/plan.tif", ImageFinding::AtRelativePosition,
         "scans/plan.tif"},
        {"image in a sibling folder", "projects/p.cld", "scans/2024/plan.TIF",
         ImageFinding::AtRelativePosition, "scans/2024/plan.TIF"},
        {"Japanese names", "案件/計測.cld", "図面/平面図 1階.jpg",
         ImageFinding::AtRelativePosition, "図面/平面図 1階.jpg"},
        {"Japanese names side by side", "計測.cld", "平面図.bmp", ImageFinding::BesideProject,
         "平面図.bmp"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, since the helper renames "old" to "new" and a rename onto
        // a folder left filled by the previous case would fail.
        CTempFolder dir;
        const std::string project = SaveAndMoveFolder(dir, c.projectAt, c.imageAt);
        const ImageLocation found = LocateFromFile(project);
        EXPECT_EQ(found.m_kind, c.kind) << c.name;
        // Compared as plain text, so the path given back must be free of "..":
        // "new/projects/../scans/2024/plan.TIF" would name the same file and still fail here.
        EXPECT_EQ(found.m_strPath, (dir / ("new/" + c.foundAt)).c_str()) << c.name;
    }
}

TEST(ImageLocator, TheStoredPathComesFirst) {
    CTempFolder dir;
    const std::string stored = Touch(dir, "scans/plan.tif");
    Touch(dir, "projects/plan.tif");  // a copy beside the project is not taken
    // All three ways lead to an existing file, and the relative position even leads to the stored
    // one, so m_kind is what tells those two apart. The project file itself is never created; its
    // path alone is enough.
    const ImageLocation found =
        LocateImage((dir / "projects/p.cld").c_str(), stored.c_str(), "../scans/plan.tif");
    EXPECT_EQ(found.m_kind, ImageFinding::AtStoredPath);
    EXPECT_EQ(found.m_strPath, stored.c_str());
}

TEST(ImageLocator, TheFileBesideTheProjectComesBeforeTheRelativePosition) {
    CTempFolder dir;
    const std::string beside = Touch(dir, "p/plan.tif");
    Touch(dir, "scans/plan.tif");
    // The two candidates are separate files, p/plan.tif and scans/plan.tif, so the path found
    // shows which one was preferred.
    const ImageLocation found =
        LocateImage((dir / "p/p.cld").c_str(), "/gone/plan.tif", "../scans/plan.tif");
    EXPECT_EQ(found.m_kind, ImageFinding::BesideProject);
    EXPECT_EQ(found.m_strPath, beside.c_str());
}

TEST(ImageLocator, ARenamedOrMissingImageIsNotFound) {
    CTempFolder dir;
    const std::string project = SaveAndMoveFolder(dir, "projects/p.cld", "scans/plan.tif");
    // The renamed image still lies in the folder that the relative position leads to. Only its
    // name differs, and no other file in that folder is taken in its place.
    fs::rename(dir / "new/scans/plan.tif", dir / "new/scans/plan-v2.tif");
    EXPECT_FALSE(LocateFromFile(project).IsFound()) << "renamed";
    fs::remove(dir / "new/scans/plan-v2.tif");
    const ImageLocation gone = LocateFromFile(project);
    EXPECT_FALSE(gone.IsFound()) << "gone";
    EXPECT_TRUE(gone.m_strPath.IsEmpty());
}

TEST(ImageLocator, OnlyRegularFilesCount) {
    CTempFolder dir;
    // Every candidate is a folder: p/plan.tif beside the project, and scans/plan.tif both as the
    // stored path and as the relative position. A check for mere existence would accept them.
    fs::create_directories(dir.Path() / "p/plan.tif");  // a folder of the image's name
    fs::create_directories(dir.Path() / "scans/plan.tif");
    EXPECT_FALSE(LocateImage((dir / "p/p.cld").c_str(), (dir / "scans/plan.tif").c_str(),
                             "../scans/plan.tif")
                     .IsFound());
}

TEST(ImageLocator, AWindowsPathIsLookedForByItsFileName) {
    CTempFolder dir;
    const std::string beside = Touch(dir, "平面図.tif");
    // With an empty relative position, only the name after the last backslash, looked for beside
    // the project, can lead to the file.
    const ImageLocation found =
        LocateImage((dir / "p.cld").c_str(), "C:\\図面\\平面図.tif", CString());
    EXPECT_EQ(found.m_kind, ImageFinding::BesideProject);
    EXPECT_EQ(found.m_strPath, beside.c_str());
}

TEST(ImageLocator, ARelativeProjectPathIsTakenFromTheWorkingFolder) {
    CTempFolder dir;
    const std::string image = Touch(dir, "scans/plan.tif");
    // The working folder belongs to the whole process. It is put back before the checks, so later
    // tests do not start in a folder that is gone.
    const fs::path before = fs::current_path();
    fs::create_directories(dir.Path() / "projects");
    fs::current_path(dir.Path() / "projects");
    const ImageLocation found = LocateImage("p.cld", "/gone/plan.tif", "../scans/plan.tif");
    const CString relative = RelativeImagePath("p.cld", image.c_str());
    fs::current_path(before);
    EXPECT_EQ(found.m_kind, ImageFinding::AtRelativePosition);
    EXPECT_EQ(found.m_strPath, image.c_str());
    EXPECT_EQ(relative, "../scans/plan.tif");
}

TEST(ImageLocator, RelativePathsOfImagesOutsideTheProjectFolder) {
    // No file is created for these cases, so the answers follow from the text of the paths:
    // "/w/x/../plan.tif" counts as lying in /w, and /a/b/c needs three steps up to reach
    // "/plan.tif".
    struct Case {
        const char* project;
        const char* image;
        const char* relative;  // empty: no block
    } cases[] = {
        {"/w/p.cld", "/w/plan.tif", ""},  // found beside the project anyway
        {"/w/./p.cld", "/w/x/../plan.tif", ""},
        {"/w/p.cld", "/w/scans/plan.tif", "scans/plan.tif"},
        {"/w/projects/p.cld", "/w/scans/plan.tif", "../scans/plan.tif"},
        {"/a/b/c/p.cld", "/plan.tif", "../../../plan.tif"},
        {"/案件/計測.cld", "/図面/平面図.tif", "../図面/平面図.tif"},
        {"/w/p.cld", "C:\\scans\\plan.tif", ""},  // not a path of this system
        {"/w/p.cld", "scans/plan.tif", ""},
        {"/w/p.cld", "/w/scans/", ""},
        {"/w/p.cld", "/w/sc\nans/plan.tif", ""},
        {"/w/p.cld", "/w/sc\rans/plan.tif", ""},
        {"/w/p.cld", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelativeImagePath(c.project, c.image), c.relative) << c.project << " " << c.image;
}

// A project saved beside its image stays the file it always was; one saved
// elsewhere gains the block after "/END", which readers of the layout alone
// never see.
TEST(ImageLocator, TheRelativeBlockFollowsTheEndOnlyWhenNeeded) {
    CTempFolder dir;
    Project p;
    p.imagePath = (dir / "plan.tif").c_str();
    p.comment = "c";
    // The exact bytes expected of a project without rulers or lines: their headings stay, with
    // nothing beneath them.
    const std::string layout =
        "/IMAGEPATH\n" + p.imagePath.str() + "\n/RULERLIST\n/COMMENT\nc\n/DISTANCEDATA\n/END\n";
    p.extensions.m_strRelativeImagePath = RelativeImagePath((dir / "beside.cld").c_str(), p.imagePath);
    ASSERT_TRUE(WriteProject(dir / "beside.cld", p));
    EXPECT_EQ(ReadBytes(dir / "beside.cld"), layout);

    fs::create_directories(dir.Path() / "sub");
    // The same Project is saved again with only this field changed, so any difference between the
    // two files comes from the block.
    p.extensions.m_strRelativeImagePath = RelativeImagePath((dir / "sub/p.cld").c_str(), p.imagePath);
    ASSERT_TRUE(WriteProject(dir / "sub/p.cld", p));
    EXPECT_EQ(ReadBytes(dir / "sub/p.cld"), layout + "/RELATIVEIMAGE\n../plan.tif\n/END\n");
    Project read = ReadProject(dir / "sub/p.cld");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.extensions.m_strRelativeImagePath, "../plan.tif");
    // The block is taken into its own field and is not held a second time among the kept blocks.
    EXPECT_TRUE(read.extensions.m_keptBlocks.empty());
    // A reader of the layout alone still gets the image path, undisturbed by what follows the
    // first "/END".
    EXPECT_EQ(ReadProjectLayout(dir / "sub/p.cld").imagePath, p.imagePath);
}

TEST(ImageLocator, TheRelativePathIsWrittenInTheFilesEncoding) {
    CTempFolder dir;
    Project p;
    p.imagePath = "/w/平面図.tif";
    p.extensions.m_strRelativeImagePath = "../平面図.tif";
    ASSERT_TRUE(WriteProject(dir / "p.cld", p));
    const std::string bytes = ReadBytes(dir / "p.cld");
    // 平面図 in CP932, as the path line above it.
    const std::string cp932 = "\x95\xBD\x96\xCA\x90\x7D";
    // The search is for raw bytes: the three characters must appear as six CP932 bytes, where
    // UTF-8 would take nine.
    EXPECT_NE(bytes.find("/IMAGEPATH\n/w/" + cp932 + ".tif\n"), std::string::npos);
    EXPECT_NE(bytes.find("/RELATIVEIMAGE\n../" + cp932 + ".tif\n/END\n"), std::string::npos);
    EXPECT_EQ(ReadProject(dir / "p.cld").extensions.m_strRelativeImagePath, "../平面図.tif");
}

TEST(ImageLocator, ABadRelativeBlockIsIgnoredWithANote) {
    // The layout is complete with its own "/END", so each tail below starts where the extra blocks
    // begin.
    const std::string layout = "/IMAGEPATH\n/w/plan.tif\n/RULERLIST\n/COMMENT\n/DISTANCEDATA\n/END\n";
    struct Case {
        const char* fixture;
        std::string tail;
        const char* relative;
        // Whether reading leaves a note. A note does not mean that nothing was read: of two blocks
        // the first gives "a.tif" and the second is only noted, while a block without its "/END"
        // gives no path at all.
        bool noted;
    } cases[] = {
        {"relative-image.cld", "/RELATIVEIMAGE\nscans/plan.tif\n/END\n", "scans/plan.tif", false},
        {"relative-image-of-two-lines.cld", "/RELATIVEIMAGE\na.tif\nb.tif\n/END\n", "", true},
        {"relative-image-with-crlf.cld", "/RELATIVEIMAGE\na.tif\r\n/END\n", "", true},
        {"relative-image-empty.cld", "/RELATIVEIMAGE\n/END\n", "", true},
        {"relative-image-of-an-empty-line.cld", "/RELATIVEIMAGE\n\n/END\n", "", true},
        {"relative-image-twice.cld", "/RELATIVEIMAGE\na.tif\n/END\n/RELATIVEIMAGE\nb.tif\n/END\n",
         "a.tif", true},
        {"relative-image-without-end.cld", "/RELATIVEIMAGE\na.tif\n", "", true},
    };
    CTempFolder dir;
    for (const Case& c : cases) {
        // Set up before the read, so that a message box raised by it would be recorded. The check
        // at the end of the loop shows that a bad block leaves only the note.
        CMessageLog log;
        WriteBytes(dir / c.fixture, layout + c.tail);
        Project p = ReadProject(dir / c.fixture);
        EXPECT_TRUE(p.ok) << c.fixture;
        EXPECT_EQ(p.extensions.m_strRelativeImagePath, c.relative) << c.fixture;
        EXPECT_EQ(p.note.IsEmpty(), !c.noted) << c.fixture;
        // A bad block is dropped, not carried along as a kept one.
        EXPECT_TRUE(p.extensions.m_keptBlocks.empty()) << c.fixture;
        EXPECT_TRUE(log.Texts().empty()) << c.fixture;
    }
}

TEST(ImageLocator, ARelativePathThatWouldSplitItsLineIsNotWritten) {
    CTempFolder dir;
    Project p;
    p.imagePath = "/w/plan.tif";
    // Written as it stands, "a\nb.tif" would fill two lines of the block, the form that the reader
    // rejects above. The save still succeeds and leaves the block out, whereas a line break in the
    // image path itself makes a save fail.
    for (const char* relative : {"a\nb.tif", "a\rb.tif"}) {
        p.extensions.m_strRelativeImagePath = relative;
        ASSERT_TRUE(WriteProject(dir / "p.cld", p));
        EXPECT_EQ(ReadBytes(dir / "p.cld").find(project::kRelativeImage), std::string::npos);
    }
}
