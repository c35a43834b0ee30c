// The number rules of the dialogs' data exchange.

#include <gtest/gtest.h>

#include "platform/DDX.h"

namespace {

TEST(DialogNumbers, IntegersAllowBlanksAroundAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"6", true, 6},
        {" 42 ", true, 42},
        {"-7", true, -7},
        {"+3", true, 3},
        {"+-3", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"3.0", false, 0},
        {"7x", false, 0},
        {"1 2", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        int value = -99;
        EXPECT_EQ(ParseDialogInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
}

TEST(DialogNumbers, RealsRefuseWhatNoRangeCouldCheck) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"100.000000", true, 100.0}, {" 0.5", true, 0.5}, {"1e16", true, 1e16},
        {"-2", true, -2.0},          {"abc", false, 0},   {"1.5mm", false, 0},
        {"nan", false, 0},           {"inf", false, 0},   {"", false, 0},
        {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        double value = -99;
        EXPECT_EQ(ParseDialogDouble(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
}

}  // namespace
