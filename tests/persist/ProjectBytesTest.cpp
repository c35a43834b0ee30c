// A project read and saved again keeps its bytes, and what a save writes
// reads back as it was meant.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "persist/Messages.h"
#include "platform/Codec932.h"
#include "tests/persist/MessageLog.h"
#include "tests/persist/ProjectFiles.h"
#include "tests/persist/TempFolder.h"
#include "tests/persist/Unprivileged.h"

namespace {

// A project with one comment line, as the writer lays it out; the reader
// gives the comment line followed by CR LF, which the writer leaves out again.
std::string ProjectBytes(const std::string& path, const std::string& comment) {
    return "/IMAGEPATH\n" + path + "\n/RULERLIST\n/COMMENT\n" + comment +
           "\n/DISTANCEDATA\n/DATA\n1,1.000000,0.000000,0.000000,1.000000,1.000000\n"
           "/OPTION\n0,255,0,0\n1,0,255,255\n/END\n";
}

CDistanceLine Line(int id) {
    CDistanceLine line;
    line.SetId(id);
    line.SetSegment(C2DLineSegment(C2DCoordinate(0, 0), C2DCoordinate(1, 1)), 1.0);
    return line;
}

}  // namespace

TEST(ProjectBytes, AProjectReadAndSavedAgainKeepsItsBytes) {
    struct Case {
        const char* name;
        std::string path, comment;
    } cases[] = {
        {"bytes that are no CP932",
         "/img/a\x80"
         "b\xA0"
         "c\xFD.tif",
         "\xFE\xFF"},
        {"lead byte before a blank", "/img/\x82 x.tif", "\x82 \x82"},
        {"unassigned pairs", "/img/\x85\x40.tif", "\xEB\x80\xEF\xFC"},
        {"characters with two codes", "/img/\x87\x9A\xED\x40.tif", "\xEE\xF9\xFA\x54\xFA\x4A"},
        {"valid Japanese between", "/\x89\xE6\x91\x9C/\x80.tif",
         "\x83\x52\x83\x81\x83\x93\x83\x67\x87\x9A"},
        {"escapes of lead bytes before trail-like ASCII", "/\x88@.tif", "\x88~\x81"},
    };
    for (const Case& c : cases) {
        CTempFolder dir;
        WriteBytes(dir / "in.cld", ProjectBytes(c.path, c.comment));
        Project p = ReadProject(dir / "in.cld");
        ASSERT_TRUE(p.ok) << c.name;
        ASSERT_TRUE(WriteProject(dir / "out.cld", p)) << c.name;
        EXPECT_EQ(ReadBytes(dir / "out.cld"), ProjectBytes(c.path, c.comment)) << c.name;
    }
}

// Bytes that are no CP932 stay in the text as characters of their own, so
// that an edited comment keeps them, and the file stays CP932.
TEST(ProjectBytes, AnEditedCommentKeepsItsForeignBytesAndTheFileStaysCP932) {
    CTempFolder dir;
    WriteBytes(dir / "in.cld", ProjectBytes("/a.tif", "\x82\xA0\x80\xFF"));
    Project p = ReadProject(dir / "in.cld");
    ASSERT_TRUE(p.ok);
    CString edited = CString(p.comment.str()) + "追記";  // as the comment dialog gives it back
    ASSERT_TRUE(WriteProject(dir / "out.cld", p.imagePath, p.set, edited, p.rulers));
    EXPECT_EQ(ReadBytes(dir / "out.cld"),
              ProjectBytes("/a.tif", "\x82\xA0\x80\xFF\r\n\x92\xC7\x8B\x4C"));
}

TEST(ProjectBytes, CharactersShowAsThemselvesAndThePathNamesItsFile) {
    CTempFolder dir;
    std::filesystem::create_directory(dir / "∵纊");
    WriteBytes(dir / "∵纊/scan.tif", "image");
    // The folder under the NEC codes of both characters.
    WriteBytes(dir / "in.cld", ProjectBytes(dir / "\x87\x9A\xED\x40/scan.tif", "\x87\x9A"));
    Project p = ReadProject(dir / "in.cld");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.imagePath, (dir / "∵纊/scan.tif").c_str());
    EXPECT_TRUE(std::filesystem::exists(p.imagePath.str()));
    EXPECT_EQ(p.comment, "∵\r\n");
}

// "/DISTANCEDATA" or "/END" on a line of its own would end the comment, and
// the reader would take the rest for the file's sections.
TEST(ProjectBytes, ACommentLineCannotEndTheComment) {
    struct Case {
        CString comment, read;
    } cases[] = {
        {"/END", "/END \r\n"},
        {"/DISTANCEDATA", "/DISTANCEDATA \r\n"},
        {"a\r\n/END", "a\r\n/END \r\n"},
        {"/END\nb\n/DISTANCEDATA\nc", "/END \r\nb\r\n/DISTANCEDATA \r\nc\r\n"},
        {"x\r\n/DISTANCEDATA\r\ny", "x\r\n/DISTANCEDATA\r\ny\r\n"},  // the CR keeps it apart
        {"/END \r\n/ENDING", "/END \r\n/ENDING\r\n"},
    };
    CMeasurementSet set;
    set.AddLine(1, Line(1));
    set.AddLine(2, Line(2));
    for (const Case& c : cases) {
        CTempFolder dir;
        ASSERT_TRUE(WriteProject(dir / "p.cld", "/a.tif", set, c.comment, {}));
        Project p = ReadProject(dir / "p.cld");
        EXPECT_TRUE(p.ok) << c.comment.str();
        EXPECT_EQ(p.comment.str(), c.read.str());
        EXPECT_EQ(p.set.GetLines().size(), 2u) << c.comment.str();
    }
}

TEST(ProjectBytes, SavesThatCannotBeMadeShowTheOpenFailureMessage) {
    CTempFolder dir;
    std::filesystem::create_symlink("loop.cld", dir / "loop.cld");
    WriteBytes(dir / "old.cld", "old");
    CMessageLog log;
    EXPECT_FALSE(WriteProject(dir / "new.cld", "/a\nb.tif", CMeasurementSet(), "", {}));
    EXPECT_FALSE(WriteProject(dir / "old.cld", "/a\nb.tif", CMeasurementSet(), "", {}));
    EXPECT_FALSE(WriteProject(dir / "loop.cld", "/a.tif", CMeasurementSet(), "", {}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>(3, persist::kCannotOpenFile));
    EXPECT_EQ(ReadBytes(dir / "old.cld"), "old");
    EXPECT_EQ(dir.EntryCount(), 2u);
}

TEST(ProjectBytes, AReadOnlyProjectIsNotReplaced) {
    CTempFolder dir;
    const std::string file = dir / "p.cld";
    WriteBytes(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    ASSERT_TRUE(CUnprivileged::Own(dir.Path()) && CUnprivileged::Own(file));
    int result = CUnprivileged::Run([&] {
        CMessageLog log;
        bool written = WriteProject(file, "/a.tif", CMeasurementSet(), "", {});
        return written                                                             ? 1
               : log.Texts() == std::vector<std::string>{persist::kCannotOpenFile} ? 0
                                                                                   : 2;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(file), "old");
}
