/*
 * Exercises CRegistry, a tree of keys with named text values, in memory and on disk. Tests fill it
 * with SetValue and CreateKey and look at it through KeyExists, GetValue and Format(), whose text
 * Parse reads back; Save and Load carry the same content through a file. Failed reads are checked
 * for the line number in their reason and for leaving the earlier content alone. The file tests
 * use a temporary folder, where permissions and stray files can be checked as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/Registry.h"
#include "tests/persist/TempFolder.h"

namespace {

constexpr const char kKey[] = "HKEY_CLASSES_ROOT\\AppID\\Dovrel.EXE";

TEST(Registry, KeysAndValuesCompareWithoutCaseAndKeepTheirCase) {
    CRegistry registry;
    ASSERT_TRUE(registry.SetValue(kKey, "AppID", "{1}"));
    EXPECT_TRUE(registry.KeyExists("hkey_classes_root\\appid"));
    EXPECT_TRUE(registry.KeyExists("HKEY_CLASSES_ROOT\\APPID\\dovrel.exe"));
    // Other spelling, same key and value: the text becomes {2}, but the Format() check below still
    // finds the spelling of the first call.
    ASSERT_TRUE(registry.SetValue("HKEY_CLASSES_ROOT\\APPID\\DOVREL.EXE", "appid", "{2}"));
    CString text;
    ASSERT_TRUE(registry.GetValue(kKey, "APPID", text));
    EXPECT_EQ(text, "{2}");
    EXPECT_NE(registry.Format().find("[HKEY_CLASSES_ROOT\\AppID\\Dovrel.EXE]\n\"AppID\"=\"{2}\"\n"),
              std::string::npos)
        << registry.Format();
}

TEST(Registry, DeleteKeyTakesEverythingBelowAndNothingBeside) {
    CRegistry registry;
    registry.SetValue("HKCU\\a\\b\\c", "", "1");
    registry.SetValue("HKCU\\a\\b2", "v", "2");
    // The name b2 begins with b, so a plain comparison of path beginnings would delete it too.
    // Only the key itself and what lies below a separator may go.
    EXPECT_TRUE(registry.DeleteKey("HKCU\\A\\b"));
    EXPECT_FALSE(registry.KeyExists("HKCU\\a\\b\\c"));
    EXPECT_FALSE(registry.KeyExists("HKCU\\a\\b"));
    EXPECT_TRUE(registry.KeyExists("HKCU\\a\\b2"));
    EXPECT_FALSE(registry.DeleteKey("HKCU\\a\\b"));
    // A subkey alone makes a key count as not empty. Further down, b2 stays as an empty key after
    // its last value is deleted.
    EXPECT_FALSE(registry.IsKeyEmpty("HKCU\\a"));
    EXPECT_TRUE(registry.DeleteValue("HKCU\\a\\b2", "V"));
    EXPECT_TRUE(registry.IsKeyEmpty("HKCU\\a\\b2"));
}

TEST(Registry, RefusesPathsThatCannotBeStored) {
    CRegistry registry;
    // Refused are the empty path, an empty part at the end, start or middle, and the control
    // characters line feed and 0x7f.
    for (const char* bad : {"", "HKCR\\", "\\HKCR", "HKCR\\\\a", "HKCR\\a\nb", "HKCR\\a\x7f"}) {
        EXPECT_FALSE(registry.CreateKey(bad)) << bad;
        EXPECT_FALSE(registry.SetValue(bad, "", "x")) << bad;
    }
    // A refused path must not leave its valid beginning, such as HKCR, behind as a key.
    EXPECT_EQ(registry.Format(), CRegistry().Format());
}

TEST(Registry, TextsWithQuotesBackslashesAndLineBreaksSurviveTheFile) {
    CRegistry registry;
    // The file form is built from lines, brackets and quotes, so these names and texts hold just
    // those characters, and a key without values must survive as well.
    registry.SetValue("HKCR\\k [1]", "", "a \"quoted\" C:\\path\nsecond line");
    registry.SetValue("HKCR\\k [1]", "name \"x\"\\", "日本語");
    registry.CreateKey("HKCR\\empty");
    CRegistry read;
    ASSERT_TRUE(read.Parse(registry.Format())) << registry.Format();
    EXPECT_EQ(read.Format(), registry.Format());
    CString text;
    ASSERT_TRUE(read.GetValue("HKCR\\k [1]", "", text));
    EXPECT_EQ(text, "a \"quoted\" C:\\path\nsecond line");
    ASSERT_TRUE(read.GetValue("HKCR\\k [1]", "name \"x\"\\", text));
    EXPECT_EQ(text, "日本語");
    EXPECT_TRUE(read.IsKeyEmpty("HKCR\\empty"));
}

TEST(Registry, ReadsCommentsBlankLinesAndCrLf) {
    CRegistry registry;
    ASSERT_TRUE(registry.Parse("; comment\r\n\r\n[HKCR\\a]\r\n@=\"x\"\r\n"));
    CString text;
    ASSERT_TRUE(registry.GetValue("HKCR\\a", "", text));
    // The carriage return belongs to the line end and must not become part of the value.
    EXPECT_EQ(text, "x");
}

struct BadFile {
    const char* text;
    int line;
};

TEST(Registry, ABadFileNamesItsLineAndChangesNothing) {
    const BadFile cases[] = {
        {"@=\"value before key\"\n", 1},
        {"[HKCR\\a]\nno quotes=1\n", 2},
        {"[HKCR\\a]\n\"open=\"x\"\n", 2},
        {"[HKCR\\a]\n@=\"x\" trailing\n", 2},
        {"[HKCR\\a]\n@=\"bad \\q escape\"\n", 2},
        {"[HKCR\\a]\n@=\"unclosed\n", 2},
        {"[HKCR\\a\n", 1},
        {"[HKCR\\\\a]\n", 1},
        {"; ok\n[]\n", 2},
    };
    for (const BadFile& bad : cases) {
        CRegistry registry;
        registry.SetValue("HKCR\\kept", "", "yes");
        const std::string before = registry.Format();
        COutcome outcome = registry.Parse(bad.text);
        EXPECT_FALSE(outcome) << bad.text;
        EXPECT_EQ(outcome.Reason().Left(8), CString::Formatted("line %d: ", bad.line).Left(8))
            << outcome.Reason().GetString();
        EXPECT_EQ(registry.Format(), before) << bad.text;
    }
}

TEST(Registry, LoadsAMissingFileAsEmptyAndSavesIntoNewFolders) {
    CTempFolder dir;
    const CString file = (dir / "deep/er/registry").c_str();
    CRegistry registry;
    // A missing file is no error, so a first run starts with an empty registry.
    ASSERT_TRUE(registry.Load(file));
    EXPECT_EQ(registry.Format(), CRegistry().Format());
    registry.SetValue(kKey, "AppID", "{x}");
    ASSERT_TRUE(registry.Save(file));
    struct stat st {};
    ASSERT_EQ(stat((dir / "deep").c_str(), &st), 0);
    // Folders that Save creates are open to their owner only. The mask 0777 drops the file type
    // bits from st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    CRegistry read;
    ASSERT_TRUE(read.Load(file));
    EXPECT_EQ(read.Format(), registry.Format());
}

TEST(Registry, ACorruptFileFailsToLoadAndIsNotReplaced) {
    CTempFolder dir;
    WriteBytes(dir / "registry", "[HKCR\\a]\ngarbage\n");
    CRegistry registry;
    COutcome outcome = registry.Load((dir / "registry").c_str());
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.Reason().Find("line 2"), -1) << outcome.Reason().GetString();
    EXPECT_EQ(ReadBytes(dir / "registry"), "[HKCR\\a]\ngarbage\n");
}

TEST(Registry, SaveKeepsTheFilesPermissionsAndGivesANewOneTheUsual) {
    CTempFolder dir;
    const CString file = (dir / "registry").c_str();
    CRegistry registry;
    registry.CreateKey("HKCR\\a");
    // A new file gets 0666 less the mask: without the bits of 027 that leaves 0640. The mask
    // belongs to the whole process, so the old one is put back after the save.
    const mode_t mask = umask(027);
    ASSERT_TRUE(registry.Save(file));
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(file, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Now differs from what a new file was given, so the second Save must take the mode from the
    // existing file.
    ASSERT_EQ(chmod(file, 0600), 0);
    registry.CreateKey("HKCR\\b");
    ASSERT_TRUE(registry.Save(file));
    ASSERT_EQ(stat(file, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(Registry, SaveOverAFolderFailsWithItsReason) {
    CTempFolder dir;
    // A folder under the file's name cannot be replaced by a file, which makes Save fail.
    std::filesystem::create_directory(dir / "registry");
    CRegistry registry;
    registry.CreateKey("HKCR\\a");
    COutcome outcome = registry.Save((dir / "registry").c_str());
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.Reason().Find("not a regular file"), -1) << outcome.Reason().GetString();
    EXPECT_EQ(dir.EntryCount(), 1u);  // no temporary file left
}

}  // namespace
