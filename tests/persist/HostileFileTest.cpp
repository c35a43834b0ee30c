// Files that are not what they claim: special files, files too large for
// their format, and small files built to make a reader grow or loop. Each
// must be refused or read at once, within bounded memory.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "model/Units.h"
#include "persist/Messages.h"
#include "persist/SettingsFile.h"
#include "platform/StdioFile.h"
#include "tests/persist/HostileTextFiles.h"
#include "tests/persist/MessageLog.h"
#include "tests/persist/ProjectFiles.h"
#include "tests/persist/SpecialFiles.h"
#include "tests/persist/TempFolder.h"
#include "tests/persist/Unprivileged.h"

namespace {

constexpr rlim_t kMemoryBound = rlim_t{1} << 30;

// A file of `bytes` bytes that takes no room on disk: the bound is checked
// before anything is read.
void WriteSparse(const std::string& path, off_t bytes) {
    WriteBytes(path, "/IMAGEPATH\n");
    ASSERT_EQ(::truncate(path.c_str(), bytes), 0);
}

// Runs fn in a child process whose address space is bounded, so that a
// reader that grows beyond the bound fails the test instead of the machine.
// AddressSanitizer reserves far more address space than that for itself, so
// its build runs fn unbounded, where it still checks every access.
int WithinMemoryBound(const std::function<int()>& fn) {
    pid_t pid = ::fork();
    if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        rlimit limit{kMemoryBound, kMemoryBound};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Settings in a folder of their own, the user's folder inside it.
struct SettingsPlace {
    CTempFolder dir;
    CString folder = dir.Path().string() + "/";
    std::string Ini() const { return folder.str() + CSettingsFile::FileName().str(); }
    CSettingsFile File() const { return CSettingsFile(folder, folder + "user/"); }
};

}  // namespace

TEST(HostileFiles, SpecialFilesAreRefusedAsProjectsAtOnce) {
    CTempFolder dir;
    CSpecialFiles special(dir.Path().string());
    ASSERT_EQ(special.All().size(), 6u);
    for (const SpecialFile& f : special.All()) {
        CMessageLog log;
        Project p = ReadProject(f.path);
        EXPECT_FALSE(p.ok) << f.name;
        EXPECT_EQ(p.errorReason, "not a regular file") << f.name;
        EXPECT_EQ(log.Texts(), std::vector<std::string>{persist::kCannotOpenFile}) << f.name;
    }
}

TEST(HostileFiles, SpecialFilesAsTheSettingsFileAreNeitherReadNorReplaced) {
    for (const char* kind : {"fifo", "link to /dev/zero"}) {
        SettingsPlace place;
        if (std::string(kind) == "fifo") {
            ASSERT_EQ(::mkfifo(place.Ini().c_str(), 0600), 0);
        } else
            std::filesystem::create_symlink("/dev/zero", place.Ini());
        CImageRecord settings;
        settings.SetUnit(UNIT_FEET);
        place.File().Load(settings);
        EXPECT_EQ(settings.GetUnit(), UNIT_PIXEL) << kind;  // the defaults
        // The save goes to the user's folder and leaves the special file be.
        EXPECT_TRUE(place.File().Save(settings)) << kind;
        EXPECT_EQ(place.File().GetSavePath(), place.File().GetUserFilePath()) << kind;
        EXPECT_FALSE(std::filesystem::is_regular_file(place.Ini())) << kind;
    }
}

TEST(HostileFiles, AProjectLargerThanTheBoundIsMalformed) {
    CTempFolder dir;
    // The size that 1 GiB of empty comment lines once read into a negative length.
    for (off_t size : {CStdioFile::kMaxBytes + 1, off_t{1} << 30}) {
        WriteSparse(dir / "big.cld", size);
        CMessageLog log;
        Project p = ReadProject(dir / "big.cld");
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.errorReason, "the file is larger than 256 MiB");
        EXPECT_EQ(log.Texts(), std::vector<std::string>{persist::kBadProjectFormat});
    }
}

TEST(HostileFiles, ASettingsFileLargerThanTheBoundIsNeitherReadNorReplaced) {
    SettingsPlace place;
    WriteSparse(place.Ini(), CStdioFile::kMaxBytes + 1);
    CImageRecord settings;
    place.File().Load(settings);
    EXPECT_EQ(settings.GetUnit(), UNIT_PIXEL);
    EXPECT_TRUE(place.File().Save(settings));
    EXPECT_EQ(std::filesystem::file_size(place.Ini()), CStdioFile::kMaxBytes + 1);
}

// Each is read, and saved again, within 1 GiB; what the reader keeps grows
// with the file at most as UTF-8 grows CP932 (three bytes for one).
TEST(HostileFiles, SmallProjectsAreReadAndSavedWithinBoundedMemory) {
    for (const HostileTextFile& f : HostileProjectFiles()) {
        ASSERT_LE(f.bytes.size(), kHostileFileBytes) << f.name;
        CTempFolder dir;
        WriteBytes(dir / "in.cld", f.bytes);
        int result = WithinMemoryBound([&] {
            CMessageLog log;
            Project p = ReadProject(dir / "in.cld");
            if (p.comment.GetLength() < 0 || size_t(p.comment.GetLength()) > 3 * f.bytes.size())
                return 1;
            if (p.imagePath.GetLength() > p.comment.GetLength() + int(f.bytes.size()))
                return 2;
            if (p.ok && !WriteProject(dir / "out.cld", p))
                return 3;
            return log.Texts().size() <= (p.ok ? 0u : 1u) ? 0 : 4;
        });
        EXPECT_EQ(result, 0) << f.name;
    }
}

TEST(HostileFiles, SmallSettingsFilesAreReadWithinBoundedMemory) {
    for (const HostileTextFile& f : HostileSettingsFiles()) {
        SettingsPlace place;
        WriteBytes(place.Ini(), f.bytes);
        int result = WithinMemoryBound([&] {
            CImageRecord settings;
            place.File().Load(settings);
            return settings.GetUnit() >= 0 && settings.GetUnit() < UNIT_COUNT ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << f.name;
    }
}
