// cldtool info on what the imaging library refuses before reading: an
// unusable memory bound (exit 2, said once) and special files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "BmpBuilder.h"
#include "ImagingTestSupport.h"

namespace {

// Runs the built cldtool through the shell on one path at a time and checks its exit status,
// standard output and standard error. Info sends both streams to files in the test's temporary
// folder and reads them back once the command has ended. The memory bound reaches the tool through
// the environment, so the guard that sets it must be alive while Info runs.
struct InfoRun {
    int status = -1;
    std::string out, err;
};

InfoRun Info(const TempDir& dir, const std::string& image) {
    // Single quotes keep the shell from splitting or expanding the paths, as long as no path holds
    // a single quote itself.
    const std::string command = std::string("'") + CLDTOOL_PATH + "' info '" + image + "' >'" +
                                dir.File("out") + "' 2>'" + dir.File("err") + "'";
    const int raw = std::system(command.c_str());
    InfoRun r;
    // std::system gives a wait status, not an exit code: on Linux exit 2 arrives as 512. Any other
    // ending becomes -1, which no test expects.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto out = ReadBytes(dir.File("out")), err = ReadBytes(dir.File("err"));
    r.out.assign(out.begin(), out.end());
    r.err.assign(err.begin(), err.end());
    return r;
}

std::string SmallBmp(const TempDir& dir) {
    BmpSpec s;
    s.pixel = [](int, int) { return 0u; };
    WriteBytes(dir.File("in.bmp"), MakeBmp(s));
    return dir.File("in.bmp");
}

TEST(CldtoolInfo, UnusableBoundStopsWithStatus2) {
    TempDir dir;
    const std::string bmp = SmallBmp(dir);
    // Parsing must take the whole text: "12abc" must not pass as 12, nor "64 " as 64.
    for (const char* text : {"12abc", "-1", "0", "64 ", "", "1048577"}) {
        EnvGuard bound("MENSORA_MAX_IMAGE_MB", text);
        const InfoRun r = Info(dir, bmp);
        EXPECT_EQ(r.status, 2) << '"' << text << '"';
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // rfind from position 0 gives 0 only if the text starts with the prefix.
        EXPECT_EQ(r.err.rfind("cldtool: MENSORA_MAX_IMAGE_MB=\"" + std::string(text) + "\"", 0), 0u)
            << r.err;
    }
    // The same picture with a usable bound loads, so the status 2 above came from the bound.
    EnvGuard bound("MENSORA_MAX_IMAGE_MB", "64");
    const InfoRun r = Info(dir, bmp);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("format: bmp\n", 0), 0u) << r.out;
}

TEST(CldtoolInfo, SpecialFilesAreRefusedWithTheirReason) {
    TempDir dir;
    // Nothing writes to this pipe: a tool that opened it for plain reading would hang.
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    const std::string reason = LoadErrorText(LoadError::SpecialFile).str();
    for (const std::string& path : {dir.File("pipe"), std::string("/dev/zero")}) {
        const InfoRun r = Info(dir, path);
        EXPECT_EQ(r.status, 1) << path;
        EXPECT_EQ(r.err, "cldtool: " + path + ": " + reason + "\n");
    }
}

}  // namespace
