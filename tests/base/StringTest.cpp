#include "platform/String.h"

#include <gtest/gtest.h>

TEST(CStringTest, FindAndSlice) {
    CString s("C:\\data\\a.tif");
    EXPECT_EQ(s.ReverseFind('\\'), 7);
    EXPECT_EQ(s.Mid(8), "a.tif");
    EXPECT_EQ(s.Left(2), "C:");
    EXPECT_EQ(s.Right(3), "tif");
    EXPECT_EQ(s.Find("data"), 3);
    EXPECT_EQ(s.Find("zzz"), -1);
    EXPECT_EQ(s.Mid(100), "");
    EXPECT_EQ(s.Left(-1), "");
}

TEST(CStringTest, FormatUsesPointAndSixDecimals) {
    EXPECT_EQ(CString::Formatted("%f,%d", 100.0, 3), "100.000000,3");
    CString s;
    s.Format("%.4f", 0.99944);
    s.AppendFormat("%s", "mm");
    EXPECT_EQ(s, "0.9994mm");
}

TEST(CStringTest, ReplaceTrimAndCase) {
    CString s("a\nb\nc");
    EXPECT_EQ(s.Replace("\n", "\r\n"), 2);
    EXPECT_EQ(s, "a\r\nb\r\nc");
    CString t("\r\n x \r\n");
    EXPECT_EQ(t.Trim(), "x");
    CString u("a.CLD");
    EXPECT_EQ(u.MakeLower(), "a.cld");
    EXPECT_EQ(CString("Pixel").CompareNoCase("pixel"), 0);
}
