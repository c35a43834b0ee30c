/*
 * Sends projects through the writer and the reader by way of small files in a temporary folder,
 * and compares either the exact bytes or the values that come back. Hand-written bytes take the
 * place of the writer where the reader has to cope with odd or damaged input. Failing calls run
 * under a CMessageLog, so the message shown is checked along with the result. The locale test
 * changes settings of the whole process, which the other tests share.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>

#include "persist/Messages.h"
#include "persist/ProjectReader.h"
#include "persist/ProjectWriter.h"
#include "platform/Codec932.h"
#include "tests/persist/MessageLog.h"
#include "tests/persist/ProjectFiles.h"
#include "tests/persist/TempFolder.h"

namespace {

// The default colours are the ones the reader starts from, so a test of colours has to pass others
// to tell a value read from a default.
CDistanceLine Line(int id, double x1, double y1, double x2, double y2, double mm,
                   COLORREF c0 = RGB(255, 0, 0), COLORREF c1 = RGB(0, 255, 255)) {
    CDistanceLine line;
    line.SetId(id);
    line.SetSegment(C2DLineSegment(C2DCoordinate(x1, y1), C2DCoordinate(x2, y2)), mm);
    CLineColorList colors;
    colors.SetAt(0, c0);
    colors.SetAt(1, c1);
    line.SetColors(colors);
    return line;
}

RulerEntry Ruler(double length, double tick, int unit, bool vertical, double x, double y) {
    RulerEntry r;
    r.m_dLength = length, r.m_dTick = tick, r.m_nUnit = unit, r.m_bVertical = vertical;
    r.m_dX = x, r.m_dY = y;
    return r;
}

struct Points {
    double x1, y1, x2, y2, mm;
};

Points PointsOf(const CDistanceLine& line) {
    C2DLineSegment segment;
    Points p{};
    line.GetSegment(segment, p.mm);
    C2DCoordinate a, b;
    segment.GetEndPoints(a, b);
    // The right side is built first, so the p.mm that GetSegment filled in is carried over before
    // p is replaced.
    p = {a.x, a.y, b.x, b.y, p.mm};
    return p;
}

const std::string kHeader = "/IMAGEPATH\n/img/a.tif\n/RULERLIST\n/COMMENT\nc\n";

}  // namespace

TEST(ProjectFile, RoundTripKeepsEverythingButTheSelection) {
    CTempFolder dir;
    CMeasurementSet set;
    // The lengths and points go past six decimals on purpose: 35.9210244842 is written as
    // 35.921024 and 0.0000004 as 0.000000, both within the 0.0000005 allowed below. The rulers'
    // values fit into six decimals and are compared exactly.
    set.AddLine(3, Line(3, 0, 0, 300, 150, 35.9210244842, RGB(1, 2, 3), RGB(4, 5, 6)));
    set.AddLine(7, Line(7, -1.25, 2.5, 1e6, 0.0000004, 0.1));
    set.SelectLines({7});
    RulerEntry selected = Ruler(10, 1, 0, true, -12.75, 3.5);
    selected.m_bSelected = true;
    std::vector<RulerEntry> rulers{Ruler(100, 10, 3, false, 120.5, 64), selected};
    const CString path = "/home/user/画像/ｻﾝﾌﾟﾙ①.tif";
    ASSERT_TRUE(WriteProject(dir / "p.cld", path, set, "一行目\r\n二行目", rulers));

    Project p = ReadProject(dir / "p.cld");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.imagePath, path);
    EXPECT_EQ(p.comment, "一行目\r\n二行目\r\n");
    ASSERT_EQ(p.rulers.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(p.rulers[i].m_dLength, rulers[i].m_dLength);
        EXPECT_EQ(p.rulers[i].m_dTick, rulers[i].m_dTick);
        EXPECT_EQ(p.rulers[i].m_nUnit, rulers[i].m_nUnit);
        EXPECT_EQ(p.rulers[i].m_bVertical, rulers[i].m_bVertical);
        EXPECT_EQ(p.rulers[i].m_dX, rulers[i].m_dX);
        EXPECT_EQ(p.rulers[i].m_dY, rulers[i].m_dY);
        EXPECT_FALSE(p.rulers[i].m_bSelected);
    }
    ASSERT_EQ(p.set.GetLines().size(), 2u);
    for (const auto& [id, written] : set.GetLines()) {
        const CDistanceLine& read = p.set.GetLines().at(id);
        EXPECT_EQ(read.GetId(), id);
        EXPECT_FALSE(read.IsSelected());
        EXPECT_EQ(read.GetColors(), written.GetColors());
        Points a = PointsOf(written), b = PointsOf(read);
        for (auto [w, r] :
             {std::pair{a.x1, b.x1}, {a.y1, b.y1}, {a.x2, b.x2}, {a.y2, b.y2}, {a.mm, b.mm}})
            EXPECT_NEAR(r, w, 5e-7);
    }
    EXPECT_TRUE(p.set.GetSelection().empty());
    EXPECT_EQ(p.set.GetNextId(), 8);
}

// The reader ends every comment line with CR LF; without the writer leaving
// the closing one out, each save and read would add an empty line.
TEST(ProjectFile, ACommentKeepsItsLinesOverSavesAndReads) {
    // Held "a" is written as the line "a" and read as "a" with CR LF; the next save drops that
    // line end again, so the text stays the same from then on. An empty comment still takes one
    // empty line in the file and therefore reads as a single CR LF.
    struct Case {
        const char* held;
        const char* afterRead;  // what every later read gives
    };
    const Case cases[] = {
        {"a\r\n", "a\r\n"},        {"a", "a\r\n"},   {"", "\r\n"},
        {"a\r\n\r\n", "a\r\n\r\n"}, {"a\r\nb", "a\r\nb\r\n"},
        // A last line that is a keyword keeps its place with a trailing blank,
        // as any other such line does, and the lines after it stay lines.
        {"a\r\n/END\r\n", "a\r\n/END \r\n"},
        {"/DISTANCEDATA\r\n", "/DISTANCEDATA \r\n"},
        {"/END", "/END \r\n"},
    };
    for (const Case& c : cases) {
        CTempFolder dir;
        CString comment = c.held;
        // The first save may change the text, so two more start from what was read and must give
        // it back unchanged.
        for (int save = 0; save < 3; ++save) {
            ASSERT_TRUE(WriteProject(dir / "p.cld", "x", CMeasurementSet(), comment, {}));
            Project p = ReadProject(dir / "p.cld");
            EXPECT_EQ(p.comment, c.afterRead) << "save " << save << " of " << c.held;
            comment = p.comment;
        }
    }
}

TEST(ProjectFile, EveryCP932CharacterSurvivesAWriteAndARead) {
    // All double-byte characters, fifty to a comment line.
    CString comment;
    int count = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // Trail bytes overlap ASCII and include 5C, the backslash, so code that looks at single
        // bytes would show up here. None is a CR or LF, so no character can split a line.
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            CString c = cp932::Decode({static_cast<char>(lead), static_cast<char>(trail)});
            // Escapes (EF 9E 80 to EF 9F BF) stand for bytes that are no
            // character, and joined they could pair.
            if (c.Find("\xEF\x9E") >= 0 || c.Find("\xEF\x9F") >= 0)
                continue;
            comment += c;
            if (++count % 50 == 0)
                comment += "\r\n";
        }
    }
    comment += "ｱｲｳ ~\\";
    CTempFolder dir;
    ASSERT_TRUE(WriteProject(dir / "p.cld", "/画像.bmp", CMeasurementSet(), comment, {}));
    // Without a UTF-8 mark the text did go through CP932. In UTF-8 the comparison below would
    // succeed without testing that code page.
    EXPECT_NE(ReadBytes(dir / "p.cld").substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(ReadProject(dir / "p.cld").comment, comment + "\r\n");
}

TEST(ProjectFile, WritesTheExactLayout) {
    // In a "/DATA" line the length comes second, ahead of the end points, although Line takes it
    // last. Line ends are a bare LF except inside the comment, where the CR LF between its lines
    // is kept.
    struct Case {
        const char* name;
        std::vector<RulerEntry> rulers;
        std::vector<CDistanceLine> lines;
        CString comment;
        std::string bytes;
    } cases[] = {
        {"empty",
         {},
         {},
         "",
         "/IMAGEPATH\nC:\\a.tif\n/RULERLIST\n/COMMENT\n\n/DISTANCEDATA\n/END\n"},
        {"full",
         {Ruler(100, 10, 3, false, 120.5, 64), Ruler(5, 0.5, 0, true, -1, 0)},
         {Line(1, 0, 0, 300, 150, 35.921024), Line(4, 1.5, 2, 3, 4.25, 0.5, RGB(9, 8, 7), 0)},
         "あ\r\nb",
         "/IMAGEPATH\nC:\\a.tif\n/RULERLIST\n"
         "100.000000,10.000000,3,0,120.500000,64.000000,0\n"
         "5.000000,0.500000,0,1,-1.000000,0.000000,0\n"
         "/COMMENT\n\x82\xA0\r\nb\n/DISTANCEDATA\n"
         "/DATA\n1,35.921024,0.000000,0.000000,300.000000,150.000000\n"
         "/OPTION\n0,255,0,0\n1,0,255,255\n"
         "/DATA\n4,0.500000,1.500000,2.000000,3.000000,4.250000\n"
         "/OPTION\n0,9,8,7\n1,0,0,0\n/END\n"},
    };
    CTempFolder dir;
    for (const Case& c : cases) {
        CMeasurementSet set;
        for (const CDistanceLine& line : c.lines)
            set.AddLine(line.GetId(), line);
        ASSERT_TRUE(WriteProject(dir / "p.cld", "C:\\a.tif", set, c.comment, c.rulers));
        EXPECT_EQ(ReadBytes(dir / "p.cld"), c.bytes) << c.name;
    }
}

TEST(ProjectFile, ReadsTheFormatsOddities) {
    CTempFolder dir;
    {  // Only "/END" with its CR is not a keyword, so the reader skips on
       // through the rest and finds no end.
        CMessageLog log;
        Project p = ReadBytesAsProject(dir, "/IMAGEPATH\r\np\r\n/RULERLIST\r\n/END\r\n");
        EXPECT_FALSE(p.ok);
        EXPECT_TRUE(p.imagePath.IsEmpty());
        EXPECT_EQ(log.Texts(), std::vector<std::string>{persist::kBadProjectFormat});
    }
    {  // A "/RULERLIST" with CR is skipped with the pass, and the ruler line
       // after it with the next one.
        Project p = ReadBytesAsProject(
            dir,
            "/IMAGEPATH\np\n/RULERLIST\r\n1,1,0,0,0,0,0\n/COMMENT\nc\r\n/DISTANCEDATA\n/END\n");
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.imagePath, "p");
        EXPECT_TRUE(p.rulers.empty());
        EXPECT_EQ(p.comment, "c\r\n");  // trailing CR removed, CR LF added
    }
    {  // A first line that is not "/IMAGEPATH" is skipped; blanks before
       // numbers and text after the last one are allowed; direction 2 is
       // horizontal, 1 vertical.
        Project p = ReadBytesAsProject(dir,
                                       "junk\n/IMAGEPATH\np\n/RULERLIST\n"
                                       " 1.5, 2,3,2,4,5,0 and more\n1,1,0,1,0,0,9\n"
                                       "/COMMENT\n/DISTANCEDATA\n/END\n");
        ASSERT_TRUE(p.ok);
        ASSERT_EQ(p.rulers.size(), 2u);
        EXPECT_EQ(p.rulers[0].m_dLength, 1.5);
        EXPECT_EQ(p.rulers[0].m_nUnit, 3);
        EXPECT_FALSE(p.rulers[0].m_bVertical);
        EXPECT_TRUE(p.rulers[1].m_bVertical);
        EXPECT_TRUE(p.comment.IsEmpty());
    }
    {  // Sections may be missing; the next id follows the highest id read.
        Project p = ReadBytesAsProject(dir,
                                       "/IMAGEPATH\np\n/DISTANCEDATA\n/DATA\n9,1,0,0,1,1\n"
                                       "/DATA\n2,1,0,0,1,1\n/END\n");
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.set.GetLines().size(), 2u);
        EXPECT_EQ(p.set.GetNextId(), 10);
    }
}

// Values carry over from record to record. Record 2 has no "/OPTION" and so takes both colours of
// record 1. The record with id 0 is not stored, yet record 3, whose negative length makes it
// ignore its own points, gets 30 and 6 from it. Slot 5 in the last "/OPTION" does not exist and
// changes nothing.
TEST(ProjectFile, DataRecordsInheritFromThePreviousRecord) {
    CTempFolder dir;
    Project p = ReadBytesAsProject(dir, kHeader +
                                            "/DISTANCEDATA\n"
                                            "/DATA\n1,-5,1,1,2,2\n/OPTION\n1,1,2,3\n"  // defaults
                                            "/DATA\n2,4,10,10,20,20\n"                 // no option
                                            "/DATA\n0,6,30,30,40,40\n/OPTION\n0,300,0,0\n"
                                            "/DATA\n3,-1,50,50,60,60\n/OPTION\n5,7,7,7\n"
                                            "/END\n");
    ASSERT_TRUE(p.ok);
    const auto& lines = p.set.GetLines();
    ASSERT_EQ(lines.size(), 3u);  // id 0 is not stored
    struct Expect {
        int id;
        double x1, mm;
        COLORREF c0, c1;
    } expected[] = {
        {1, 0, -1, RGB(255, 0, 0), RGB(1, 2, 3)},  // negative length: the defaults
        {2, 10, 4, RGB(255, 0, 0), RGB(1, 2, 3)},
        {3, 30, 6, RGB(44, 0, 0), RGB(1, 2, 3)},  // the id-0 record's points and length
    };
    for (const Expect& e : expected) {
        ASSERT_EQ(lines.count(e.id), 1u) << e.id;
        const CDistanceLine& line = lines.at(e.id);
        EXPECT_EQ(PointsOf(line).x1, e.x1) << e.id;
        EXPECT_EQ(PointsOf(line).mm, e.mm) << e.id;
        EXPECT_EQ(line.GetColors().GetAt(0), e.c0) << e.id;
        EXPECT_EQ(line.GetColors().GetAt(1), e.c1) << e.id;
    }
}

TEST(ProjectFile, DamagedFilesFailWithAMessageAndKeepWhatWasRead) {
    struct Case {
        const char* name;
        std::string bytes;
        int errorLine;
        size_t rulers, lines;
    } cases[] = {
        {"empty", "", 1, 0, 0},
        {"ends in the comment", kHeader, 6, 0, 0},
        {"ends without /END", kHeader + "/DISTANCEDATA\n/DATA\n1,1,0,0,1,1\n", 9, 0, 0},
        {"ends in the colours", kHeader + "/DISTANCEDATA\n/DATA\n1,1,0,0,1,1\n/OPTION\n0,1,1,1", 11,
         0, 0},
        {"short ruler", "/IMAGEPATH\np\n/RULERLIST\n1,1,0,0,0,0,0\n1,1,0,0,0,0\n/COMMENT\n", 5, 1,
         0},
        {"short data", kHeader + "/DISTANCEDATA\n/DATA\n1,1,0,0,1,1\n/DATA\n2,1.5,0,0,1\n/END\n",
         10, 0, 1},
        {"data not a number", kHeader + "/DISTANCEDATA\n/DATA\n/END\n", 8, 0, 0},
    };
    CTempFolder dir;
    for (const Case& c : cases) {
        CMessageLog log;
        WriteBytes(dir / "p.cld", c.bytes);
        CProjectReader reader;
        Project p;
        EXPECT_FALSE(reader.Read((dir / "p.cld").c_str(), p.imagePath, p.set, p.comment, p.rulers))
            << c.name;
        EXPECT_EQ(reader.GetErrorLine(), c.errorLine) << c.name << ": " << reader.GetErrorReason();
        EXPECT_EQ(p.rulers.size(), c.rulers) << c.name;
        EXPECT_EQ(p.set.GetLines().size(), c.lines) << c.name;
        EXPECT_EQ(log.Texts(), std::vector<std::string>{persist::kBadProjectFormat}) << c.name;
        EXPECT_EQ(log.Types(), std::vector<UINT>{MB_OK});
    }
}

// A missing file, a folder path that runs through a plain file, and a folder in place of the file.
// None of these depends on permissions, so they fail for root as well.
TEST(ProjectFile, FilesThatCannotBeOpenedAreReported) {
    CTempFolder dir;
    CMessageLog log;
    EXPECT_FALSE(ReadProject(dir / "missing.cld").ok);
    WriteBytes(dir / "plain", "x");
    EXPECT_FALSE(WriteProject(dir / "plain/p.cld", "x", CMeasurementSet(), "", {}));
    EXPECT_FALSE(WriteProject(dir.Path().string(), "x", CMeasurementSet(), "", {}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>(3, persist::kCannotOpenFile));
}

TEST(ProjectFile, TextsBeyondCP932GoToUtf8WithAMark) {
    CTempFolder dir;
    // The é is not in CP932, which moves the whole file to UTF-8, the comment included, though
    // CP932 could hold that.
    const CString path = "/home/josé/写真.tif";
    ASSERT_TRUE(WriteProject(dir / "p.cld", path, CMeasurementSet(), "コメント", {}));
    std::string bytes = ReadBytes(dir / "p.cld");
    // 14 is the 3 bytes of the mark and the 11 of the first line with its line feed.
    EXPECT_EQ(bytes.substr(0, 14), "\xEF\xBB\xBF/IMAGEPATH\n");
    EXPECT_NE(bytes.find(path.str()), std::string::npos);
    Project p = ReadProject(dir / "p.cld");
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.imagePath, path);
    EXPECT_EQ(p.comment, "コメント\r\n");
}

// Windowed programs take LC_NUMERIC from the environment; a comma there must
// not reach the file in either direction.
TEST(ProjectFile, ACommaDecimalLocaleChangesNothing) {
    CTempFolder dir;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "cannot build a de_DE locale";
    // LOCPATH makes the C library look for locales in the test's folder, so none has to be
    // installed. It must be set before setlocale.
    setenv("LOCPATH", dir.Path().c_str(), 1);
    if (!setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE locale not usable";
    // Proves that the comma is in force for plain printf; otherwise the test would pass without
    // testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");
    EXPECT_EQ(CString::Formatted("%.1f", 1.5), "1.5");

    CMeasurementSet set;
    set.AddLine(1, Line(1, 0.5, 1.25, 2, 3, 4.75));
    ASSERT_TRUE(WriteProject(dir / "p.cld", "x", set, "", {Ruler(2.5, 0.5, 1, false, 1.5, 2)}));
    Project p = ReadProject(dir / "p.cld");
    // Back to the "C" locale ahead of the assertions below, which may leave the test early and
    // would hand the comma on to later tests.
    setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");

    std::string bytes = ReadBytes(dir / "p.cld");
    EXPECT_NE(bytes.find("2.500000,0.500000,1,0,1.500000,2.000000,0\n"), std::string::npos);
    EXPECT_NE(bytes.find("1,4.750000,0.500000,1.250000,2.000000,3.000000\n"), std::string::npos);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.rulers.size(), 1u);
    // A reader that followed the locale would stop at the point of "0.500000" and give 0.
    EXPECT_EQ(p.rulers[0].m_dTick, 0.5);
    EXPECT_EQ(PointsOf(p.set.GetLines().at(1)).y1, 1.25);
}
