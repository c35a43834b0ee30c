// The measurement table: its rows and total, the copied and saved texts,
// and how it follows the image's changes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/MeasurementTable.h"
#include "tests/model/ModelFixtures.h"

namespace {

// 254 dpi from the TIFF tags, unit mm: 10 mm, 20 mm and 5 mm, each ± 0.2 mm.
CImageRecord SampleRecord() {
    // At 254 dpi a pixel is 0.1 mm, so the lines of 100, 200 and 50 pixels measure 10, 20 and 5
    // mm. The ids have gaps, so that row number and id cannot be mistaken for each other.
    CImageRecord record = RecordAt(254, 254, ResolutionSource::TiffTags);
    AddMeasuredLine(record, 1, 0, 0, 100, 0);
    AddMeasuredLine(record, 3, 10.5, 20.25, 10.5, 220.25);
    AddMeasuredLine(record, 7, 0, 0, 30, 40);
    return record;
}

// Turns the cells into standard strings, so that whole rows can be compared at once and are
// printed readably when they differ.
std::vector<std::string> CellsOf(const CMeasurementTable::Row& row) {
    std::vector<std::string> cells;
    for (const CString& cell : row.m_cells)
        cells.push_back(cell.str());
    return cells;
}

// Everything the table shows, for comparing two tables: each row's cells with the selection mark
// as one more cell, then the total, which has no mark.
std::vector<std::vector<std::string>> AllCells(const CMeasurementTable& table) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < table.GetRowCount(); ++i) {
        rows.push_back(CellsOf(table.GetRow(i)));
        rows.back().push_back(table.GetRow(i).m_bSelected ? "selected" : "");
    }
    rows.push_back(CellsOf(table.GetTotalRow()));
    return rows;
}

const char* const kTiff = "ファイル（TIFFタグ）";

}  // namespace

TEST(MeasurementTable, OneRowPerLineInIdOrderAndATotal) {
    CImageRecord record = SampleRecord();
    CMeasurementTable table;
    EXPECT_TRUE(table.Refresh(record));
    ASSERT_EQ(table.GetRowCount(), 3);
    using Cells = std::vector<std::string>;
    EXPECT_EQ(CellsOf(table.GetRow(0)),
              (Cells{"1", "0.00", "0.00", "100.00", "0.00", "10.0000", "0.2000", kTiff}));
    EXPECT_EQ(CellsOf(table.GetRow(1)),
              (Cells{"3", "10.50", "20.25", "10.50", "220.25", "20.0000", "0.2000", kTiff}));
    EXPECT_EQ(CellsOf(table.GetRow(2)),
              (Cells{"7", "0.00", "0.00", "30.00", "40.00", "5.0000", "0.2000", kTiff}));
    // The uncertainties are added up plainly, 3 * 0.2 = 0.6, like the lengths, 10 + 20 + 5 = 35.
    EXPECT_EQ(CellsOf(table.GetTotalRow()),
              (Cells{"合計", "", "", "", "", "35.0000", "0.6000", kTiff}));
    EXPECT_EQ(table.GetHeader(), (std::vector<CString>{"ID", "始点X", "始点Y", "終点X", "終点Y",
                                                       "長さ（mm）", "±（mm）", "解像度"}));
    EXPECT_EQ(table.FindRow(3), 1);
    // 4 falls into a gap between the ids and 8 lies beyond the last; neither may return the row
    // next to it.
    EXPECT_EQ(table.FindRow(4), -1);
    EXPECT_EQ(table.FindRow(8), -1);
}

// The end points read as "%.2f" writes them, ties, signs and the largest
// values included.
TEST(MeasurementTable, EndPointsAsPrintfWritesThem) {
    // 0.125 is an exact tie and goes to the even digit, "0.12". The double nearest to 0.005 lies
    // slightly above it, so it gives "0.01". -0.004 keeps its sign as "-0.00". 1e25 and beyond no
    // longer fit a 64-bit integer once counted in hundredths.
    const double values[] = {0.125, 2.675, -0.004, -0.005, 1e6 / 3, 1e25, 1e30, -1e300, 0.0};
    CImageRecord record = RecordAt(254, 254);
    int id = 1;
    for (double v : values)
        record.GetMeasurementSet().AddLine(id, LineWithLength(id, v, -v, v, v, 1)), ++id;
    CMeasurementTable table;
    table.Refresh(record);
    for (int i = 0; i < table.GetRowCount(); ++i) {
        // Ids were given from 1 upwards in the order of the values and rows run in id order, so
        // row i belongs to values[i].
        const double v = values[i];
        const CMeasurementTable::Row& row = table.GetRow(i);
        EXPECT_EQ(row.m_cells[CMeasurementTable::COLUMN_X1], CString::Formatted("%.2f", v));
        EXPECT_EQ(row.m_cells[CMeasurementTable::COLUMN_Y1], CString::Formatted("%.2f", -v));
    }
    EXPECT_EQ(table.GetRow(0).m_cells[CMeasurementTable::COLUMN_X1], "0.12");
    EXPECT_EQ(table.GetRow(3).m_cells[CMeasurementTable::COLUMN_Y1], "0.01");
}

TEST(MeasurementTable, CellsFollowTheDisplaySettings) {
    // A change of the settings and the texts it must give: length and uncertainty of the first
    // row, the total length and the length column's title.
    struct Case {
        const char* name;
        std::function<void(CImageRecord&)> set;
        std::string length, uncertainty, total, header;
    } cases[] = {
        {"cm at 1:50 with the unit",
         [](CImageRecord& r) {
             // 10 mm are 1 cm, times 50 is 50.0; the uncertainty of 0.02 cm becomes 1.0 and the
             // total of 3.5 cm becomes 175.0. In the next case 10 mm at 0.1 mm per pixel are 100
             // pixels, and the scale of 50 is left out of both the value and the title.
             r.SetUnit(UNIT_CM), r.SetScale(50), r.SetShowUnit(true), r.SetDecimals(1);
         },
         "50.0cm", "1.0cm", "175.0cm", "長さ（cm、1:50）"},
        {"pixel ignores the scale", [](CImageRecord& r) { r.SetUnit(UNIT_PIXEL), r.SetScale(50); },
         "100.0000", "2.0000", "350.0000", "長さ（pixel）"},
        {"decimals 0", [](CImageRecord& r) { r.SetDecimals(0); }, "10", "0", "35", "長さ（mm）"},
    };
    for (const auto& c : cases) {
        // A new record for each case, so that no setting carries over from the one before.
        CImageRecord record = SampleRecord();
        c.set(record);
        CMeasurementTable table;
        table.Refresh(record);
        EXPECT_EQ(table.GetRow(0).m_cells[CMeasurementTable::COLUMN_LENGTH], c.length.c_str())
            << c.name;
        EXPECT_EQ(table.GetRow(0).m_cells[CMeasurementTable::COLUMN_UNCERTAINTY],
                  c.uncertainty.c_str())
            << c.name;
        EXPECT_EQ(table.GetTotalRow().m_cells[CMeasurementTable::COLUMN_LENGTH], c.total.c_str())
            << c.name;
        EXPECT_EQ(table.GetHeader()[CMeasurementTable::COLUMN_LENGTH], c.header.c_str()) << c.name;
    }
}

TEST(MeasurementTable, EachSourceHasItsText) {
    const struct {
        ResolutionSource source;
        const char* text;
    } cases[] = {
        {ResolutionSource::TiffTags, "ファイル（TIFFタグ）"},
        {ResolutionSource::BmpPixelsPerMetre, "ファイル（BMP）"},
        {ResolutionSource::Jfif, "ファイル（JFIF）"},
        {ResolutionSource::Exif, "ファイル（EXIF）"},
        {ResolutionSource::Assumed, "解像度不明（72 dpi）"},
    };
    for (const auto& c : cases) {
        CImageRecord record = RecordAt(72, 72, c.source);
        AddMeasuredLine(record, 1, 0, 0, 100, 0);
        CMeasurementTable table;
        table.Refresh(record);
        EXPECT_EQ(table.GetRow(0).m_cells[CMeasurementTable::COLUMN_SOURCE], c.text);
        // The notice belongs to the assumed resolution alone; sources read from a file leave it
        // empty.
        EXPECT_EQ(table.GetNotice().IsEmpty(), c.source != ResolutionSource::Assumed) << c.text;
    }
    CImageRecord record = RecordAt(72, 72, ResolutionSource::Assumed);
    AddMeasuredLine(record, 1, 0, 0, 100, 0);
    // The calibration takes the selected line as its measure, so one is selected before the call.
    record.GetMeasurementSet().SelectLines({1});
    ASSERT_EQ(record.Calibrate(50, UNIT_MM), CalibrationResult::Done);
    CMeasurementTable table;
    table.Refresh(record);
    // A calibrated image no longer counts as one of unknown resolution: the source text changes
    // and the notice goes away, though the record began as Assumed.
    EXPECT_EQ(table.GetRow(0).m_cells[CMeasurementTable::COLUMN_SOURCE], "校正済");
    EXPECT_TRUE(table.GetNotice().IsEmpty());
}

TEST(MeasurementTable, AnEmptyImageHasATotalOfNothing) {
    CImageRecord record = RecordAt(72, 72, ResolutionSource::Assumed);
    CMeasurementTable table;
    table.Refresh(record);
    EXPECT_EQ(table.GetRowCount(), 0);
    // The total row exists without any lines and still names the resolution's source.
    EXPECT_EQ(CellsOf(table.GetTotalRow()),
              (std::vector<std::string>{"合計", "", "", "", "", "0.0000", "0.0000",
                                        "解像度不明（72 dpi）"}));
    // The notice depends on the resolution and not on there being lines to measure.
    EXPECT_EQ(table.GetNotice(), kAssumedResolutionNotice);
}

TEST(MeasurementTable, CopiesTabSeparatedRows) {
    CImageRecord record = SampleRecord();
    CMeasurementTable table;
    table.Refresh(record);
    const std::string source = kTiff;
    // An empty list of ids means all rows and adds the total. A list of chosen ids gives just
    // those rows without a total, and neither form has a header line.
    EXPECT_EQ(table.TsvText({}).str(),
              "1\t0.00\t0.00\t100.00\t0.00\t10.0000\t0.2000\t" + source + "\n" +
                  "3\t10.50\t20.25\t10.50\t220.25\t20.0000\t0.2000\t" + source + "\n" +
                  "7\t0.00\t0.00\t30.00\t40.00\t5.0000\t0.2000\t" + source + "\n" +
                  "合計\t\t\t\t\t35.0000\t0.6000\t" + source + "\n");
    // The chosen rows in id order, each once; unknown ids are skipped.
    EXPECT_EQ(table.TsvText({7, 1, 7, 99}).str(),
              "1\t0.00\t0.00\t100.00\t0.00\t10.0000\t0.2000\t" + source + "\n" +
                  "7\t0.00\t0.00\t30.00\t40.00\t5.0000\t0.2000\t" + source + "\n");
}

TEST(MeasurementTable, SavesUtf8CsvWithAHeader) {
    CImageRecord record = SampleRecord();
    // With the unit shown it follows each number in the cells, while the column titles name it in
    // any case.
    record.SetShowUnit(true);
    CMeasurementTable table;
    table.Refresh(record);
    const std::string source = kTiff;
    // Unlike the copied text, the file begins with a UTF-8 byte order mark and a header line and
    // ends its lines with CR LF. The total still has a cell for each column, so its empty ones
    // leave a run of commas.
    EXPECT_EQ(table.CsvText().str(),
              "\xEF\xBB\xBF"
              "ID,始点X,始点Y,終点X,終点Y,長さ（mm）,±（mm）,解像度\r\n"
              "1,0.00,0.00,100.00,0.00,10.0000mm,0.2000mm," +
                  source + "\r\n" + "3,10.50,20.25,10.50,220.25,20.0000mm,0.2000mm," + source +
                  "\r\n" + "7,0.00,0.00,30.00,40.00,5.0000mm,0.2000mm," + source + "\r\n" +
                  "合計,,,,,35.0000mm,0.6000mm," + source + "\r\n");
}

// After each change the table that followed it shows what a table built anew shows,
// and names the rows that changed.
TEST(MeasurementTable, FollowsEachChangeAsATableBuiltAnew) {
    // The steps run one after another on the same record, so each builds on what the earlier ones
    // left: the deletion removes the lines that the selection step chose. Changing their order
    // would change the expected ids.
    struct Step {
        const char* name;
        std::function<void(CImageRecord&)> change;
        // Also holds the ids of rows that went away, as the deletion of 3 and 7 shows.
        std::vector<int> changed;  // empty: every row made anew
        bool rebuilt;
    } steps[] = {
        {"a committed line",
         [](CImageRecord& r) {
             // The highest id is 7, so the committed line becomes 8.
             CMeasurementSet& set = r.GetMeasurementSet();
             set.AddPoint(C2DVector(0, 0)), set.AddPoint(C2DVector(0, 10));
             set.CommitPendingLine();
         },
         {8},
         false},
        {"a selection",
         [](CImageRecord& r) {
             r.GetMeasurementSet().SelectLines({3, 7});
         },
         {3, 7},
         false},
        {"a deletion",
         [](CImageRecord& r) { r.GetMeasurementSet().DeleteSelectedLines(); },
         {3, 7},
         false},
        {"lines put back among the others",
         [](CImageRecord& r) {
             // After the deletion only 1 and 8 are left. The restored lines belong between them,
             // so their rows must be inserted and not appended.
             r.GetMeasurementSet().RestoreLines(
                 {LineWithLength(2, 0, 0, 1, 1, 3.5), LineWithLength(5, 2, 2, 9, 9, 4.5)});
         },
         {2, 5},
         false},
        {"a stored length",
         [](CImageRecord& r) {
             // Four lengths for the four lines there are by now: 1, 2, 5 and 8.
             r.GetMeasurementSet().SetLengths({1, 2, 3, 4});
         },
         {1, 2, 5, 8},
         false},
        {"the unit", [](CImageRecord& r) { r.SetUnit(UNIT_INCH); }, {}, true},
        {"a calibration",
         [](CImageRecord& r) {
             // Selecting alone would name just row 1. The calibration that follows changes every
             // length, so the refresh reports a rebuild instead.
             r.GetMeasurementSet().SelectLines({1});
             r.Calibrate(3, UNIT_INCH);
         },
         {},
         true},
        {"nothing", [](CImageRecord&) {}, {}, false},
    };
    CImageRecord record = SampleRecord();
    CMeasurementTable table;
    // The first refresh fills the table before the loop; without it the first step would be
    // reported together with the lines already there.
    table.Refresh(record);
    for (const Step& step : steps) {
        step.change(record);
        const bool changed = table.Refresh(record);
        // Refresh returns true exactly when something changed. The last step changes nothing, and
        // as it follows a rebuild it also shows that WasRebuilt speaks for the latest refresh
        // only.
        EXPECT_EQ(changed, step.rebuilt || !step.changed.empty()) << step.name;
        EXPECT_EQ(table.WasRebuilt(), step.rebuilt) << step.name;
        // After a rebuild the list of changed ids has no meaning for the caller, so it is compared
        // only otherwise.
        if (!step.rebuilt) {
            EXPECT_EQ(table.GetChangedIds(), step.changed) << step.name;
        }
        // A table without a past cannot carry over an outdated row, so it serves as the measure
        // for the one that was updated step by step.
        CMeasurementTable anew;
        anew.Refresh(record);
        EXPECT_EQ(AllCells(table), AllCells(anew)) << step.name;
        EXPECT_EQ(table.GetHeader(), anew.GetHeader()) << step.name;
    }
}
