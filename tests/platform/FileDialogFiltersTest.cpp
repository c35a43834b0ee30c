// The file dialogs' filter strings as the real dialog's name filters: each
// description names its patterns once, blank-separated.

#include <gtest/gtest.h>

#include "platform/qt/FileDialogFilters.h"

namespace {

TEST(FileDialogFilters, EachEntryNamesItsPatternsOnce) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"TIF(*.tif)|*.tif|", {"TIF (*.tif)"}},
        {"TIF (*.tif)|*.tif|", {"TIF (*.tif)"}},
        {"CLD|*.cld|", {"CLD (*.cld)"}},
        {"画像ファイル(*.tif;*.bmp)|*.tif;*.bmp|JPEG(*.jpg)|*.jpg|",
         {"画像ファイル (*.tif *.bmp)", "JPEG (*.jpg)"}},
        {"(*.tif)|*.tif|", {"(*.tif)"}},  // nothing but the patterns
        {"", {}},
        {"TIF(*.tif)|*.tif||BMP|*.bmp|", {"TIF (*.tif)"}},  // an empty pair ends the list
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform_qt::NameFilters(c.filter), c.expected) << c.filter;
}

}  // namespace
