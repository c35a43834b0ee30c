// The built viewer run from outside, for the switches that end it without a
// window.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "res/RegistryScripts.h"
#include "tests/app/UserFolders.h"
#include "tests/app/StartedProgram.h"

namespace {

// Wraps an argument in single quotes, inside which the shell reads nothing but the closing quote
// specially. A quote in the argument therefore closes the string, adds an escaped quote and opens
// it again: app's becomes 'app'\''s'.
std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The exit status of program with args; its output goes to log. It runs
// without a display: nothing these tests start may need one.
int RunProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& log) {
    // The display variables are removed by env for the child alone; this process keeps its own for
    // later tests.
    std::string command =
        "/usr/bin/env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(program);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    // The order counts: stderr is joined to stdout after that points at the log, so messages of
    // both kinds land there. Each run truncates the log.
    command += " >" + Quoted(log) + " 2>&1 </dev/null";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, from which the exit code must be taken. -1, which no exit
    // code can equal, means the shell did not exit normally.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A missing folder counts as 0, since the iterator would throw on it. Folders themselves are not
// counted, so an empty one gives 0 too.
size_t FilesBelow(const std::string& folder) {
    if (!std::filesystem::exists(folder))
        return 0;
    size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

class ServerSwitch : public testing::TestWithParam<std::vector<std::string>> {};

// CUserFolders only names the config and data folders without creating them. The log lies beside
// them, not below, and so is not counted.
TEST_P(ServerSwitch, EndsAtOnceWithStatusZeroAndTouchesNothing) {
    CUserFolders home;
    const std::string log = home.Dir() / "viewer.log";
    EXPECT_EQ(RunProgram(VIEWER_PATH, GetParam(), log), 0) << ReadBytes(log);
    EXPECT_EQ(FilesBelow(home.ConfigHome()), 0u);
    EXPECT_EQ(FilesBelow(home.DataHome()), 0u);
}

// Either prefix and any letter case must work, with the switch before or after a file name.
INSTANTIATE_TEST_SUITE_P(Switches, ServerSwitch,
                         testing::Values(std::vector<std::string>{"/Embedding"},
                                         std::vector<std::string>{"/Automation"},
                                         std::vector<std::string>{"-embedding"},
                                         std::vector<std::string>{"/AUTOMATION"},
                                         std::vector<std::string>{"/Embedding", "a.cld"},
                                         std::vector<std::string>{"a.cld", "-Automation"}));

// A copy of the viewer in a folder whose name a shell or a launcher could
// misread.
std::string PlaceViewerAt(const CTempFolder& dir) {
    return PlaceProgram(dir / "my \"odd\" app's $dir", VIEWER_PATH);
}

TEST(ViewerRegistration, RegServerAndUnregServerFromAPathWithBlanksAndQuotes) {
    CUserFolders home;
    // With no names given, PATH is an empty folder and no desktop tool is found by name.
    // RunProgram still works because it calls env by its full path.
    home.UseRecordingCommands({});
    const std::string program = PlaceViewerAt(home.Dir());
    const std::string log = home.Dir() / "viewer.log";
    const std::string dovrel = "HKEY_CLASSES_ROOT\\AppID\\Dovrel.EXE";
    const std::string guid = std::string("HKEY_CLASSES_ROOT\\AppID\\") + res::kViewerAppId;

    ASSERT_EQ(RunProgram(program, {"/RegServer"}, log), 0) << ReadBytes(log);
    CRegistry registry;
    ASSERT_TRUE(registry.Load(home.RegistryFile().c_str()));
    EXPECT_TRUE(registry.KeyExists(dovrel.c_str()));
    EXPECT_TRUE(registry.KeyExists(guid.c_str()));
    const std::string entry = ReadBytes(home.Data("applications/mensora-viewer.desktop"));
    // In the file two backslashes stand before each double quote and before the dollar: quoting
    // the argument adds one, and escaping the entry's value doubles it. Blanks and the single
    // quote stay as they are inside the double quotes.
    EXPECT_NE(entry.find("\nExec=\"" + home.Dir().Path().string() +
                         "/my \\\\\"odd\\\\\" app's \\\\$dir/mensora-viewer\" --open %F\n"),
              std::string::npos)
        << entry;

    ASSERT_EQ(RunProgram(program, {"/UnregServer"}, log), 0) << ReadBytes(log);
    // Loading into the same object again must replace the keys read before, or the two checks for
    // absence would fail.
    ASSERT_TRUE(registry.Load(home.RegistryFile().c_str()));
    EXPECT_FALSE(registry.KeyExists(dovrel.c_str()));
    EXPECT_FALSE(registry.KeyExists(guid.c_str()));
    // Only the viewer's own keys go; the parent key, which other programs may share, stays.
    EXPECT_TRUE(registry.KeyExists("HKEY_CLASSES_ROOT\\AppID"));
    EXPECT_FALSE(std::filesystem::exists(home.Data("applications/mensora-viewer.desktop")));
}

TEST(ViewerRegistration, AFailureIsToldAndEndsWithStatusOne) {
    CUserFolders home;
    home.UseRecordingCommands({});
    // A folder of that name stops the file from being written even for root, whom missing
    // permissions would not stop.
    std::filesystem::create_directories(home.RegistryFile());  // a folder where the file belongs
    const std::string log = home.Dir() / "viewer.log";
    EXPECT_EQ(RunProgram(VIEWER_PATH, {"/RegServer"}, log), 1);
    EXPECT_NE(ReadBytes(log).find("mensora-viewer: registration failed: "), std::string::npos)
        << ReadBytes(log);
}

}  // namespace
