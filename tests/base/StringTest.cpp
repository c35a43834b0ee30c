/*
 * Checks CString's searching, slicing, formatting and replacing, and the file bytes a text can
 * carry beside its characters. ReadText builds a text with such bytes, as if read from a file, and
 * FileBytesOf turns them, or their absence, into a string the case table can compare. Operations
 * whose result the bytes would no longer match must drop them.
 */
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
    // A start past the 13 characters, or a negative count, gives an empty text instead of an
    // exception.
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
    // The inserted text contains the searched "\n" itself, so the search must go on after it; two
    // line feeds give exactly two replacements.
    EXPECT_EQ(s.Replace("\n", "\r\n"), 2);
    EXPECT_EQ(s, "a\r\nb\r\nc");
    CString t("\r\n x \r\n");
    EXPECT_EQ(t.Trim(), "x");
    CString u("a.CLD");
    EXPECT_EQ(u.MakeLower(), "a.cld");
    EXPECT_EQ(CString("Pixel").CompareNoCase("pixel"), 0);
}

namespace {

// A text as the CP932 decoder gives it: "∵" read under the NEC code.
CString ReadText(const char* text = "∵", const char* bytes = "\x87\x9A") {
    CString s(text);
    s.SetFileBytes(bytes);
    return s;
}

// The marker keeps a text without file bytes distinct from one whose bytes are empty.
std::string FileBytesOf(const CString& s) {
    return s.GetFileBytes() ? *s.GetFileBytes() : "(none)";
}

}  // namespace

// A join keeps the bytes only if both sides have them or are plain ASCII, and the seam is
// unambiguous. In CP932 the final 0x9A could pair with a following 0x82, so that join drops them;
// a line feed between cannot be a second byte and keeps them.
TEST(CStringTest, FileBytesFollowJoinsAndLineEndTrimsOnly) {
    struct Case {
        const char* name;
        CString text;
        std::string fileBytes;
    } cases[] = {
        {"copied", CString(ReadText()), "\x87\x9A"},
        {"joined with ASCII", CString("a/") + ReadText() + "\r\n", "a/\x87\x9A\r\n"},
        {"joined with a read text", ReadText() + CString("\n") + ReadText("あ", "\x82\xA0"),
         "\x87\x9A\n\x82\xA0"},
        {"joined with a typed text", ReadText() + CString("\n") + CString("あ"), "(none)"},
        {"joined where the bytes could pair", ReadText() + ReadText("あ", "\x82\xA0"), "(none)"},
        {"appended to an empty text", CString() += ReadText(), "\x87\x9A"},
        {"line ends trimmed", ReadText("∵\r\n", "\x87\x9A\r\n").TrimRight("\r\n"), "\x87\x9A"},
        {"blanks trimmed at the start", ReadText(" ∵", " \x87\x9A").TrimLeft(), "\x87\x9A"},
        // '@' could be the second byte of a character whose first one ends the text.
        {"trail bytes trimmed", ReadText("∵@", "\x87\x9A@").TrimRight("@"), "(none)"},
        {"replaced",
         [] {
             CString s = ReadText("∵a");
             s.Replace("a", "b");
             return s;
         }(),
         "(none)"},
        {"nothing replaced",
         [] {
             // Without a match the text is unchanged, so its bytes still fit and must survive the
             // call.
             CString s = ReadText();
             s.Replace("a", "b");
             return s;
         }(),
         "\x87\x9A"},
        {"upper case",
         ReadText("∵a",
                  "\x87\x9A"
                  "a")
             .MakeUpper(),
         "(none)"},
        {"emptied",
         [] {
             CString s = ReadText();
             s.Empty();
             return s;
         }(),
         "(none)"},
        {"formatted",
         [] {
             CString s = ReadText();
             s.Format("%d", 1);
             return s;
         }(),
         "(none)"},
        {"a part", ReadText().Left(1), "(none)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileBytesOf(c.text), c.fileBytes) << c.name;
}

TEST(CStringTest, ComparisonsIgnoreFileBytes) {
    EXPECT_EQ(ReadText(), CString("∵"));
    EXPECT_FALSE(ReadText() < CString("∵") || CString("∵") < ReadText());
    // The length counts the UTF-8 bytes of the text, three for this sign, and not the two file
    // bytes.
    EXPECT_EQ(ReadText().GetLength(), 3);
}

TEST(CStringTest, AppendsEveryCharacterNulIncluded) {
    CString s("a");
    s += '\0';
    s += 'b';
    // The explicit length 3 is needed: built from the pointer alone, the expected string would end
    // at the NUL.
    EXPECT_EQ(s.str(), std::string("a\0b", 3));
    EXPECT_EQ(s.GetLength(), 3);
}
