#include "platform/Codec932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";

bool IsLeadByte(int b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Every byte sequence that could be one CP932 character: the single bytes and
// every lead byte with every trail byte.
std::vector<std::string> CandidateSequences() {
    std::vector<std::string> all;
    for (int b = 0; b < 0x100; ++b) {
        if (!IsLeadByte(b))
            all.push_back(std::string(1, static_cast<char>(b)));
    }
    for (int lead = 0; lead < 0x100; ++lead) {
        if (!IsLeadByte(lead))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            all.push_back({static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    return all;
}

}  // namespace

TEST(Codec932, EveryCharacterSurvivesARoundTrip) {
    int valid = 0;
    for (const std::string& bytes : CandidateSequences()) {
        CString text = cp932::Decode(bytes);
        if (text.Find(kReplacement) >= 0)
            continue;
        ++valid;
        std::string back;
        ASSERT_TRUE(cp932::Encode(text, back)) << std::hex << int(uint8_t(bytes[0]));
        // A few characters have two codes (the NEC and the IBM rows of the
        // same kanji); encoding gives one of them, which must decode alike.
        EXPECT_EQ(cp932::Decode(back), text);
        if (back != bytes) {
            EXPECT_EQ(back.size(), bytes.size());
        }
    }
    // JIS X 0208, the vendor rows, the user-defined area and the single bytes.
    EXPECT_GT(valid, 9000);
}

TEST(Codec932, KnownCharacters) {
    struct Case {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"\x82\xA0", "あ"},
        {"\x88\x9F", "亜"},
        {"\xB1", "ｱ"},
        {"\x87\x40", "①"},
        {"\xFA\x40", "ⅰ"},
        {"\\", "\\"},
        {"C:\\\x83\x66\x81\x5B\x83\x5E", "C:\\データ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp932::Decode(c.bytes), c.utf8);
        std::string bytes;
        EXPECT_TRUE(cp932::Encode(c.utf8, bytes)) << c.utf8;
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(Codec932, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"A\x80"
         "B",
         "A\xEF\xBF\xBD"
         "B"},                                             // no such single byte
        {"\x82", "\xEF\xBF\xBD"},                          // lead byte at the end
        {"\x82 x", "\xEF\xBF\xBD x"},                      // lead byte without trail
        {"\xEF\x40\x82\xA0", "\xEF\xBF\xBD@あ"},           // unassigned pair
        {std::string("a\0b", 3), std::string("a\0b", 3)},  // NUL is a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp932::Decode(c.bytes).str(), c.utf8);
}

TEST(Codec932, TextsCP932CannotHoldAreRefused) {
    // The yen sign and the double vertical line have look-alikes in CP932
    // that decode to other characters: encoding them would change the text.
    for (const char* text : {"é", "caf\xC3\xA9", "¥", "‖", "𠀋", "\xFF\xFE"}) {
        std::string bytes = "unchanged";
        EXPECT_FALSE(cp932::CanHold(text)) << text;
        EXPECT_FALSE(cp932::Encode(text, bytes));
        EXPECT_EQ(bytes, "unchanged");
    }
    EXPECT_TRUE(cp932::CanHold(""));
    EXPECT_TRUE(cp932::CanHold("測定 ①～ｱ"));
}

TEST(Codec932, SortKeyOrdersByCP932BytesWhereItCan) {
    // 亜 comes first in JIS order, 一 first in Unicode order.
    EXPECT_LT(cp932::SortKey("亜"), cp932::SortKey("一"));
    EXPECT_GT(std::string("亜"), std::string("一"));
    EXPECT_EQ(cp932::SortKey("ｱ"), "\xB1");
    EXPECT_EQ(cp932::SortKey("é"), "é");
}
