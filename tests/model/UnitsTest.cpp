/*
 * Fixes the numbering and names of the units, their conversion factors and the text of length
 * labels. Names are looked up in both directions, so a unit's number and its name have to stay in
 * step. Factors are mostly compared exactly, since they are rounded constants and not computed
 * ones. Label texts are checked first against written-out values and then against the C library's
 * own output. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include "model/Units.h"

TEST(UnitsTest, NamesAndLookup) {
    const char* names[] = {"cm", "m", "mm", "pixel", "inch", "feet"};
    // A unit's number is its index in names, so a new unit needs an entry here at the same place,
    // or the loop reads past the array.
    for (int unit = 0; unit < UNIT_COUNT; ++unit) {
        EXPECT_EQ(UnitName(unit), names[unit]);
        EXPECT_EQ(UnitFromName(names[unit]), unit);
    }
    EXPECT_EQ(UnitName(6), "");
    EXPECT_EQ(UnitName(-1), "");
    // The lookup is exact in case and blanks, and an unknown name becomes pixel instead of an
    // error.
    for (const char* unknown : {"Pixel", "", "km", "CM", "cm "}) {
        EXPECT_EQ(UnitFromName(unknown), UNIT_PIXEL) << '"' << unknown << '"';
    }
}

TEST(UnitsTest, FactorsAreTheStoredConstants) {
    // Exactly 0.03937, not 1 / 25.4: 25.4 mm come out as 0.999998 inch.
    EXPECT_EQ(UnitFactorFromMillimetres(UNIT_INCH, 1, 1), 0.03937);
    EXPECT_EQ(UnitFactorFromMillimetres(UNIT_FEET, 1, 1), 0.003279);
    EXPECT_EQ(UnitsPerInch(UNIT_FEET), 0.0833);
    // The two resolutions are averaged: 250 / 25.4 gives 9.8425197 pixels per millimetre.
    EXPECT_NEAR(UnitFactorFromMillimetres(UNIT_PIXEL, 300, 200), 9.8425197, 1e-7);
    EXPECT_EQ(UnitFactorFromMillimetres(6, 300, 300), 0.0);
    EXPECT_EQ(UnitsPerInch(UNIT_PIXEL), 0.0);
}

// 0 to 6 decimals are accepted, and a count outside that range gives an empty text.
TEST(UnitsTest, LabelNumberByDecimals) {
    struct Case {
        int decimals;
        const char* expected;
    } cases[] = {
        {0, "12"}, {1, "12.5"}, {2, "12.46"}, {4, "12.4568"}, {6, "12.456789"}, {-1, ""}, {7, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLabelNumber(12.4567891, c.decimals), c.expected) << c.decimals;
    }
}

// Labels are "%.*f" exactly, ties, signs, huge and special values included.
TEST(UnitsTest, LabelNumberIsWhatPrintfWrites) {
    // 0.125 is an exact tie at two decimals, while 1.005 is stored slightly below its written
    // value and is none. Rounding by adding a half would treat such values differently from
    // printf.
    const double values[] = {0.0,
                             -0.0,
                             0.125,
                             0.375,
                             2.5,
                             -2.5,
                             1e-7,
                             0.005,
                             1.005,
                             999.9999999,
                             1e22,
                             1.7976931348623157e308,
                             -1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            // The largest double has 309 digits before the point, so with six decimals the text
            // still fits.
            char expected[400];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            EXPECT_EQ(FormatLabelNumber(value, decimals), expected) << value << " " << decimals;
        }
    }
}
