// Calibration from a line of known length: the reading it gives, what it does
// to every other line and to the two resolutions, and what it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/ImageRecord.h"
#include "tests/model/ModelFixtures.h"

namespace {

// End points in image pixels, in the order in which they are handed to the record.
struct Segment {
    double x1, y1, x2, y2;
};

}  // namespace

// Calibrating sets the resolution at which the selected line reads trueLength, so other lines
// change by the same factor. In the first case 100 pixels are to be 50 mm, which takes 100 / 50 *
// 25.4 = 50.8 dpi, and 200 pixels then read 100 mm. With unequal resolutions, 300 pixels at 300
// dpi are 25.4 mm; stating 50.8 mm halves both axes to 150 and 75 dpi, and 150 vertical pixels at
// 75 dpi are again 50.8 mm.
TEST(Calibration, TheLineReadsTheTrueLengthAndEveryOtherLineFollows) {
    struct Case {
        const char* name;
        double dpiX, dpiY;
        Segment line;
        int unit, scale;
        double trueLength;
        // Labels are compared as text with four decimals, so they also cover the unit factor and
        // the scale used for display.
        const char* label;  // of the calibrated line afterwards
        Segment other;
        const char* otherLabel;
    } cases[] = {
        // clang-format off
        {"100 pixels to 50 mm at 1:1", 72, 72, {0, 0, 100, 0}, UNIT_MM, 1, 50, "50.0000",
         {0, 0, 0, 200}, "100.0000"},
        {"a diagonal in cm", 300, 300, {10, 10, 70, 90}, UNIT_CM, 1, 5, "5.0000",
         {0, 0, 30, 40}, "2.5000"},
        {"at 1:50 the length is the real one", 254, 254, {0, 0, 100, 0}, UNIT_M, 50, 1, "1.0000",
         {5, 5, 205, 5}, "2.0000"},
        {"inch through its stored factor", 96, 96, {0, 0, 0, 100}, UNIT_INCH, 1, 2, "2.0000",
         {0, 0, 50, 0}, "1.0000"},
        {"feet through its stored factor", 96, 96, {0, 0, 0, 100}, UNIT_FEET, 1, 1, "1.0000",
         {0, 0, 0, 300}, "3.0000"},
        {"unequal resolutions", 300, 150, {0, 0, 300, 0}, UNIT_MM, 1, 50.8, "50.8000",
         {0, 0, 0, 150}, "50.8000"},
        // clang-format on
    };
    for (const Case& c : cases) {
        CImageRecord record = RecordAt(c.dpiX, c.dpiY);
        record.SetUnit(c.unit);
        // Calibrate is given the unit but takes the scale from the record, so the scale has to be
        // set first. At 1:50, a true length of 1 m is 20 mm in the image; 100 pixels over 20 mm
        // make 127 dpi.
        record.SetScale(c.scale);
        AddMeasuredLine(record, 1, c.line.x1, c.line.y1, c.line.x2, c.line.y2);
        AddMeasuredLine(record, 2, c.other.x1, c.other.y1, c.other.x2, c.other.y2);
        // Calibration works on the selection, which must be exactly one line.
        record.GetMeasurementSet().SelectLines({1});
        ASSERT_EQ(record.Calibrate(c.trueLength, c.unit), CalibrationResult::Done) << c.name;
        EXPECT_EQ(LabelOf(record, 1), CString(c.label)) << c.name;
        EXPECT_EQ(LabelOf(record, 2), CString(c.otherLabel)) << c.name;
        EXPECT_TRUE(record.IsCalibrated()) << c.name;
        EXPECT_EQ(record.GetResolutionSource(), ResolutionSource::Calibration) << c.name;
    }
}

// Each line's stored length is measured again from its end points.
TEST(Calibration, EveryLineIsMeasuredAgainFromItsEndPoints) {
    CImageRecord record = RecordAt(200, 100);
    // Horizontal, vertical, slanted and zero-length lines, on axes of different resolution. The
    // last has to come out as 0, not as a failed measurement.
    const Segment lines[] = {{0, 0, 100, 0}, {3, 4, 3, 304}, {1.5, 2.5, 101.5, 77.5}, {0, 0, 0, 0}};
    int id = 1;
    for (const Segment& s : lines)
        AddMeasuredLine(record, id++, s.x1, s.y1, s.x2, s.y2);
    // A length that did not come from these end points (another resolution).
    record.GetMeasurementSet().AddLine(9, LineWithLength(9, 0, 0, 10, 0, 999.0));
    record.GetMeasurementSet().SelectLines({1});
    ASSERT_EQ(record.Calibrate(25.0, UNIT_MM), CalibrationResult::Done);
    const CMeasurementSet& set = record.GetMeasurementSet();
    for (const auto& [lineId, line] : set.GetLines()) {
        C2DCoordinate a, b;
        EndPointsOf(line, a, b);
        const double dx = (b.x - a.x) / set.GetRealDpiX() * 25.4;
        const double dy = (b.y - a.y) / set.GetRealDpiY() * 25.4;
        EXPECT_DOUBLE_EQ(line.GetLength(), std::sqrt(dx * dx + dy * dy)) << lineId;
    }
}

// A project record without a usable length leaves a line at its defaults,
// with no end points to measure from.
TEST(Calibration, ALineNeverMeasuredKeepsItsLength) {
    CImageRecord record = RecordAt(72, 72);
    AddMeasuredLine(record, 1, 0, 0, 100, 0);
    // Only the id is set, so the length stays at its default of -1. Calibrating must pass over
    // such a line rather than turn it into a length of 0 or a scaled negative one.
    CDistanceLine unmeasured;
    unmeasured.SetId(2);
    record.GetMeasurementSet().AddLine(2, unmeasured);
    record.GetMeasurementSet().SelectLines({1});
    ASSERT_EQ(record.Calibrate(50, UNIT_MM), CalibrationResult::Done);
    EXPECT_EQ(record.GetMeasurementSet().GetLines().at(2).GetLength(), -1.0);
}

// A slanted line uses both axes, yet one factor has to serve for both. 120 pixels at 300 dpi and
// 90 at 150 dpi are 10.16 and 15.24 mm, about 18.32 mm together. Stating 70 mm multiplies both
// resolutions by about 0.262, giving roughly 78.5 and 39.2 dpi.
TEST(Calibration, UnequalResolutionsKeepTheirRatio) {
    CImageRecord record = RecordAt(300, 150);
    record.SetUnit(UNIT_CM);
    AddMeasuredLine(record, 1, 0, 0, 120, 90);
    record.GetMeasurementSet().SelectLines({1});
    ASSERT_EQ(record.Calibrate(7.0, UNIT_CM), CalibrationResult::Done);
    EXPECT_DOUBLE_EQ(record.GetResolution().x / record.GetResolution().y, 2.0);
    // The record and its measurement set each report a resolution, so the ratio is checked in
    // both.
    EXPECT_DOUBLE_EQ(
        record.GetMeasurementSet().GetRealDpiX() / record.GetMeasurementSet().GetRealDpiY(), 2.0);
    EXPECT_EQ(LabelOf(record, 1), "7.0000");
}

// The set measures with the fractions a calibration gives, not with their
// truncation.
TEST(Calibration, NewLinesAreMeasuredWithTheCalibratedResolution) {
    CImageRecord record = RecordAt(72, 72);
    AddMeasuredLine(record, 1, 0, 0, 100, 0);
    record.GetMeasurementSet().SelectLines({1});
    // 100 pixels as 33.3 mm need about 76.28 dpi. Cut to 76, the 300-pixel line below would read
    // about 100.26 mm instead of 99.9.
    ASSERT_EQ(record.Calibrate(33.3, UNIT_MM), CalibrationResult::Done);
    CMeasurementSet& set = record.GetMeasurementSet();
    EXPECT_NE(set.GetRealDpiX(), std::trunc(set.GetRealDpiX()));
    set.AddPoint(C2DVector(0, 0));
    set.AddPoint(C2DVector(0, 300));
    ASSERT_TRUE(set.CommitPendingLine());
    // The lines are ordered by id, and the new line is expected to have the highest one, hence
    // rbegin.
    EXPECT_EQ(set.FormatLength(set.GetLines().rbegin()->second.GetLength()), "99.9000");
}

TEST(Calibration, ACalibrationOnACalibrationScalesOnce) {
    CImageRecord record = RecordAt(100, 100);
    AddMeasuredLine(record, 1, 0, 0, 100, 0);
    AddMeasuredLine(record, 2, 0, 0, 50, 0);
    record.GetMeasurementSet().SelectLines({1});
    ASSERT_EQ(record.Calibrate(10, UNIT_MM), CalibrationResult::Done);
    ASSERT_EQ(record.Calibrate(30, UNIT_MM), CalibrationResult::Done);
    EXPECT_EQ(LabelOf(record, 1), "30.0000");
    EXPECT_EQ(LabelOf(record, 2), "15.0000");
}

// A refusal must leave no trace: resolution, source, stored lengths and the calibrated state are
// compared with their values before the call.
TEST(Calibration, RefusesBadInputAndChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // Ids of the lines added below: 1 is 100 pixels long, 2 falls just short of the 10-pixel
        // minimum and 3 meets it exactly.
        std::vector<int> selected;
        double trueLength;
        int unit;
        CalibrationResult expected;
    } cases[] = {
        {"no line selected", {}, 50, UNIT_MM, CalibrationResult::NoSingleLine},
        {"two lines selected", {1, 3}, 50, UNIT_MM, CalibrationResult::NoSingleLine},
        {"a line under 10 pixels", {2}, 50, UNIT_MM, CalibrationResult::LineTooShort},
        {"length 0", {1}, 0, UNIT_MM, CalibrationResult::BadLength},
        {"a negative length", {1}, -5, UNIT_MM, CalibrationResult::BadLength},
        {"not a number", {1}, nan, UNIT_MM, CalibrationResult::BadLength},
        {"infinite", {1}, inf, UNIT_MM, CalibrationResult::BadLength},
        {"unit 6", {1}, 50, 6, CalibrationResult::BadUnit},
        {"unit -1", {1}, 50, -1, CalibrationResult::BadUnit},
        {"pixel states no length", {1}, 50, UNIT_PIXEL, CalibrationResult::BadUnit},
        {"a resolution beyond the largest", {1}, 1e-9, UNIT_MM, CalibrationResult::OutOfRange},
        {"a resolution below the smallest", {1}, 1e12, UNIT_MM, CalibrationResult::OutOfRange},
    };
    for (const Case& c : cases) {
        // The two resolutions differ so that a swap of the axes or a change to just one of them
        // would show.
        CImageRecord record = RecordAt(300, 150, ResolutionSource::Jfif);
        AddMeasuredLine(record, 1, 0, 0, 100, 0);
        AddMeasuredLine(record, 2, 0, 0, 6, 7.99);  // 9.99 pixels
        AddMeasuredLine(record, 3, 0, 0, 10, 0);
        record.GetMeasurementSet().SelectLines(c.selected);
        // Taken after the lines are added and before the call. The comparison is exact, so even
        // measuring the lines again with a rounding difference would fail.
        const std::vector<double> lengths = record.GetMeasurementSet().GetLengths();
        // The out-of-range cases follow from 100 pixels over the stated length: 1e-9 mm would need
        // 2.54e12 dpi, and 1e12 mm would need 2.54e-9 dpi.
        EXPECT_EQ(record.Calibrate(c.trueLength, c.unit), c.expected) << c.name;
        EXPECT_FALSE(CalibrationResultText(c.expected).IsEmpty()) << c.name;
        EXPECT_FALSE(record.IsCalibrated()) << c.name;
        EXPECT_EQ(record.GetResolution().x, 300) << c.name;
        EXPECT_EQ(record.GetResolution().y, 150) << c.name;
        EXPECT_EQ(record.GetMeasurementSet().GetRealDpiX(), 300) << c.name;
        EXPECT_EQ(record.GetMeasurementSet().GetLengths(), lengths) << c.name;
        EXPECT_EQ(record.GetResolutionSource(), ResolutionSource::Jfif) << c.name;
    }
}

TEST(Calibration, TenPixelsAreEnough) {
    CImageRecord record = RecordAt(72, 72);
    // Sides of 6 and 8 give exactly 10, so the minimum is inclusive. The refusal test has the near
    // miss of 9.99.
    AddMeasuredLine(record, 1, 0, 0, 6, 8);
    record.GetMeasurementSet().SelectLines({1});
    EXPECT_EQ(record.Calibrate(1, UNIT_MM), CalibrationResult::Done);
}

TEST(Calibration, AnImageWithoutResolutionCannotBeCalibrated) {
    CImageRecord record;
    // The line carries a stored length because nothing can be measured without a resolution. Its
    // 100 pixels and the valid arguments leave the missing resolution as the sole ground for
    // refusal.
    record.GetMeasurementSet().AddLine(1, LineWithLength(1, 0, 0, 100, 0, 10));
    record.GetMeasurementSet().SelectLines({1});
    EXPECT_EQ(record.Calibrate(50, UNIT_MM), CalibrationResult::NoResolution);
    EXPECT_FALSE(record.IsCalibrated());
}

// Comparing a == b with the equality of the texts checks both directions: the same result gives
// the same text, and two different refusals never share one. Done has no text, so a caller can
// tell success by an empty string.
TEST(Calibration, TheRefusalsSayWhyEachInItsOwnWords) {
    const CalibrationResult refusals[] = {
        CalibrationResult::NoSingleLine, CalibrationResult::LineTooShort,
        CalibrationResult::BadLength,    CalibrationResult::BadUnit,
        CalibrationResult::NoResolution, CalibrationResult::OutOfRange};
    EXPECT_TRUE(CalibrationResultText(CalibrationResult::Done).IsEmpty());
    for (CalibrationResult a : refusals)
        for (CalibrationResult b : refusals)
            EXPECT_EQ(a == b, CalibrationResultText(a) == CalibrationResultText(b));
    EXPECT_EQ(CalibrationResultText(CalibrationResult::LineTooShort),
              "10ピクセル未満の線では校正できません。");
}

TEST(Calibration, RemovingItGoesBackToTheFileAndItsLengths) {
    // Fractional resolutions, because the set measures with 299 and 150 while the record keeps
    // 299.9 and 150.2. Removing the calibration must bring back both forms.
    CImageRecord record = RecordAt(299.9, 150.2, ResolutionSource::BmpPixelsPerMetre);
    AddMeasuredLine(record, 1, 0, 0, 100, 0);
    AddMeasuredLine(record, 2, 1.25, 2.5, 77.75, 300.125);
    const std::vector<double> lengths = record.GetMeasurementSet().GetLengths();
    // With no calibration in place the call returns false. The last line of the test checks the
    // same after a successful removal.
    EXPECT_FALSE(record.RemoveCalibration());
    record.GetMeasurementSet().SelectLines({1});
    ASSERT_EQ(record.Calibrate(50, UNIT_MM), CalibrationResult::Done);
    ASSERT_TRUE(record.RemoveCalibration());
    EXPECT_FALSE(record.IsCalibrated());
    EXPECT_EQ(record.GetResolutionSource(), ResolutionSource::BmpPixelsPerMetre);
    EXPECT_EQ(record.GetResolution().x, 299.9);
    EXPECT_EQ(record.GetMeasurementSet().GetDpiX(), 299);
    EXPECT_EQ(record.GetMeasurementSet().GetRealDpiY(), 150);
    // Exact equality of doubles: the lengths must be the very values held before, not ones scaled
    // there and back with rounding.
    EXPECT_EQ(record.GetMeasurementSet().GetLengths(), lengths);
    EXPECT_FALSE(record.RemoveCalibration());
}

// Rulers, the image size and the pixel unit go through the effective resolution.
TEST(Calibration, EverythingElseMeasuredFollowsIt) {
    CImageRecord record = RecordAt(72, 72);
    AddMeasuredLine(record, 1, 0, 0, 100, 0);
    record.GetMeasurementSet().SelectLines({1});
    // At 100 dpi, 200 pixels are 2 inches or 50.8 mm. The pixel unit's factor is 100 / 25.4, about
    // 3.937 pixels per mm, which turns the line's 25.4 mm back into 100 pixels.
    ASSERT_EQ(record.Calibrate(25.4, UNIT_MM), CalibrationResult::Done);  // 100 dpi
    EXPECT_NEAR(record.ConvertPixels(200, UNIT_MM), 50.8, 1e-9);
    record.SetUnit(UNIT_PIXEL);
    EXPECT_EQ(LabelOf(record, 1), "100.0000");
    EXPECT_NEAR(record.UnitFactor(UNIT_PIXEL), 100 / 25.4, 1e-9);
}

// A project's calibration comes with lengths measured under it: they stay.
TEST(Calibration, RestoringACalibrationKeepsTheStoredLengths) {
    CImageRecord record = RecordAt(72, 72);
    record.GetMeasurementSet().AddLine(1, LineWithLength(1, 0, 0, 100, 0, 12.345678));
    // Both axes must be in range: a 0 in x or a 1e8 in y is refused even though the other axis is
    // a usable 300.
    EXPECT_FALSE(record.RestoreCalibration(C2DVector(0, 300)));
    EXPECT_FALSE(record.RestoreCalibration(C2DVector(300, 1e8)));
    EXPECT_FALSE(record.IsCalibrated());
    ASSERT_TRUE(record.RestoreCalibration(C2DVector(205.740004, 205.740004)));
    EXPECT_TRUE(record.IsCalibrated());
    // Measured again at this resolution, the line would come to about 12.3456788, so the exact
    // comparison tells a kept length from a new one.
    EXPECT_EQ(record.GetMeasurementSet().GetLines().at(1).GetLength(), 12.345678);
    EXPECT_EQ(record.GetMeasurementSet().GetRealDpiX(), 205.740004);
    // Forgetting drops the resolution but leaves the lengths alone. At 72 dpi these 100 pixels
    // would measure about 35.28 mm, so the stored length no longer matches the resolution until
    // something measures it again.
    record.ForgetCalibration();
    EXPECT_EQ(record.GetMeasurementSet().GetRealDpiX(), 72);
    EXPECT_EQ(record.GetMeasurementSet().GetLines().at(1).GetLength(), 12.345678);
}

TEST(Calibration, ANewFileResolutionEndsIt) {
    CImageRecord record = RecordAt(72, 72);
    ASSERT_TRUE(record.RestoreCalibration(C2DVector(100, 100)));
    // A resolution set for the file replaces the calibrated one. If the calibration survived, it
    // would go on hiding the new value from the set.
    record.SetResolution(C2DVector(300, 300));
    EXPECT_FALSE(record.IsCalibrated());
    EXPECT_EQ(record.GetMeasurementSet().GetRealDpiX(), 300);
}

// Without a calibration the set measures as it always has, with the
// truncated integers.
TEST(Calibration, UncalibratedLengthsAreThoseOfTheIntegerResolution) {
    // The integers are written out beside the fractions to pin the truncation. 123.4 pixels at 299
    // dpi are about 10.483 mm, against 10.451 at 299.9.
    struct Case {
        double dpiX, dpiY;
        int intX, intY;
        Segment s;
    } cases[] = {
        {299.9, 150.2, 299, 150, {0, 0, 123.4, 56.7}},
        {72, 72, 72, 72, {1.1, 2.2, 3.3, 4.4}},
        {400.99, 96.5, 400, 96, {-7.25, 13.5, 1000.125, -0.5}},
    };
    for (const Case& c : cases) {
        CImageRecord record = RecordAt(c.dpiX, c.dpiY);
        const double dx = (c.s.x2 - c.s.x1) / c.intX * 25.4;
        const double dy = (c.s.y2 - c.s.y1) / c.intY * 25.4;
        EXPECT_EQ(record.GetMeasurementSet().MeasureMillimetres(C2DVector(c.s.x1, c.s.y1),
                                                                C2DVector(c.s.x2, c.s.y2)),
                  std::sqrt(dx * dx + dy * dy));
    }
}

// Two sources are kept: the file's own and the effective one, which reads Calibration while a
// calibration is in place. Calibration is refused as a file source, since the file's source must
// still be known underneath it. A reset returns the effective source to Assumed.
TEST(ResolutionSourceTest, TheRecordTellsWhereItsScaleComesFrom) {
    CImageRecord record;
    EXPECT_EQ(record.GetResolutionSource(), ResolutionSource::Assumed);
    EXPECT_FALSE(record.SetFileResolutionSource(ResolutionSource::Calibration));
    EXPECT_EQ(record.GetFileResolutionSource(), ResolutionSource::Assumed);
    EXPECT_TRUE(record.SetFileResolutionSource(ResolutionSource::Exif));
    EXPECT_EQ(record.GetResolutionSource(), ResolutionSource::Exif);
    record.SetResolution(C2DVector(72, 72));
    ASSERT_TRUE(record.RestoreCalibration(C2DVector(80, 80)));
    EXPECT_EQ(record.GetResolutionSource(), ResolutionSource::Calibration);
    EXPECT_EQ(record.GetFileResolutionSource(), ResolutionSource::Exif);
    record.ResetToDefaults();
    EXPECT_EQ(record.GetResolutionSource(), ResolutionSource::Assumed);
}

// Equal axes show one number and unequal ones show both. The dpi are truncated, so 72.8 reads 72.
// An assumed resolution is marked as unknown, and a calibration replaces the dpi altogether, even
// over an assumed source.
TEST(ResolutionSourceTest, TheUnitPaneNamesTheSource) {
    struct Case {
        double dpiX, dpiY;
        ResolutionSource source;
        int unit;
        bool calibrated;
        const char* text;
    } cases[] = {
        {400, 400, ResolutionSource::TiffTags, UNIT_MM, false, "単位：mm（400 dpi）"},
        {72, 72, ResolutionSource::Assumed, UNIT_MM, false, "単位：mm（解像度不明 72 dpi）"},
        {72, 72, ResolutionSource::Assumed, UNIT_MM, true, "単位：mm（校正済）"},
        {300, 200, ResolutionSource::BmpPixelsPerMetre, UNIT_CM, false, "単位：cm（300×200 dpi）"},
        {72.8, 72.8, ResolutionSource::Jfif, UNIT_PIXEL, false, "単位：pixel（72 dpi）"},
    };
    for (const Case& c : cases) {
        CImageRecord record = RecordAt(c.dpiX, c.dpiY, c.source);
        record.SetUnit(c.unit);
        if (c.calibrated)
            record.RestoreCalibration(C2DVector(123.4, 123.4));
        EXPECT_EQ(record.UnitPaneText(), CString(c.text)) << c.text;
    }
}
