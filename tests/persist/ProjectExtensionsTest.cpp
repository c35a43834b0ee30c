// The blocks after a project file's "/END": the calibration and blocks of
// other keywords, how they are written and read, and what a damaged one does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persist/Messages.h"
#include "persist/ProjectExtensions.h"
#include "tests/persist/MessageLog.h"
#include "tests/persist/ProjectFiles.h"
#include "tests/persist/TempFolder.h"

namespace {

// The length mm is stored as given, not worked out from the end points, so the caller measures it
// first. Colours are not set here; the "/OPTION" lines of the sample layout show what such a line
// is written with, 255,0,0 in slot 0 and 0,255,255 in slot 1.
CDistanceLine Line(int id, double x1, double y1, double x2, double y2, double mm) {
    CDistanceLine line;
    line.SetId(id);
    line.SetSegment(C2DLineSegment(C2DCoordinate(x1, y1), C2DCoordinate(x2, y2)), mm);
    return line;
}

// An image at 72 dpi with two lines measured from their end points and a
// ruler, the first line selected.
CImageRecord SampleRecord() {
    CImageRecord record;
    record.SetResolution(C2DVector(72, 72));
    record.SetFileResolutionSource(ResolutionSource::Assumed);
    record.SetUnit(UNIT_MM);
    record.SetComment("コメント");
    record.SetImagePath("/scans/plan.tif");
    record.AddRuler(RulerEntry{100, 10, 3, false, 1.5, -2, false});
    CMeasurementSet& set = record.GetMeasurementSet();
    for (int id : {1, 2}) {
        const double x = id * 100.0;
        set.AddLine(id, Line(id, 0, 0, x, 0, set.MeasureMillimetres(C2DVector(), C2DVector(x, 0))));
    }
    set.SelectLines({1});
    return record;
}

// ExtensionsOf gathers the calibration and the kept blocks for the writer's last argument. Without
// that argument Write gives the layout alone, so tests of the blocks have to go through here.
bool WriteRecord(const std::string& file, const CImageRecord& record) {
    return CProjectWriter().Write(file.c_str(), record.GetImagePath(), record.GetMeasurementSet(),
                                  record.GetComment(), record.GetRulers(), ExtensionsOf(record));
}

// What the layout holds of SampleRecord, as the writer has always written it.
const std::string kSampleLayout =
    "/IMAGEPATH\n/scans/plan.tif\n/RULERLIST\n"
    "100.000000,10.000000,3,0,1.500000,-2.000000,0\n"
    "/COMMENT\n\x83\x52\x83\x81\x83\x93\x83\x67\n/DISTANCEDATA\n"
    "/DATA\n1,35.277778,0.000000,0.000000,100.000000,0.000000\n/OPTION\n0,255,0,0\n1,0,255,255\n"
    "/DATA\n2,70.555556,0.000000,0.000000,200.000000,0.000000\n/OPTION\n0,255,0,0\n1,0,255,255\n"
    "/END\n";

// Path, comment, rulers and lines to six decimals, as the file gives them.
std::string LayoutOf(const Project& p) {
    // The rulers' selection and the lines' colours are left out, so two projects that differ only
    // there compare equal. Printed numbers also hide differences below the sixth decimal.
    std::string s = p.imagePath.str() + "|" + p.comment.str() + "|";
    for (const RulerEntry& r : p.rulers)
        s += CString::Formatted("%f,%f,%d,%d,%f,%f|", r.m_dLength, r.m_dTick, r.m_nUnit,
                                r.m_bVertical, r.m_dX, r.m_dY)
                 .str();
    for (const auto& [id, line] : p.set.GetLines()) {
        C2DLineSegment segment;
        double mm = 0;
        line.GetSegment(segment, mm);
        C2DCoordinate a, b;
        segment.GetEndPoints(a, b);
        s += CString::Formatted("%d,%f,%f,%f,%f,%f|", id, mm, a.x, a.y, b.x, b.y).str();
    }
    return s;
}

}  // namespace

TEST(ProjectExtensions, WithoutCalibrationTheFileIsTheLayoutByteForByte) {
    CTempFolder dir;
    CImageRecord record = SampleRecord();
    ASSERT_TRUE(WriteRecord(dir / "new.cld", record));
    EXPECT_EQ(ReadBytes(dir / "new.cld"), kSampleLayout);
    // The same with the writer's call of the layout alone.
    ASSERT_TRUE(CProjectWriter().Write((dir / "old.cld").c_str(), record.GetImagePath(),
                                       record.GetMeasurementSet(), record.GetComment(),
                                       record.GetRulers()));
    EXPECT_EQ(ReadBytes(dir / "old.cld"), kSampleLayout);
    // A calibration made and removed again leaves nothing behind.
    ASSERT_EQ(record.Calibrate(50, UNIT_MM), CalibrationResult::Done);
    ASSERT_TRUE(record.RemoveCalibration());
    ASSERT_TRUE(WriteRecord(dir / "removed.cld", record));
    EXPECT_EQ(ReadBytes(dir / "removed.cld"), kSampleLayout);
}

TEST(ProjectExtensions, TheCalibrationFollowsTheEnd) {
    CTempFolder dir;
    CImageRecord record = SampleRecord();
    // The expected bytes still hold 35.277778 and 70.555556, the lengths at 72 dpi: restoring a
    // calibration sets the resolution but leaves the stored lengths of the lines as they are.
    ASSERT_TRUE(record.RestoreCalibration(C2DVector(203.2, 101.6)));
    ASSERT_TRUE(WriteRecord(dir / "p.cld", record));
    EXPECT_EQ(ReadBytes(dir / "p.cld"),
              kSampleLayout + "/CALIBRATION\n203.200000,101.600000\n/END\n");
}

TEST(ProjectExtensions, ACalibrationRoundTripsThroughTheFile) {
    CTempFolder dir;
    CImageRecord saved = SampleRecord();
    ASSERT_EQ(saved.Calibrate(25, UNIT_MM), CalibrationResult::Done);
    ASSERT_TRUE(WriteRecord(dir / "p.cld", saved));

    Project p = ReadProject(dir / "p.cld");
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.note.IsEmpty());
    ASSERT_TRUE(p.extensions.m_bCalibrated);
    // The file keeps six decimals, so rounding may shift a value by up to half of the last one,
    // 0.0000005.
    EXPECT_NEAR(p.extensions.m_calibration.x, saved.GetResolution().x, 5e-7);
    EXPECT_NEAR(p.extensions.m_calibration.y, saved.GetResolution().y, 5e-7);

    // The image opened again, as the panel opens a project.
    CImageRecord opened;
    opened.SetResolution(C2DVector(72, 72));
    opened.SetUnit(UNIT_MM);
    // The lines bring lengths that were already calibrated when they were saved. ApplyExtensions
    // then puts the calibrated resolution in place of the 72 dpi set above.
    for (const auto& [id, line] : p.set.GetLines())
        opened.GetMeasurementSet().AddLine(id, line);
    ApplyExtensions(p.extensions, opened);
    EXPECT_TRUE(opened.IsCalibrated());
    EXPECT_EQ(opened.GetResolutionSource(), ResolutionSource::Calibration);
    for (int id : {1, 2}) {
        const CMeasurementSet& set = opened.GetMeasurementSet();
        EXPECT_EQ(set.FormatLength(set.GetLines().at(id).GetLength()),
                  saved.GetMeasurementSet().FormatLength(
                      saved.GetMeasurementSet().GetLines().at(id).GetLength()));
    }
    EXPECT_EQ(opened.GetMeasurementSet().FormatLength(
                  opened.GetMeasurementSet().GetLines().at(1).GetLength()),
              "25.0000");
}

// A reader that stops at the first "/END", as every reader of the layout
// does, finds the same project.
TEST(ProjectExtensions, AReaderOfTheLayoutAloneReadsTheSameLines) {
    CTempFolder dir;
    CImageRecord record = SampleRecord();
    ASSERT_EQ(record.Calibrate(25, UNIT_MM), CalibrationResult::Done);
    record.SetKeptProjectBlocks({ProjectBlock{"/POSITION", {"../scans/plan.tif"}}});
    ASSERT_TRUE(WriteRecord(dir / "p.cld", record));
    Project layout = ReadProjectLayout(dir / "p.cld");
    Project full = ReadProject(dir / "p.cld");
    ASSERT_TRUE(layout.ok);
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(LayoutOf(layout), LayoutOf(full));
    EXPECT_EQ(layout.set.GetLines().size(), 2u);
    EXPECT_EQ(layout.set.GetNextId(), full.set.GetNextId());
    EXPECT_FALSE(layout.extensions.m_bCalibrated);
    EXPECT_TRUE(full.extensions.m_bCalibrated);
}

TEST(ProjectExtensions, ADamagedBlockIsIgnoredWithANote) {
    const std::string blocks = std::string(persist::kDamagedProjectBlock);
    const std::string calibration = std::string(persist::kDamagedCalibration);
    struct Case {
        const char* fixture;  // named after the fault
        std::string tail;     // after the layout, whose 18 lines come first
        std::string note;
        int noteLine;
        bool calibrated;
        size_t kept;
    } cases[] = {
        {"calibration-without-end.cld", "/CALIBRATION\n100,100\n", calibration, 19, false, 0},
        {"calibration-of-one-value.cld", "/CALIBRATION\n100\n/END\n", calibration, 19, false, 0},
        {"calibration-of-zero.cld", "/CALIBRATION\n0,100\n/END\n", calibration, 19, false, 0},
        {"calibration-negative.cld", "/CALIBRATION\n-72,72\n/END\n", calibration, 19, false, 0},
        {"calibration-not-a-number.cld", "/CALIBRATION\nnan,nan\n/END\n", calibration, 19, false,
         0},
        {"calibration-beyond-range.cld", "/CALIBRATION\n100,1e9\n/END\n", calibration, 19, false,
         0},
        {"calibration-of-two-lines.cld", "/CALIBRATION\n100,100\n100,100\n/END\n", calibration, 19,
         false, 0},
        {"calibration-empty.cld", "/CALIBRATION\n/END\n", calibration, 19, false, 0},
        {"calibration-twice.cld", "/CALIBRATION\n100,100\n/END\n/CALIBRATION\n200,200\n/END\n",
         calibration, 22, true, 0},
        {"calibration-keyword-with-crlf.cld", "/CALIBRATION\r\n100,100\r\n/END\r\n", blocks, 19,
         false, 0},
        {"text-after-end.cld", "garbage\n/CALIBRATION\n100,100\n/END\n", blocks, 19, true, 0},
        {"a-second-end.cld", "/END\n", blocks, 19, false, 0},
        {"block-without-end.cld", "/POSITION\n1,2\n", blocks, 19, false, 0},
        {"block-without-end-after-a-good-one.cld", "/A\n/END\n/B\nb\n", blocks, 21, false, 1},
    };
    CTempFolder dir;
    for (const Case& c : cases) {
        // A new log for each case, made before the read: damage behind the layout is told by the
        // note alone, while the read succeeds and shows no message.
        CMessageLog log;
        WriteBytes(dir / c.fixture, kSampleLayout + c.tail);
        Project p = ReadProject(dir / c.fixture);
        EXPECT_TRUE(p.ok) << c.fixture;
        EXPECT_EQ(p.note, c.note.c_str()) << c.fixture;
        EXPECT_EQ(p.noteLine, c.noteLine) << c.fixture;
        EXPECT_EQ(p.extensions.m_bCalibrated, c.calibrated) << c.fixture;
        EXPECT_EQ(p.extensions.m_keptBlocks.size(), c.kept) << c.fixture;
        EXPECT_EQ(p.set.GetLines().size(), 2u) << c.fixture;
        EXPECT_TRUE(log.Texts().empty()) << c.fixture;
    }
}

TEST(ProjectExtensions, BlankLinesAfterTheEndAreNoDamage) {
    CTempFolder dir;
    // An empty line, a line of one space and one of a lone CR come before the block, and another
    // empty line after it. Other text in these places would give a note.
    WriteBytes(dir / "p.cld", kSampleLayout + "\n \n\r\n/CALIBRATION\n100,100\n/END\n\n");
    Project p = ReadProject(dir / "p.cld");
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.note.IsEmpty()) << p.note.str();
    EXPECT_TRUE(p.extensions.m_bCalibrated);
    EXPECT_EQ(p.extensions.m_calibration.x, 100);
}

// Blocks of other keywords come back byte for byte, CP932 and stray bytes
// included, and a read and save keeps the whole file.
TEST(ProjectExtensions, BlocksOfOtherKeywordsAreKeptForTheNextSave) {
    // The tail is in the writer's own form, with the calibration first and in six decimals, or the
    // saved bytes could not equal it. "/EMPTY" shows that a block without lines is kept too.
    const std::string tail =
        "/CALIBRATION\n150.000000,75.000000\n/END\n"
        "/POSITION\n../scans/plan.tif\n\x82\xA0\x80\n/END\n"
        "/EMPTY\n/END\n";
    CTempFolder dir;
    WriteBytes(dir / "in.cld", kSampleLayout + tail);
    Project p = ReadProject(dir / "in.cld");
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.note.IsEmpty());
    ASSERT_EQ(p.extensions.m_keptBlocks.size(), 2u);
    EXPECT_EQ(p.extensions.m_keptBlocks[0].m_strKeyword, "/POSITION");
    EXPECT_EQ(p.extensions.m_keptBlocks[0].m_lines.size(), 2u);
    EXPECT_EQ(p.extensions.m_keptBlocks[1].m_strKeyword, "/EMPTY");
    EXPECT_TRUE(p.extensions.m_keptBlocks[1].m_lines.empty());

    // Through a record, as the viewer keeps them between opening and saving.
    CImageRecord record;
    record.SetResolution(C2DVector(72, 72));
    ApplyExtensions(p.extensions, record);
    p.extensions = ExtensionsOf(record);
    ASSERT_TRUE(WriteProject(dir / "out.cld", p));
    // The comment grows by its line end on each read, as the layout's comments do.
    const std::string out = ReadBytes(dir / "out.cld");
    // The first "/END" closes the layout, and 6 is the length of the text searched for. Finding it
    // this way leaves the check independent of how long the layout has become.
    const size_t end = out.find("\n/END\n") + 6;
    EXPECT_EQ(out.substr(end), tail);
}

// Each refused block would come back as something else: two have no keyword after a slash, "/END"
// would close nothing, and "/CALIBRATION" would be taken for the calibration. The line "/END"
// inside "/ENDS" would close that block early, and the line feed inside "/SPLITS" would make two
// lines of one. They are dropped singly, so the write succeeds and "/KEEP" is still written.
TEST(ProjectExtensions, KeptBlocksThatWouldNotReadBackAreLeftOut) {
    CTempFolder dir;
    CImageRecord record = SampleRecord();
    record.SetKeptProjectBlocks({
        ProjectBlock{"NOSLASH", {"a"}},
        ProjectBlock{"/", {}},
        ProjectBlock{"/END", {}},
        ProjectBlock{"/CALIBRATION", {"1,1"}},
        ProjectBlock{"/ENDS", {"/END"}},
        ProjectBlock{"/SPLITS", {"a\nb"}},
        ProjectBlock{"/KEEP", {"x"}},
    });
    ASSERT_TRUE(WriteRecord(dir / "p.cld", record));
    EXPECT_EQ(ReadBytes(dir / "p.cld"), kSampleLayout + "/KEEP\nx\n/END\n");
}
