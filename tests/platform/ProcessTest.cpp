// Starting programs, waiting until they are idle, named mutexes within one
// process, the private runtime folder and the peer check. The programs
// started here are files the test writes into a fresh folder, or the system's
// own /bin/true.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Mutex.h"
#include "platform/PeerCheck.h"
#include "platform/Process.h"
#include "platform/RuntimeFolder.h"
#include "tests/persist/TempFolder.h"

namespace {

// Makes the one form of call that the tests expect to work: a path, no command line, no folder and
// the normal priority class. On success the caller owns info.hProcess and has to close it; on
// failure GetLastError() tells why.
BOOL Start(const std::string& path, PROCESS_INFORMATION& info) {
    STARTUPINFO startup;
    startup.cb = 68;
    return CreateProcess(path.c_str(), nullptr, nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr,
                         nullptr, &startup, &info);
}

// The stream is a temporary, so the file is closed at the end of its statement. That matters for
// the scripts: Linux refuses to run a file that is still open for writing. The chmod then sets
// exactly the given bits, whatever the umask left.
void WriteFile(const std::string& path, const std::string& text, mode_t mode) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

// One way a start can fail, and the error code the caller must get for it.
struct StartFailure {
    // Serves as the file's name in the folder as well as the label of a failed check, so it must
    // be a valid file name and differ from case to case.
    const char* fault;
    const char* file;  // written into the folder; nullptr: left missing
    mode_t mode;
    DWORD error;
};

TEST(Process, AFileThatCannotRunFailsAtOnce) {
    // Each row passes the hurdle before it: the first path does not exist, the second exists but
    // has no execute bit (0600), the third may be executed (0700) but has neither a "#!" line nor
    // a program header.
    const StartFailure cases[] = {
        {"missing file", nullptr, 0, ERROR_FILE_NOT_FOUND},
        {"not executable", "#!/bin/sh\n", 0600, ERROR_ACCESS_DENIED},
        {"no known format", "neither a script nor a program\n", 0700, ERROR_BAD_FORMAT},
    };
    CTempFolder folder;
    for (const StartFailure& c : cases) {
        const std::string path = folder.Path().string() + "/" + c.fault;
        if (c.file)
            WriteFile(path, c.file, c.mode);
        PROCESS_INFORMATION info;
        EXPECT_FALSE(Start(path, info)) << c.fault;
        EXPECT_EQ(GetLastError(), c.error) << c.fault;
        // A failed start leaves no handle behind, so the loop has nothing to close.
        EXPECT_EQ(info.hProcess, nullptr) << c.fault;
    }
    // A folder has execute bits too, but there they only allow entering it, so running it is
    // denied rather than reported as a bad format.
    PROCESS_INFORMATION info;
    EXPECT_FALSE(Start(folder.Path().string(), info)) << "a folder";
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// The first call passes a command line, the second a working folder. Both must be turned down as
// bad parameters even though /bin/true itself could run, so no process starts and there is no
// handle to close.
TEST(Process, OnlyTheCallThePanelMakesIsSupported) {
    char commandLine[] = "dockpad --flag";
    STARTUPINFO startup;
    PROCESS_INFORMATION info;
    EXPECT_FALSE(CreateProcess("/bin/true", commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(CreateProcess("/bin/true", nullptr, nullptr, nullptr, TRUE, 0, nullptr, "/", &startup, &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Process, AProgramThatEndsBeforeItsLoopRunsIsNeverIdle) {
    PROCESS_INFORMATION info;
    ASSERT_TRUE(Start("/bin/true", info));
    EXPECT_NE(info.dwProcessId, 0u);
    // The wait has no limit, so it returns only because the program's end is noticed. If that went
    // unnoticed, the test would hang here instead of failing.
    EXPECT_EQ(WaitForInputIdle(info.hProcess, INFINITE), WAIT_FAILED);
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_FALSE(CloseHandle(info.hProcess)) << "closed already";
    // After the close the handle stands for nothing, and waiting on it fails at once rather than
    // timing out.
    EXPECT_EQ(WaitForInputIdle(info.hProcess, 0), WAIT_FAILED);
}

// A program that never signals keeps the idle pipe open through exec.
TEST(Process, WaitingForAProgramThatNeverSignalsEndsAtTheLimit) {
    CTempFolder folder;
    const std::string script = folder.Path().string() + "/silent";
    // With exec the shell turns into sleep and keeps its process id. The kill below therefore ends
    // sleep itself; without exec it would end only the shell and leave sleep running for up to ten
    // minutes.
    WriteFile(script, "#!/bin/sh\nexec sleep 600\n", 0700);
    PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(script, info));
    // 50 ms is far below the 600 s the program sleeps, so neither its end nor a signal can come
    // first, and only the limit can end the wait.
    EXPECT_EQ(WaitForInputIdle(info.hProcess, 50), WAIT_TIMEOUT);
    ::kill(static_cast<pid_t>(info.dwProcessId), SIGKILL);
    CloseHandle(info.hProcess);
}

TEST(Process, TheStartedProgramHasTheEnvironmentAndFolderButNoCommandLine) {
    CTempFolder folder;
    const std::string script = folder.Path().string() + "/report";
    const std::string out = folder.Path().string() + "/out";
    // The script writes its argument count, an inherited variable and its working folder on one
    // line. $# does not count the script's own name, so a start without a command line gives 0.
    WriteFile(script, "#!/bin/sh\necho \"$# $MENSORA_TEST_VALUE $(pwd)\" > \"$MENSORA_TEST_OUT\"\n", 0700);
    setenv("MENSORA_TEST_VALUE", "inherited", 1);
    setenv("MENSORA_TEST_OUT", out.c_str(), 1);
    PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(script, info));
    // The variables can go as soon as Start has returned, because the child already has its own
    // copy of the environment. Removing them keeps them out of later tests in this process.
    unsetenv("MENSORA_TEST_VALUE");
    unsetenv("MENSORA_TEST_OUT");
    // This wait also orders the test: it returns when the script has ended, so the output file is
    // complete before it is read below.
    EXPECT_EQ(WaitForInputIdle(info.hProcess, INFINITE), WAIT_FAILED) << "it ends without a loop";
    CloseHandle(info.hProcess);
    std::string line;
    std::getline(std::ifstream(out), line);
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The child must have inherited the test's own working folder, so the line reads "0 inherited
    // " followed by what getcwd gives here. A missing output file leaves the line empty and fails
    // here too.
    EXPECT_EQ(line, std::string("0 inherited ") + cwd);
}

// ---- named mutexes in one process -----------------------------------------------------

TEST(NamedMutex, TheFirstCreatesTheNameAndLaterOnesFindIt) {
    HANDLE first = CreateMutex(nullptr, FALSE, "one process");
    ASSERT_NE(first, nullptr);
    // Success alone does not tell a new name from a known one, since both calls return a handle.
    // The difference is in GetLastError(), which has to be read before another call changes it.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutex(nullptr, FALSE, "one process");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(second);
    CloseHandle(first);
    HANDLE again = CreateMutex(nullptr, FALSE, "one process");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "closing the first handle ends the name";
    CloseHandle(again);
}

// Letters, dots and underscores stay, and other bytes become % and two hex digits. So a space
// (%20) and an underscore give different files, the slash in "../up" cannot lead out of the
// folder, and "%" itself becomes %25 so that no name can imitate an escape. "ツ" is three bytes in
// UTF-8 and gives three escapes.
TEST(NamedMutex, NamesBecomeFileNamesOfTheirOwn) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"Mensora Viewer", "Mensora%20Viewer.lock"},
        {"Mensora_Viewer", "Mensora_Viewer.lock"},
        {"../up", "..%2Fup.lock"},
        {"a%b", "a%25b.lock"},
        {"ツ", "%E3%83%84.lock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MutexFileName(c.name), c.file) << c.name;
}

TEST(NamedMutex, TheLockFileIsTheUsersAlone) {
    HANDLE mutex = CreateMutex(nullptr, FALSE, "private");
    ASSERT_NE(mutex, nullptr);
    // XDG_RUNTIME_DIR must be set for this test, as a std::string cannot be built from a null
    // pointer.
    const std::string file = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/mensora/mutexes/private.lock";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    CloseHandle(mutex);
}

TEST(NamedMutex, ANameTooLongForAFileIsRefused) {
    // 300 letters and ".lock" make 305 bytes, more than the 255 that common Linux file systems
    // allow for one name.
    EXPECT_EQ(CreateMutex(nullptr, FALSE, std::string(300, 'n').c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
}

// ---- the runtime folder and the peer check -----------------------------------------------

class RuntimeFolderTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so both variables are saved here and put back
    // in TearDown. TMPDIR points into a folder of the test, which keeps the fallback out of the
    // real temporary folder.
    void SetUp() override {
        m_xdg = std::getenv("XDG_RUNTIME_DIR");
        const char* tmp = std::getenv("TMPDIR");
        // An empty string stands for "was not set", and TearDown then removes the variable instead
        // of setting it.
        m_tmp = tmp ? tmp : "";
        setenv("TMPDIR", m_fallback.Path().string().c_str(), 1);
    }
    void TearDown() override {
        setenv("XDG_RUNTIME_DIR", m_xdg.c_str(), 1);
        if (m_tmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_tmp.c_str(), 1);
    }
    std::string m_xdg, m_tmp;
    CTempFolder m_runtime, m_fallback;
};

TEST_F(RuntimeFolderTest, APrivateRuntimeDirIsUsed) {
    ::chmod(m_runtime.Path().string().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", m_runtime.Path().string().c_str(), 1);
    CString folder;
    ASSERT_TRUE(PrivateRuntimeFolder("probe", folder));
    EXPECT_EQ(folder, (m_runtime.Path().string() + "/mensora/probe").c_str());
}

TEST_F(RuntimeFolderTest, ARuntimeDirOthersCanEnterIsPassedOver) {
    // For user 1000 this is <TMPDIR>/mensora-1000/mensora/probe. The user id keeps users who share
    // a temporary folder apart.
    const std::string fallback = m_fallback.Path().string() + "/mensora-" + std::to_string(::getuid()) + "/mensora/probe";
    const char* unsafe[] = {"open", "relative"};
    for (const char* kind : unsafe) {
        ::chmod(m_runtime.Path().string().c_str(), 0755);
        // The first round has an absolute path with mode 0755, the second a relative path. The
        // second round also finds the fallback folder made by the first and must accept it again.
        setenv("XDG_RUNTIME_DIR", std::string(kind) == "open" ? m_runtime.Path().string().c_str() : "run/user", 1);
        CString folder;
        ASSERT_TRUE(PrivateRuntimeFolder("probe", folder)) << kind;
        EXPECT_EQ(folder, fallback.c_str()) << kind;
        struct stat st {};
        ASSERT_EQ(::stat(folder.GetString(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST_F(RuntimeFolderTest, AFallbackThatOthersCanEnterIsRefused) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string base = m_fallback.Path().string() + "/mensora-" + std::to_string(::getuid());
    // mkdir takes the umask's bits away from 0777, so the chmod after it is what really opens the
    // folder to others.
    ASSERT_EQ(::mkdir(base.c_str(), 0777), 0);
    ::chmod(base.c_str(), 0777);
    CString folder;
    const COutcome outcome = PrivateRuntimeFolder("probe", folder);
    EXPECT_FALSE(outcome);
    // The reason must name the folder at fault, so that the user can find it.
    EXPECT_NE(outcome.Reason().Find(base.c_str()), -1) << outcome.Reason().str();
}

TEST(PeerCheck, OnlyAPeerOfThisUserPasses) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    struct Case {
        uid_t expected;
        // Both ends of the pair belong to this process, so the peer's user is our own. The third
        // id switches to 0 when the test itself runs as 65534, so it always differs from ours.
        bool passes;
    } cases[] = {{::getuid(), true}, {::getuid() + 1, false}, {65534 == ::getuid() ? 0 : 65534u, false}};
    for (const Case& c : cases) {
        const COutcome outcome = CheckPeerUser(pair[0], c.expected);
        EXPECT_EQ(static_cast<bool>(outcome), c.passes) << c.expected;
        // A reason is given exactly when the check fails.
        EXPECT_EQ(outcome.Reason().IsEmpty(), c.passes) << outcome.Reason().str();
    }
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(CheckPeerUser(pair[0], ::getuid())) << "a closed socket has no peer";
}

}  // namespace
