// The ± of a length from picking: one image pixel at each end, converted as
// the length is.

#include <gtest/gtest.h>

#include <cmath>

#include "model/ImageRecord.h"
#include "tests/model/ModelFixtures.h"

// Moving both ends outward by one pixel along the line changes its length by
// exactly the ±, whatever the two resolutions.
TEST(Uncertainty, IsTheLengthOfTwoPixelsAlongTheLine) {
    struct Case {
        double dpiX, dpiY;
        double x1, y1, x2, y2;
    } cases[] = {
        {254, 254, 0, 0, 100, 0},     {300, 150, 0, 0, 0, 150},   {300, 150, 0, 0, 300, 150},
        {72, 96, 5.5, 7.25, -40, 80}, {600, 600, 10, 10, 11, 10},
    };
    for (const auto& c : cases) {
        CImageRecord record = RecordAt(c.dpiX, c.dpiY);
        AddMeasuredLine(record, 1, c.x1, c.y1, c.x2, c.y2);
        const CMeasurementSet& set = record.GetMeasurementSet();
        C2DVector d(c.x2 - c.x1, c.y2 - c.y1);
        const double n = d.GetNorm();
        d = C2DVector(d.x / n, d.y / n);
        const double longer = set.MeasureMillimetres(C2DVector(c.x1 - d.x, c.y1 - d.y),
                                                     C2DVector(c.x2 + d.x, c.y2 + d.y));
        const double length = set.GetLines().at(1).GetLength();
        EXPECT_NEAR(set.UncertaintyMillimetres(set.GetLines().at(1)), longer - length, 1e-12)
            << c.x2 << "," << c.y2;
    }
}

TEST(Uncertainty, ExactValues) {
    struct Case {
        const char* name;
        double dpiX, dpiY;
        double x1, y1, x2, y2, mm;
        double expected;
    } cases[] = {
        {"100 pixels at 254 dpi", 254, 254, 0, 0, 100, 0, 10, 0.2},
        {"150 pixels down at 150 dpi", 300, 150, 0, 0, 0, 150, 25.4, 2 * 25.4 / 150},
        // Read from a file made at another resolution: the stored length rules.
        {"a stored length", 72, 72, 0, 0, 100, 0, 100, 2.0},
        {"a line of no extent", 300, 150, 4, 4, 4, 4, 0, 2 / 300.0 * 25.4},
    };
    for (const auto& c : cases) {
        CImageRecord record = RecordAt(c.dpiX, c.dpiY);
        const CDistanceLine line = LineWithLength(1, c.x1, c.y1, c.x2, c.y2, c.mm);
        EXPECT_DOUBLE_EQ(record.GetMeasurementSet().UncertaintyMillimetres(line), c.expected)
            << c.name;
    }
}

TEST(Uncertainty, ALineOfNoExtentWithoutResolutionHasNone) {
    CMeasurementSet set;
    EXPECT_EQ(set.UncertaintyMillimetres(LineWithLength(1, 4, 4, 4, 4, 0)), 0.0);
}

// The label rule of the length: unit, scale and decimals.
TEST(Uncertainty, IsShownAsTheLengthIs) {
    struct Case {
        int unit, scale, decimals;
        const char* text;
    } cases[] = {
        {UNIT_MM, 1, 4, "0.2000"},
        {UNIT_CM, 50, 2, "1.00"},
        {UNIT_PIXEL, 50, 3, "2.000"},
    };
    for (const auto& c : cases) {
        CImageRecord record = RecordAt(254, 254);
        record.SetUnit(c.unit);
        record.SetScale(c.scale);
        record.SetDecimals(c.decimals);
        AddMeasuredLine(record, 1, 0, 0, 100, 0);
        const CMeasurementSet& set = record.GetMeasurementSet();
        EXPECT_EQ(set.FormatLength(set.UncertaintyMillimetres(set.GetLines().at(1))),
                  CString(c.text))
            << c.text;
    }
}
