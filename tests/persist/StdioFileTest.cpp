/*
 * Checks CStdioFile against real files, each test working in a temporary folder of its own. The
 * reading tests write raw bytes, open them with modeRead and call ReadString until it returns
 * false; GetError then tells a plain end from a failure. The saving tests open with modeCreate,
 * hand over text with WriteString and let Close decide: the target keeps its old content until
 * then, and a failed or abandoned save must leave it as it was. Inode numbers show whether a save
 * replaced the file or wrote into it, and entry counts show whether a temporary or backup file
 * stayed behind.
 */
#include "platform/StdioFile.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "platform/Codec932.h"
#include "tests/persist/SpecialFiles.h"
#include "tests/persist/TempFolder.h"
#include "tests/persist/Unprivileged.h"

namespace {

using Error = CStdioFile::Error;

// Collects lines without their LF. A false from ReadString can mean the end or an error, so
// GetError is checked as well, and the line counter must equal the number of lines handed out.
std::vector<std::string> ReadAllLines(const std::string& path, bool* utf8 = nullptr) {
    CStdioFile file;
    EXPECT_TRUE(file.Open(path.c_str(), CStdioFile::modeRead));
    std::vector<std::string> lines;
    CString line;
    while (file.ReadString(line))
        lines.push_back(line.str());
    // The end stays the end: a reader that asks again gets no more lines.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(file.GetError(), Error::None);
    EXPECT_EQ(file.GetLineNumber(), static_cast<int>(lines.size()));
    if (utf8)
        *utf8 = file.IsUtf8();
    file.Close();
    return lines;
}

// The result is that of Close, because a write that fails is reported there and WriteString's
// outcome is not looked at.
bool WriteText(const std::string& path, const CString& text) {
    CStdioFile file;
    if (!file.Open(path.c_str(), CStdioFile::modeCreate))
        return false;
    file.WriteString(text);
    return file.Close();
}

// Gives the escape of one undecodable byte as a std::string, so that it can be joined to the
// expected text in the case tables.
std::string Escape(unsigned char byte) {
    return cp932::EscapeOf(byte).str();
}

// Uses lstat, so for a symbolic link the result describes the link itself and not what it points
// to. If the call fails, the struct stays zeroed.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// Lowers the file-size limit for the life of the object, so that writes fail
// with EFBIG part-way through, as on a full disk.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes) {
        // The default action of SIGXFSZ ends the process; once it is ignored, a write beyond the
        // limit returns EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Only the soft limit is lowered. The hard limit keeps its value, so the destructor can
        // raise the soft one again without privileges.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit holds for the whole process, so the tests keep this object in an inner block and
    // check the files after it has ended.
    ~CFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

}  // namespace

TEST(StdioFileRead, SplitsAtLineFeedOnlyAndStopsAtTheEnd) {
    const std::string longLine(200000, 'x');  // across several reads of the file
    // In the broken-mark case the bytes EF BB lack the closing BF, so they are read as CP932: EF
    // becomes an escape by itself and BB still decodes, as the half-width ｻ.
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\n\nb", {"a\r", "", "", "b"}},  // CR stays; last line needs no LF
        {"\r\r\n", {"\r\r"}},
        {"\x82\xA0\x80\n", {"あ" + Escape(0x80)}},  // CP932, a bad byte kept as its escape
        {"\xEF\xBB\xBF\xC3\xA9\n", {"é"}},          // UTF-8 behind its mark
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBB\n", {Escape(0xEF) + "ｻ"}},  // not the whole mark: CP932
        {longLine + "\n" + longLine, {longLine, longLine}},
    };
    CTempFolder dir;
    for (const Case& c : cases) {
        // WriteBytes truncates, so one file name can serve all the cases.
        WriteBytes(dir / "f.txt", c.bytes);
        EXPECT_EQ(ReadAllLines(dir / "f.txt"), c.lines) << c.bytes.substr(0, 20);
    }
}

// A plain open of a FIFO waits for a writer, and a device may never end: the
// viewer would hang before its first window.
TEST(StdioFileRead, RefusesWhatIsNotARegularFileAtOnce) {
    CTempFolder dir;
    CSpecialFiles special(dir.Path().string());
    // Add leaves out a file that could not be made, so without this count a failed mkfifo or bind
    // would shorten the loop and go unnoticed.
    ASSERT_EQ(special.All().size(), 6u);
    for (const SpecialFile& f : special.All()) {
        CStdioFile file;
        EXPECT_FALSE(file.Open(f.path.c_str(), CStdioFile::modeRead)) << f.name;
        EXPECT_EQ(file.GetError(), Error::NotRegularFile) << f.name;
    }
    // A name that does not exist must give a different error from one that exists but is not a
    // regular file.
    CStdioFile file;
    EXPECT_FALSE(file.Open((dir / "missing").c_str(), CStdioFile::modeRead));
    EXPECT_EQ(file.GetError(), Error::CannotOpen);
}

TEST(StdioFileRead, StopsAtTheBound) {
    constexpr off_t kBound = 100;
    // The bound is inclusive: 99 letters and an LF make 100 bytes and are read, while 101 bytes
    // are refused by Open. In the third case 4 bytes pass at the opening and 201 more follow; "a"
    // and "b" still come out before the error. In the last, 99 + 300 bytes hold no LF, so no line
    // is returned at all.
    struct Case {
        const char* name;
        std::string before, appended;  // appended after the opening
        size_t lines;                  // read before the end or the error
        Error error;
    } cases[] = {
        {"at the bound", std::string(99, 'a') + "\n", "", 1, Error::None},
        {"larger at the opening", std::string(101, 'a'), "", 0, Error::TooLarge},
        {"grows while read", "a\nb\n", std::string(200, 'c') + "\n", 2, Error::TooLarge},
        {"one line longer than the bound", std::string(99, 'x'), std::string(300, 'y'), 0,
         Error::TooLarge},
    };
    CTempFolder dir;
    for (const Case& c : cases) {
        WriteBytes(dir / "f.txt", c.before);
        CStdioFile file(kBound);
        bool opened = file.Open((dir / "f.txt").c_str(), CStdioFile::modeRead);
        EXPECT_EQ(opened, c.before.size() <= kBound) << c.name;
        // The temporary stream is closed at the end of this statement, so the added bytes are in
        // the file before the first ReadString.
        std::ofstream(dir / "f.txt", std::ios::app | std::ios::binary) << c.appended;
        size_t lines = 0;
        CString line;
        // This also runs when Open has refused the file: ReadString must then return false at once
        // and leave the error at TooLarge.
        while (file.ReadString(line))
            ++lines;
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(file.GetError(), c.error) << c.name;
    }
    EXPECT_EQ(CStdioFile::ErrorReason(Error::TooLarge), "the file is larger than 256 MiB");
}

TEST(StdioFileWrite, WritesCP932WhenItCanAndUtf8WithMarkOtherwise) {
    // One encoding is chosen for the whole text, not for each piece: a single é turns the entire
    // file into UTF-8 with a mark. The sign ¥ must not be stored as the CP932 byte 0x5C, which
    // would read back as a backslash. Escapes go out as the raw bytes they stand for, so the
    // escape of 0x80 is written as that one byte.
    struct Case {
        const char* name;
        std::vector<CString> pieces;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"cp932", {"a\nあ\r\n"}, "a\n\x82\xA0\r\n", false},
        {"nothing", {""}, "", false},
        {"beyond cp932", {"x\n/home/é\n"}, "\xEF\xBB\xBFx\n/home/\xC3\xA9\n", true},
        {"look-alike", {"¥\n"}, "\xEF\xBB\xBF\xC2\xA5\n", true},
        {"escapes", {Escape(0x80) + "\n", "a" + Escape(0xFD) + "\n"}, "\x80\na\xFD\n", false},
        // An escaped first byte at the end of one piece and a byte that
        // completes it at the start of the next would read as one kanji.
        {"pieces that would pair", {Escape(0x88), "\x9F\n"}, "", true},
    };
    CTempFolder dir;
    for (const Case& c : cases) {
        CStdioFile file;
        ASSERT_TRUE(file.Open((dir / "out.txt").c_str(), CStdioFile::modeCreate));
        CString text;
        for (const CString& piece : c.pieces) {
            file.WriteString(piece);
            text += piece;
        }
        ASSERT_TRUE(file.Close()) << c.name;
        // Empty bytes together with utf8 mean that the case lists no exact content and relies on
        // reading the text back. The "nothing" case has utf8 false, so its file is still checked
        // to be empty.
        if (!c.bytes.empty() || !c.utf8) {
            EXPECT_EQ(ReadBytes(dir / "out.txt"), c.bytes) << c.name;
        }
        bool utf8 = false;
        std::vector<std::string> lines = ReadAllLines(dir / "out.txt", &utf8);
        EXPECT_EQ(utf8, c.utf8) << c.name;
        // ReadString drops the LF, so one is put back after each line. This rebuilds the text
        // exactly because the text of each case is empty or ends with an LF; a new case must keep
        // to that.
        std::string joined;
        for (const std::string& l : lines)
            joined += l + "\n";
        EXPECT_EQ(joined, text.str()) << c.name;
        EXPECT_EQ(dir.EntryCount(), 1u);
    }
}

TEST(StdioFileWrite, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    CTempFolder dir;
    const std::string target = dir / "project.cld";
    WriteBytes(target, "old");
    {
        // With 8 bytes allowed, the 100 letters cannot be written in full. The file object is
        // destroyed before the limit is, so its cleanup still runs under the limit.
        CFileSizeLimit limit(8);
        CStdioFile file;
        ASSERT_TRUE(file.Open(target.c_str(), CStdioFile::modeCreate));
        file.WriteString(std::string(100, 'x'));
        EXPECT_FALSE(file.Close());
        EXPECT_EQ(file.GetError(), Error::WriteFailed);
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(dir.EntryCount(), 1u);

    {  // abandoned without Close
        CStdioFile file;
        ASSERT_TRUE(file.Open(target.c_str(), CStdioFile::modeCreate));
        file.WriteString("new");
    }
    // Destroying the object without Close discards the new text and its temporary file.
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(StdioFileWrite, RefusesTargetsThatCannotBeCreated) {
    CTempFolder dir;
    std::filesystem::create_directory(dir / "folder");
    WriteBytes(dir / "plain", "x");
    // These are, in turn, an existing folder, a child of a regular file, a child of a missing
    // folder, a name ending in a slash, and an empty name.
    for (const std::string& target :
         {dir / "folder", dir / "plain/child", dir / "none/child", dir / "new/", std::string()}) {
        CStdioFile file;
        EXPECT_FALSE(file.Open(target.c_str(), CStdioFile::modeCreate)) << target;
    }
    EXPECT_EQ(ReadBytes(dir / "plain"), "x");
    // Only "folder" and "plain" may be there; a refused Open must not leave a temporary file or
    // create the missing folder.
    EXPECT_EQ(dir.EntryCount(), 2u);
}

TEST(StdioFileWrite, RefusesSpecialFilesWithoutWaitingOrReplacingThem) {
    CTempFolder dir;
    CSpecialFiles special(dir.Path().string());
    // Counted here rather than taken from All(), because /dev/null is in that list but lies
    // outside the folder.
    const size_t entries = dir.EntryCount();
    for (const SpecialFile& f : special.All()) {
        const struct stat before = StatOf(f.path);
        CStdioFile file;
        EXPECT_FALSE(file.Open(f.path.c_str(), CStdioFile::modeCreate)) << f.name;
        EXPECT_EQ(file.GetError(), Error::NotRegularFile) << f.name;
        // Renaming a new file over the name would give it another inode, so an equal number shows
        // that the special file is still the same one.
        EXPECT_EQ(StatOf(f.path).st_ino, before.st_ino) << f.name;
    }
    EXPECT_EQ(dir.EntryCount(), entries);
}

TEST(StdioFileWrite, WritesThroughSymbolicLinksAndRefusesLoops) {
    struct Case {
        const char* name;
        // A leading "@" stands for the test folder, whose path is known only at run time:
        // "@/abs.cld" loses two characters and becomes the absolute path of abs.cld. Other values
        // are stored as they are, and are resolved from the folder that holds the link.
        std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
        std::string written;  // the file that takes the text; empty: refused
    } cases[] = {
        {"to a file", {{"p.cld", "real.cld"}}, "real.cld"},
        {"dangling, relative", {{"p.cld", "sub/new.cld"}}, "sub/new.cld"},
        {"dangling, absolute", {{"p.cld", "@/abs.cld"}}, "abs.cld"},
        {"a chain", {{"p.cld", "q.cld"}, {"q.cld", "sub/end.cld"}}, "sub/end.cld"},
        {"a loop", {{"p.cld", "q.cld"}, {"q.cld", "p.cld"}}, ""},
        {"itself", {{"p.cld", "p.cld"}}, ""},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh folder, since they all create a link named p.cld.
        CTempFolder dir;
        std::filesystem::create_directory(dir / "sub");
        WriteBytes(dir / "real.cld", "old");
        for (const auto& [name, to] : c.links) {
            std::string dest = to[0] == '@' ? dir / to.substr(2) : to;
            std::filesystem::create_symlink(dest, dir / name);
        }
        CStdioFile file;
        bool opened = file.Open((dir / "p.cld").c_str(), CStdioFile::modeCreate);
        EXPECT_EQ(opened, !c.written.empty()) << c.name;
        if (!opened) {
            EXPECT_EQ(file.GetError(), Error::CannotOpen) << c.name;
            continue;
        }
        file.WriteString("new");
        ASSERT_TRUE(file.Close()) << c.name;
        // The name must still be a link: a save that renamed its temporary file over p.cld would
        // replace the link and leave the file behind it untouched.
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "p.cld")) << c.name;
        EXPECT_EQ(ReadBytes(dir / c.written), "new") << c.name;
    }
}

// Root may write any file, so the part that must be refused runs as an
// ordinary user.
TEST(StdioFileWrite, DoesNotReplaceAFileTheUserMayNotWrite) {
    CTempFolder dir;
    const std::string target = dir / "p.cld";
    WriteBytes(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    // The folder is handed over too, so the user could create a temporary file and rename it over
    // the target. Only the file's own mode, 0444, is left as the reason to refuse.
    ASSERT_TRUE(CUnprivileged::Own(dir.Path()) && CUnprivileged::Own(target));
    // The code tells the outcomes apart: 0 is a refusal with CannotOpen, 1 a completed save, 2 a
    // save that failed in Close, 3 a refusal with another error.
    int result = CUnprivileged::Run([&] {
        CStdioFile file;
        if (file.Open(target.c_str(), CStdioFile::modeCreate)) {
            file.WriteString("new");
            return file.Close() ? 1 : 2;
        }
        return file.GetError() == Error::CannotOpen ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(StdioFileWrite, RemovesOnlyStaleTemporariesOfItsTarget) {
    CTempFolder dir;
    const std::string target = dir / "p.cld";
    WriteBytes(target, "old");
    const std::vector<std::string> kept = {
        ".p.cld.mensora-Live01",         // held by a save in progress
        ".p.cld.mensora-backup-Ab12Cd",  // the old content of a cut in-place save
        ".p.cld.backup",                 // the user's
        ".p.cld.mensora-toolong1",       // not our pattern
        ".q.cld.mensora-Stale9",         // another target's
    };
    for (const std::string& name : kept)
        WriteBytes(dir / name, "keep");
    WriteBytes(dir / ".p.cld.mensora-Stale1", "stale");
    WriteBytes(dir / ".p.cld.mensora-Stale2", "stale");
    // Index 0 must stay the "Live01" name. A flock lock belongs to the open file description, so
    // it conflicts with a lock tried through another open even in this same process. It has to be
    // held until WriteText returns.
    int live = ::open((dir / kept[0]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ASSERT_TRUE(WriteText(target, "new"));
    ::close(live);
    EXPECT_EQ(ReadBytes(target), "new");
    for (const std::string& name : kept) {
        EXPECT_EQ(ReadBytes(dir / name), "keep") << name;
    }
    // Five kept files and the target make 6; the two stale ones are gone.
    EXPECT_EQ(dir.EntryCount(), kept.size() + 1);
}

TEST(StdioFileWrite, ASaveKilledHalfWayLeavesNothingAfterTheNextSave) {
    CTempFolder dir;
    const std::string target = dir / "p.cld";
    WriteBytes(target, "old");
    pid_t pid = ::fork();
    // SIGKILL cannot be caught, so the child runs no destructor and its temporary file stays. The
    // kernel drops a dead process's flock locks, so nothing marks that file as in use when the
    // next save comes.
    if (pid == 0) {
        CStdioFile file;
        file.Open(target.c_str(), CStdioFile::modeCreate);
        file.WriteString("half");
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(dir.EntryCount(), 2u);  // the killed save's temporary file
    ASSERT_TRUE(WriteText(target, "new"));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(StdioFileWrite, LongNamesGetTemporaryNamesWithinTheLimit) {
    std::string kana;
    // Each ア takes three bytes in UTF-8, so the loop stops at 252 bytes, or 84 characters.
    while (kana.size() + 3 <= 252)
        kana += "ア";
    // All three names are valid themselves, but a temporary name adds a dot in front and
    // ".mensora-" with six characters behind, 16 bytes in all. Even 250 would become 266, above
    // the limit of 255, so at most 239 bytes of the name can be kept.
    for (const std::string& name : {std::string(250, 'n'), std::string(255, 'n'), kana}) {
        CTempFolder dir;
        CStdioFile file;
        ASSERT_TRUE(file.Open((dir / name).c_str(), CStdioFile::modeCreate)) << name.size();
        file.WriteString("text");
        ASSERT_EQ(dir.EntryCount(), 1u);  // the temporary file
        const std::string temp =
            std::filesystem::directory_iterator(dir.Path())->path().filename().string();
        EXPECT_LE(temp.size(), 255u);
        // A cut name ends on a whole character: here, three bytes each.
        const size_t cut = temp.rfind(".mensora-") - 1;
        // The leading dot is skipped on both sides of the sum: in ".p.cld.mensora-Stale1" the
        // marker is found at 6, so the cut is 5, the length of "p.cld".
        EXPECT_EQ(temp.substr(1, cut), name.substr(0, cut));
        if (name == kana) {
            EXPECT_EQ(cut % 3, 0u);
        }
        ASSERT_TRUE(file.Close());
        EXPECT_EQ(ReadBytes(dir / name), "text");
        EXPECT_EQ(dir.EntryCount(), 1u);
    }
}

TEST(StdioFileWrite, KeepsModeAttributesHardLinksAndOwner) {
    struct Case {
        const char* name;
        // inPlace is the expected way of saving. A hard-linked file must be written into, because
        // a replacement would part it from its other name; a file of another owner is written into
        // as well.
        bool hardLink, otherOwner, inPlace;
    } cases[] = {
        {"own file", false, false, false},
        {"hard link", true, false, true},
        {"another owner", false, true, true},
    };
    for (const Case& c : cases) {
        if (c.otherOwner && !CUnprivileged::IsRoot()) {
            std::printf("skipping \"%s\": only root can give a file another owner\n", c.name);
            continue;
        }
        CTempFolder dir;
        const std::string target = dir / "p.cld";
        WriteBytes(target, "old content");
        // Set explicitly, so that the expected mode does not depend on the umask.
        ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
        if (c.hardLink)
            std::filesystem::create_hard_link(target, dir / "q.cld");
        if (c.otherOwner) {
            ASSERT_TRUE(CUnprivileged::Own(target));
        }
        // Not every file system takes user attributes; where this fails, the attribute check below
        // is left out.
        bool hasAttribute = ::setxattr(target.c_str(), "user.mensora", "v", 1, 0) == 0;
        const struct stat before = StatOf(target);

        ASSERT_TRUE(WriteText(target, "new")) << c.name;
        const struct stat after = StatOf(target);
        EXPECT_EQ(ReadBytes(target), "new") << c.name;
        // The inode stays the same exactly when the save wrote into the existing file.
        EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace) << c.name;
        EXPECT_EQ(after.st_nlink, before.st_nlink) << c.name;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.name;
        EXPECT_EQ(after.st_mode & 07777, 0640u) << c.name;
        if (c.hardLink) {
            EXPECT_EQ(ReadBytes(dir / "q.cld"), "new");
        }
        if (hasAttribute) {
            // getxattr adds no terminator; the zeroed buffer supplies the one that the string
            // comparison needs.
            char value[8] = {};
            EXPECT_EQ(::getxattr(target.c_str(), "user.mensora", value, sizeof value), 1) << c.name;
            EXPECT_STREQ(value, "v");
        }
        EXPECT_EQ(dir.EntryCount(), c.hardLink ? 2u : 1u) << c.name;
    }
}

TEST(StdioFileWrite, AFailedWriteInPlacePutsTheOldContentBack) {
    CTempFolder dir;
    const std::string target = dir / "p.cld", link = dir / "q.cld";
    WriteBytes(target, "old");
    std::filesystem::create_hard_link(target, link);
    {
        // The old content is 3 bytes and fits under the limit of 8, so it can be backed up and put
        // back while the 100 new bytes fail.
        CFileSizeLimit limit(8);
        CStdioFile file;
        ASSERT_TRUE(file.Open(target.c_str(), CStdioFile::modeCreate));
        file.WriteString(std::string(100, 'x'));
        EXPECT_FALSE(file.Close());
    }
    EXPECT_EQ(ReadBytes(target), "old");
    EXPECT_EQ(ReadBytes(link), "old");
    // Still two names for one file: the old content came back into the same inode, not as a new
    // file under the target's name.
    EXPECT_EQ(StatOf(target).st_nlink, 2u);
    EXPECT_EQ(dir.EntryCount(), 2u);  // the backup is gone too
}

// An ordinary user cannot give a new file a group that user is not in; the
// save then writes in place and the group stays.
TEST(StdioFileWrite, AGroupTheUserIsNotInStaysWithTheFile) {
    if (!CUnprivileged::IsRoot())
        GTEST_SKIP() << "only root can give a file a group its owner is not in";
    CTempFolder dir;
    const std::string target = dir / "p.cld";
    WriteBytes(target, "old");
    // The user owns the folder, so creating a temporary file there is possible, and the group
    // alone is what rules out a replacement.
    ASSERT_TRUE(CUnprivileged::Own(dir.Path()));
    // The file goes to the ordinary user but keeps group 0, so that user may write it without
    // being able to pass the group on to a new file.
    ASSERT_EQ(::chown(target.c_str(), CUnprivileged::Uid(), 0), 0);
    const struct stat before = StatOf(target);
    int result = CUnprivileged::Run([&] { return WriteText(target, "new") ? 0 : 1; });
    EXPECT_EQ(result, 0);
    const struct stat after = StatOf(target);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_gid, 0u);
    EXPECT_EQ(dir.EntryCount(), 1u);
}
