#include "platform/Codec932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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

// The escapes, U+F780 to U+F7FF, are EF 9E 80 to EF 9F BF in UTF-8.
bool HasEscape(const CString& text) {
    return text.Find("\xEF\x9E") >= 0 || text.Find("\xEF\x9F") >= 0;
}

std::string Escape(unsigned char byte) {
    return cp932::EscapeOf(byte).str();
}

// The text as the user would have typed it: the same characters, no bytes
// read with it.
CString Typed(const CString& text) {
    return CString(text.str());
}

}  // namespace

TEST(Codec932, EveryCharacterSurvivesARoundTrip) {
    int valid = 0, twoCodes = 0;
    for (const std::string& bytes : CandidateSequences()) {
        CString text = cp932::Decode(bytes);
        std::string back;
        ASSERT_TRUE(cp932::Encode(text, back));
        EXPECT_EQ(back, bytes);  // as read, whatever it is
        if (HasEscape(text))
            continue;
        ++valid;
        ASSERT_EQ(cp932::Decode(bytes).str(), text.str());
        // Typed anew, a character with two codes (the NEC and the IBM rows
        // of the same kanji) gets one of them, which decodes alike.
        ASSERT_TRUE(cp932::Encode(Typed(text), back)) << std::hex << int(uint8_t(bytes[0]));
        EXPECT_EQ(cp932::Decode(back), text);
        EXPECT_EQ(back.size(), bytes.size());
        twoCodes += back != bytes;
    }
    // JIS X 0208, the vendor rows, the user-defined area and the single bytes.
    EXPECT_GT(valid, 9000);
    EXPECT_GT(twoCodes, 300);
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

// Bytes that are no CP932 read as escapes, which encode back to them even in
// a text typed anew, so that an edited comment keeps them and stays CP932.
TEST(Codec932, InvalidBytesBecomeEscapesThatEncodeBack) {
    struct Case {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"A\x80"
         "B",
         "A" + Escape(0x80) + "B"},  // no such single byte
        {"\xA0\xFD\xFE\xFF", Escape(0xA0) + Escape(0xFD) + Escape(0xFE) + Escape(0xFF)},
        {"\x82", Escape(0x82)},                            // lead byte at the end
        {"\x82 x", Escape(0x82) + " x"},                   // lead byte before a blank
        {"\xEF\x40\x82\xA0", Escape(0xEF) + "@あ"},        // unassigned pair
        {std::string("a\0b", 3), std::string("a\0b", 3)},  // NUL is a character
    };
    for (const Case& c : cases) {
        CString text = cp932::Decode(c.bytes);
        EXPECT_EQ(text.str(), c.utf8);
        std::string bytes;
        EXPECT_TRUE(cp932::Encode(Typed(text) + "\n", bytes)) << c.utf8;
        EXPECT_EQ(bytes, c.bytes + "\n");
    }
    // No character of CP932 decodes to an escape: where one appears, it
    // stands for the first byte.
    for (const std::string& bytes : CandidateSequences()) {
        const CString text = cp932::Decode(bytes);
        if (HasEscape(text)) {
            EXPECT_EQ(text.Left(3), Escape(static_cast<unsigned char>(bytes[0])));
        }
    }
}

TEST(Codec932, CharactersWithTwoCodesKeepTheCodeTheyWereReadWith) {
    struct Case {
        const char* read;
        const char* typed;  // the code a character typed anew gets
        const char* utf8;
    } cases[] = {
        {"\x87\x9A", "\x81\xE6", "∵"},  {"\xED\x40", "\xFA\x5C", "纊"},
        {"\xEE\xF9", "\x81\xCA", "￢"}, {"\xFA\x54", "\x81\xCA", "￢"},
        {"\xFA\x4A", "\x87\x54", "Ⅰ"},
    };
    for (const Case& c : cases) {
        const CString read = cp932::Decode(c.read);
        EXPECT_EQ(read, c.utf8);  // shown as itself
        std::string bytes;
        ASSERT_TRUE(cp932::Encode(read, bytes));
        EXPECT_EQ(bytes, c.read);
        CString line = CString("/home/") + read;  // joined with ASCII
        line += "\r\n";
        ASSERT_TRUE(cp932::Encode(line, bytes));
        EXPECT_EQ(bytes, std::string("/home/") + c.read + "\r\n");
        ASSERT_TRUE(cp932::Encode(Typed(read), bytes));
        EXPECT_EQ(bytes, c.typed);
        EXPECT_EQ(cp932::SortKey(read), c.typed);  // equal texts, equal keys
    }
}

TEST(Codec932, TextsCP932CannotHoldAreRefused) {
    // The yen sign and the double vertical line have look-alikes in CP932
    // that decode to other characters: encoding them would change the text.
    // An escaped first byte before a byte that completes it would read back
    // as one other character.
    for (const std::string& text :
         {std::string("é"), std::string("caf\xC3\xA9"), std::string("¥"), std::string("‖"),
          std::string("𠀋"), std::string("\xFF\xFE"), Escape(0x88) + "\x9F"}) {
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
