/*
 * Checks how an image record passes its settings on to its measurement set, and how it handles its
 * list of rulers. Unit, decimals and scale can be read from both the record and the set, so the
 * tests look at both sides after a change, a refusal, a reset or a copy from another record. A
 * length goes from pixels through the resolution to millimetres, then through unit factor and
 * scale to its label. Rulers are marked by a click first; fetching and deleting then work on the
 * marked ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/ImageRecord.h"

namespace {

// Builds a ruler with a fixed tick of 10. The selected flag is not set here; SelectRulersAt is
// what the tests use to change it.
RulerEntry Ruler(double length, int unit, bool vertical, double x, double y) {
    RulerEntry r;
    r.m_dLength = length;
    r.m_dTick = 10.0;
    r.m_nUnit = unit;
    r.m_bVertical = vertical;
    r.m_dX = x;
    r.m_dY = y;
    return r;
}

// One flag per ruler in list order, so a test can compare the whole selection at once.
std::vector<bool> SelectedFlags(const CImageRecord& record) {
    std::vector<bool> flags;
    for (const RulerEntry& r : record.GetRulers())
        flags.push_back(r.m_bSelected);
    return flags;
}

}  // namespace

// The whole chain from a line in image pixels to its label: resolution,
// unit factor, scale, decimals and unit name, all through the record's setters.
TEST(ImageRecordTest, LabelsOfMeasuredLines) {
    // At 254 dpi, 100 pixels are 10 mm or 1 cm, and at 1:50 that reads 50.00. The pixel unit works
    // with the mean of both resolutions: 100 pixels at 300 dpi are 8.4667 mm, and at the mean of
    // 250 dpi that is 83.3333. A label in pixels therefore equals the pixel count only when both
    // axes agree.
    struct Case {
        const char* name;
        double dpiX, dpiY;
        // Seven decimals are not supported: the number is left out, though the unit name still
        // appears if it is switched on.
        int unit, scale, decimals;
        bool showUnit;
        double dxPixels;  // horizontal line from the origin
        const char* expected;
    } cases[] = {
        {"10 mm, cm at 1:50", 254, 254, UNIT_CM, 50, 2, false, 100, "50.00"},
        {"pixel ignores the scale", 254, 254, UNIT_PIXEL, 50, 4, false, 100, "100.0000"},
        {"pixel through the mean resolution", 300, 200, UNIT_PIXEL, 1, 4, false, 100, "83.3333"},
        {"feet uses the stored factor", 254, 254, UNIT_FEET, 1, 4, false, 3048, "0.9994"},
        {"inch uses the stored factor", 254, 254, UNIT_INCH, 1, 5, false, 2540, "9.99998"},
        {"unit name follows directly", 254, 254, UNIT_MM, 1, 4, true, 125, "12.5000mm"},
        {"decimals 7 gives no number", 254, 254, UNIT_CM, 1, 7, false, 100, ""},
        {"decimals 7 with the unit name", 254, 254, UNIT_CM, 1, 7, true, 100, "cm"},
    };
    for (const Case& c : cases) {
        CImageRecord record;
        record.SetResolution(C2DVector(c.dpiX, c.dpiY));
        record.SetUnit(c.unit);
        record.SetScale(c.scale);
        record.SetDecimals(c.decimals);
        record.SetShowUnit(c.showUnit);
        // The second point completes a pending line, whose length can be read without committing
        // it.
        CMeasurementSet& set = record.GetMeasurementSet();
        set.AddPoint(C2DVector(0, 0));
        set.AddPoint(C2DVector(c.dxPixels, 0));
        EXPECT_EQ(set.FormatLength(set.GetPendingLength()), CString(c.expected)) << c.name;
    }
}

TEST(ImageRecordTest, ResolutionIsTruncatedAndBelowOneKeepsThePrevious) {
    CImageRecord record;
    // 0.9 truncates to 0, which rejects the pair as a whole: the valid 300 is not taken for y
    // either.
    record.SetResolution(C2DVector(0.9, 300));
    EXPECT_EQ(record.GetMeasurementSet().GetDpiX(), -1);  // a new record: no resolution
    record.SetResolution(C2DVector(299.9, 150.2));
    EXPECT_EQ(record.GetMeasurementSet().GetDpiX(), 299);
    EXPECT_EQ(record.GetMeasurementSet().GetDpiY(), 150);
    record.SetResolution(C2DVector(600, 0.5));
    EXPECT_EQ(record.GetMeasurementSet().GetDpiX(), 299);
    EXPECT_EQ(record.GetResolution().x, 600);  // the record keeps what it was given
}

// The unit and the scale are held by the record and by its set. A refused value must reach
// neither, or labels would disagree with the settings shown.
TEST(ImageRecordTest, RefusedSettingsLeaveBothCopiesUnchanged) {
    CImageRecord record;
    record.SetUnit(UNIT_MM);
    record.SetScale(20);
    EXPECT_FALSE(record.SetUnit(6));
    EXPECT_FALSE(record.SetUnit(-1));
    EXPECT_FALSE(record.SetScale(0));
    EXPECT_EQ(record.GetUnit(), UNIT_MM);
    EXPECT_EQ(record.GetMeasurementSet().GetUnitLabel(), "mm");
    EXPECT_EQ(record.GetScale(), 20);
    EXPECT_EQ(record.GetMeasurementSet().GetScale(), 20.0);
}

TEST(ImageRecordTest, ResetToDefaultsKeepsRulersAndLines) {
    CImageRecord record;
    // Settings get values other than their defaults first, so that one the reset misses would
    // show.
    record.SetResolution(C2DVector(300, 300));
    record.SetUnit(UNIT_PIXEL);
    record.SetDecimals(1);
    record.SetScale(5);
    record.SetShowUnit(true);
    record.SetLineColors(RGB(1, 1, 1), RGB(2, 2, 2));
    record.SetComment("c");
    record.SetTitle("t");
    record.SetImagePath("/p");
    record.SetProjectPath("/q");
    record.SetImageSize(10, 20);
    record.SetDataModified(true);
    record.AddRuler(Ruler(100, UNIT_PIXEL, false, 0, 0));
    CDistanceLine line;
    line.SetId(1);
    record.GetMeasurementSet().AddLine(1, line);

    record.ResetToDefaults();
    const CMeasurementSet& set = record.GetMeasurementSet();
    EXPECT_EQ(record.GetUnit(), UNIT_CM);
    // Factors count units per millimetre, so cm is 0.1.
    EXPECT_EQ(set.GetUnitFactor(), 0.1);
    EXPECT_EQ(set.GetUnitLabel(), "cm");
    EXPECT_FALSE(set.IsUnitPixel());
    EXPECT_EQ(record.GetDecimals(), 4);
    EXPECT_EQ(set.GetDecimals(), 4);
    EXPECT_EQ(record.GetScale(), 1);
    EXPECT_EQ(set.GetScale(), 1.0);
    EXPECT_FALSE(set.GetShowUnit());
    EXPECT_EQ(set.GetLineColor(), RGB(255, 0, 0));
    EXPECT_EQ(set.GetSelectedLineColor(), RGB(0, 0, 255));
    EXPECT_EQ(record.GetComment(), "");
    EXPECT_EQ(record.GetTitle(), "");
    EXPECT_EQ(record.GetImagePath(), "");
    EXPECT_EQ(record.GetProjectPath(), "");
    EXPECT_EQ(record.GetWidth(), 0);
    EXPECT_FALSE(record.IsDataModified());
    EXPECT_EQ(set.GetDpiX(), 300);  // the default vector is no valid resolution
    EXPECT_EQ(record.GetRulers().size(), 1u);
    EXPECT_EQ(set.GetLines().size(), 1u);
}

// The pixel factor depends on the resolution, so it has to be worked out anew and not copied. The
// record's own mean of 300 and 200 is 250 dpi, times 1 / 25.4 inch per mm gives about 9.84; the
// template's 72 dpi would give about 2.83.
TEST(ImageRecordTest, CopySettingsFromUsesTheOwnResolutionForPixels) {
    CImageRecord templ;
    templ.SetResolution(C2DVector(72, 72));
    templ.SetUnit(UNIT_PIXEL);
    templ.SetDecimals(2);
    templ.SetScale(10);
    templ.SetShowUnit(true);
    templ.SetLineColors(RGB(1, 2, 3), RGB(4, 5, 6));
    templ.SetComment("template comment");

    CImageRecord record;
    record.SetResolution(C2DVector(300, 200));
    record.SetComment(CImageRecord::kDefaultComment);
    record.CopySettingsFrom(templ);

    const CMeasurementSet& set = record.GetMeasurementSet();
    EXPECT_DOUBLE_EQ(set.GetUnitFactor(), 250 * 0.03937007874015748);
    EXPECT_DOUBLE_EQ(record.CurrentUnitFactor(), set.GetUnitFactor());
    EXPECT_TRUE(set.IsUnitPixel());
    EXPECT_EQ(set.GetUnitLabel(), "pixel");
    EXPECT_EQ(set.GetDecimals(), 2);
    EXPECT_EQ(set.GetScale(), 10.0);
    EXPECT_TRUE(set.GetShowUnit());
    EXPECT_EQ(set.GetLineColor(), RGB(1, 2, 3));
    EXPECT_EQ(set.GetSelectedLineColor(), RGB(4, 5, 6));
    EXPECT_EQ(record.GetResolution().x, 300);
    // The comment belongs to the image, not to the settings, so the template's comment must not
    // arrive here.
    EXPECT_EQ(record.GetComment(), "この画像に関してのコメントはありません。");
    // Starts with another text to prove that GetUnitName really writes its output.
    CString name = "unchanged";
    ASSERT_TRUE(record.GetUnitName(name));
    EXPECT_EQ(name, "pixel");
}

// 300 pixels at the horizontal 300 dpi are one inch, hence the expected values. The vertical 150
// dpi would double them, and the mean of 225 dpi would turn the pixel case into 225. Inch and feet
// are not the label factors: one inch is exactly 1.0 here, while labels read 9.99998 for ten.
TEST(ImageRecordTest, ConvertPixelsAlwaysUsesTheHorizontalResolution) {
    CImageRecord record;
    record.SetResolution(C2DVector(300, 150));
    record.SetScale(50);  // never applied here
    struct Case {
        int unit;
        double expected;
    } cases[] = {
        {UNIT_CM, 2.54},   {UNIT_M, 0.0254}, {UNIT_MM, 25.4},
        {UNIT_PIXEL, 300}, {UNIT_INCH, 1.0}, {UNIT_FEET, 0.0833},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(record.ConvertPixels(300, c.unit), c.expected) << c.unit;
    }
}

TEST(ImageRecordTest, OverlappingRulersAreSelectedTogetherAndDeletedOneByOne) {
    CImageRecord record;
    record.SetResolution(C2DVector(100, 100));
    record.AddRuler(Ruler(100, UNIT_PIXEL, false, 0, 0));     // x 0..100, band y -15..0
    // One inch at 100 dpi is 100 pixels, so this ruler is as long as the first and overlaps it
    // from x = 50 to 100.
    record.AddRuler(Ruler(1, UNIT_INCH, false, 50, 5));       // x 50..150, band y -10..5
    record.AddRuler(Ruler(100, UNIT_PIXEL, true, 500, 500));  // elsewhere

    // The point lies in both bands, and a click selects every ruler it hits, not just the nearest
    // or topmost.
    record.SelectRulersAt(60, -5, 1.0, 0, 0);
    EXPECT_EQ(SelectedFlags(record), std::vector<bool>({true, true, false}));

    RulerEntry first;
    // With several selected, the first in the list is returned, and the same one is deleted. The
    // inch ruler stays and moves up to index 0.
    ASSERT_TRUE(record.GetSelectedRuler(first));
    EXPECT_EQ(first.m_nUnit, UNIT_PIXEL);
    ASSERT_TRUE(record.DeleteSelectedRuler());
    ASSERT_EQ(record.GetRulers().size(), 2u);
    EXPECT_EQ(record.GetRulers()[0].m_nUnit, UNIT_INCH);

    record.SelectRulersAt(-50, -50, 1.0, 0, 0);  // a click on nothing deselects all
    EXPECT_EQ(SelectedFlags(record), std::vector<bool>({false, false}));
    EXPECT_FALSE(record.DeleteSelectedRuler());
    EXPECT_FALSE(record.GetSelectedRuler(first));
}

// Screen = offset + zoom * centre-relative image point.
TEST(ImageRecordTest, RulerHitBandsOnScreen) {
    // The band reaches 15 screen pixels above a horizontal ruler or to the right of a vertical
    // one, with the ruler's line and its start point excluded. A ruler of 10 cm at 1:50 is 2 mm in
    // the image, which is 20 pixels at 254 dpi but 10 at the vertical 127 dpi.
    struct Case {
        const char* name;
        RulerEntry ruler;
        double dpiX, dpiY;
        int scale;
        double px, py, zoom;
        bool selected;
    } cases[] = {
        {"horizontal, inside", Ruler(100, UNIT_PIXEL, false, 10, 20), 1, 1, 1, 50, 10, 1, true},
        {"horizontal, on its line", Ruler(100, UNIT_PIXEL, false, 10, 20), 1, 1, 1, 50, 20, 1,
         false},
        {"horizontal, on its start", Ruler(100, UNIT_PIXEL, false, 10, 20), 1, 1, 1, 10, 10, 1,
         false},
        {"horizontal, below its line", Ruler(100, UNIT_PIXEL, false, 10, 20), 1, 1, 1, 50, 21, 1,
         false},
        {"horizontal, 15 screen px band at zoom 2", Ruler(100, UNIT_PIXEL, false, 10, 20), 1, 1, 1,
         100, 14, 2, true},
        {"horizontal, above the band at zoom 2", Ruler(100, UNIT_PIXEL, false, 10, 20), 1, 1, 1,
         100, 12, 2, false},
        {"vertical, right of its line", Ruler(100, UNIT_PIXEL, true, 10, 20), 1, 1, 1, 20, 60, 1,
         true},
        {"vertical, left of its line", Ruler(100, UNIT_PIXEL, true, 10, 20), 1, 1, 1, 9, 60, 1,
         false},
        {"10 cm at 254 dpi, 1:50, is 20 px: inside", Ruler(10, UNIT_CM, false, 0, 0), 254, 254, 50,
         19.5, -5, 1, true},
        {"10 cm at 254 dpi, 1:50, is 20 px: beyond", Ruler(10, UNIT_CM, false, 0, 0), 254, 254, 50,
         20.5, -5, 1, false},
        {"vertical uses the vertical resolution", Ruler(10, UNIT_CM, true, 0, 0), 254, 127, 50, 5,
         9.5, 1, true},
        {"vertical, past its vertical length", Ruler(10, UNIT_CM, true, 0, 0), 254, 127, 50, 5,
         10.5, 1, false},
        {"unknown unit has no length", Ruler(10, 9, false, 0, 0), 254, 254, 1, 1, -5, 1, false},
    };
    for (const Case& c : cases) {
        CImageRecord record;
        record.SetResolution(C2DVector(c.dpiX, c.dpiY));
        record.SetScale(c.scale);
        record.AddRuler(c.ruler);
        // The point is in the same image coordinates as the ruler, so the offset of 100 shifts
        // both alike and cancels out. At zoom 2 the line at y = 20 lies at 140 on screen with its
        // band from 125: a y of 14 lands on 128, inside, and 12 on 124, outside.
        record.SelectRulersAt(c.px, c.py, c.zoom, 100, 100);
        EXPECT_EQ(record.GetRulers()[0].m_bSelected, c.selected) << c.name;
    }
}
