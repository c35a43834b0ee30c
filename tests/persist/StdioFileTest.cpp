#include "platform/StdioFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "tests/persist/TempFolder.h"

namespace {

std::vector<std::string> ReadAllLines(const std::string& path, bool* utf8 = nullptr) {
    CStdioFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CStdioFile::modeRead));
    std::vector<std::string> lines;
    CString line;
    while (file.ReadString(line))
        lines.push_back(line.str());
    // The end stays the end: a reader that asks again gets no more lines.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(file.GetLineNumber(), static_cast<int>(lines.size()));
    if (utf8)
        *utf8 = file.IsUtf8();
    file.Close();
    return lines;
}

bool WriteText(const std::string& path, const CString& text) {
    CStdioFile file;
    if (!file.Open(path.c_str(), CStdioFile::modeCreate))
        return false;
    file.WriteString(text);
    return file.Close();
}

// Lowers the file-size limit for the life of the object, so that writes fail
// with EFBIG part-way through, as on a full disk.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

}  // namespace

TEST(StdioFileRead, SplitsAtLineFeedOnlyAndStopsAtTheEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\n\nb", {"a\r", "", "", "b"}},  // CR stays; last line needs no LF
        {"\r\r\n", {"\r\r"}},
        {"\x82\xA0\x80\n", {"あ\xEF\xBF\xBD"}},  // CP932, a bad byte replaced
        {"\xEF\xBB\xBF\xC3\xA9\n", {"é"}},       // UTF-8 behind its mark
        {"\xEF\xBB\n", {"\xEF\xBF\xBDｻ"}},       // not the whole mark: CP932
    };
    CTempFolder dir;
    for (const Case& c : cases) {
        WriteBytes(dir / "f.txt", c.bytes);
        EXPECT_EQ(ReadAllLines(dir / "f.txt"), c.lines) << c.bytes;
    }
}

TEST(StdioFileRead, RefusesWhatIsNotAFile) {
    CTempFolder dir;
    CStdioFile file;
    EXPECT_FALSE(file.Open((dir / "missing").c_str(), CStdioFile::modeRead));
    EXPECT_FALSE(file.Open(dir.Path().c_str(), CStdioFile::modeRead));
}

TEST(StdioFileWrite, WritesCP932WhenItCanAndUtf8WithMarkOtherwise) {
    struct Case {
        const char* text;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"a\nあ\r\n", "a\n\x82\xA0\r\n", false},
        {"", "", false},
        {"x\n/home/é\n", "\xEF\xBB\xBFx\n/home/\xC3\xA9\n", true},
        {"¥\n", "\xEF\xBB\xBF\xC2\xA5\n", true},
    };
    CTempFolder dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteText(dir / "out.txt", c.text));
        EXPECT_EQ(ReadBytes(dir / "out.txt"), c.bytes);
        bool utf8 = false;
        std::vector<std::string> lines = ReadAllLines(dir / "out.txt", &utf8);
        EXPECT_EQ(utf8, c.utf8);
        std::string joined;
        for (const std::string& l : lines)
            joined += l + "\n";
        EXPECT_EQ(joined, c.text);
        EXPECT_EQ(dir.EntryCount(), 1u);
    }
}

TEST(StdioFileWrite, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    CTempFolder dir;
    const std::string target = dir / "project.cld";
    WriteBytes(target, "old");
    {
        CFileSizeLimit limit(8);
        EXPECT_FALSE(WriteText(target, std::string(100, 'x')));
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(dir.EntryCount(), 1u);

    {  // abandoned without Close
        CStdioFile file;
        ASSERT_TRUE(file.Open(target.c_str(), CStdioFile::modeCreate));
        file.WriteString("new");
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(StdioFileWrite, RefusesTargetsThatCannotBeCreated) {
    CTempFolder dir;
    std::filesystem::create_directory(dir / "folder");
    WriteBytes(dir / "plain", "x");
    for (const std::string& target :
         {dir / "folder", dir / "plain/child", dir / "none/child", dir / "new/", std::string()}) {
        CStdioFile file;
        EXPECT_FALSE(file.Open(target.c_str(), CStdioFile::modeCreate)) << target;
    }
    EXPECT_EQ(ReadBytes(dir / "plain"), "x");
    EXPECT_EQ(dir.EntryCount(), 2u);
}

TEST(StdioFileWrite, KeepsPermissionsAndSymbolicLinks) {
    CTempFolder dir;
    const std::string real = dir / "real.cld", link = dir / "link.cld";
    WriteBytes(real, "old");
    chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, link);
    ASSERT_TRUE(WriteText(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "new");
    struct stat st {};
    stat(real.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
