// The item rules of combo boxes: sorted adding and the prefix search.

#include <gtest/gtest.h>

#include "platform/qt/ComboList.h"

namespace {

CComboList ListOf(std::initializer_list<const char*> texts, bool sorted = false) {
    CComboList list(sorted);
    for (const char* t : texts) {
        list.Add(t);
    }
    return list;
}

TEST(ComboList, PrefixSearchStartsAfterTheStartIndexAndWrapsAround) {
    // Two equal titles, as two images of the same name in different folders.
    CComboList list = ListOf({"a.bmp", "b.bmp", "A.BMP", "c.bmp"});
    struct Case {
        int startAfter;
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {-1, "a.bmp", 0},                // from the first item
        {0, "a.bmp", 2},                 // begins at the second item
        {2, "a.bmp", 0},                 // wraps around past the end to the first
        {0, "c", 3},      {3, "c", 3},   // wraps all the way round to the start index itself
        {1, "B", 1},                     // the start index is searched last
        {-1, "A.B", 0},                  // a prefix, without regard to case
        {-1, "bmp", -1},  {99, "b", 1},  // a start beyond the list searches from the first item
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.Find(c.startAfter, c.text, false), c.expected)
            << "start " << c.startAfter << " text " << c.text;
    }
    EXPECT_EQ(CComboList().Find(-1, "a", false), -1);
}

TEST(ComboList, ExactSearchNeedsTheWholeText) {
    CComboList list = ListOf({"mm", "m", "cm"});
    EXPECT_EQ(list.Find(-1, "m", false), 0);
    EXPECT_EQ(list.Find(-1, "m", true), 1);
    EXPECT_EQ(list.Find(-1, "M", true), 1);
}

TEST(ComboList, SortedListsInsertInOrderUnsortedAppend) {
    CComboList sorted = ListOf({"pixel", "cm", "Inch", "feet", "cm"}, true);
    std::vector<std::string> order;
    for (int i = 0; i < sorted.Count(); ++i) {
        order.push_back(sorted.At(i).text.str());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"cm", "cm", "feet", "Inch", "pixel"}));
    CComboList plain = ListOf({"pixel", "cm"});
    EXPECT_EQ(plain.At(0).text, "pixel");
    EXPECT_EQ(plain.Insert(5, "x"), -1);
    EXPECT_EQ(plain.Insert(-1, "x"), 2);
    EXPECT_FALSE(plain.Delete(3));
}

}  // namespace
