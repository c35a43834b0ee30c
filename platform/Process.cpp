// Starting a program: the program runs as a grandchild, so that nobody has to
// wait for its end and no zombie is left when the starter keeps no handle. Two
// pipes come back from the start: one reports the program's id or why exec
// failed (it closes by itself on a successful exec), the other is the idle
// signal the program writes to once its message loop runs idle.
#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/InputIdleSignal.h"
#include "platform/KernelObject.h"

extern char** environ;

namespace {

struct ProcessObject : HANDLE__ {
    ProcessObject(pid_t id, int idleFd) : m_pid(id), m_idleFd(idleFd) {}
    ~ProcessObject() override { CloseIdle(); }
    void CloseIdle() {
        if (m_idleFd >= 0)
            ::close(m_idleFd);
        m_idleFd = -1;
    }
    pid_t m_pid;
    int m_idleFd;
    bool m_bIdle = false;
};

// What the start reports through its pipe.
struct StartReport {
    int kind;  // kStarted: value is the program's id; kExecFailed: value is errno
    int value;
};
constexpr int kStarted = 1;
constexpr int kExecFailed = 2;

DWORD ErrorOfErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ERROR_FILE_NOT_FOUND;
        case EACCES:
        case EPERM:
            return ERROR_ACCESS_DENIED;
        default:
            return ERROR_BAD_FORMAT;
    }
}

// A regular file that we may execute; otherwise the error that says why.
DWORD CheckExecutable(const char* path) {
    struct stat st {};
    if (::stat(path, &st) != 0)
        return ErrorOfErrno(errno);
    if (!S_ISREG(st.st_mode) || ::access(path, X_OK) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

bool IsSupportedCall(const char* commandLine, SECURITY_ATTRIBUTES* processAttributes,
                     SECURITY_ATTRIBUTES* threadAttributes, DWORD creationFlags, void* environment,
                     const char* currentDirectory, PROCESS_INFORMATION* info) {
    return (!commandLine || !*commandLine) && !processAttributes && !threadAttributes &&
           (creationFlags == 0 || creationFlags == NORMAL_PRIORITY_CLASS) && !environment &&
           !currentDirectory && info;
}

// This process's environment with the idle pipe's number in place of any
// number it was given itself.
std::vector<std::string> ChildEnvironment(int idleFd) {
    std::vector<std::string> env;
    const std::string prefix = std::string(kInputIdleVariable) + "=";
    for (char** e = environ; e && *e; ++e) {
        if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0)
            env.emplace_back(*e);
    }
    env.push_back(prefix + std::to_string(idleFd));
    return env;
}

void WriteReport(int fd, int kind, int value) {
    const StartReport report{kind, value};
    ssize_t ignored = ::write(fd, &report, sizeof report);
    (void)ignored;
}

// In the forked child: only calls that are safe after fork in a threaded
// process, up to exec.
[[noreturn]] void RunGrandchild(const char* path, char* const argv[], char* const envp[],
                                int reportFd, int idleFd) {
    const pid_t grandchild = ::fork();
    if (grandchild != 0) {
        WriteReport(reportFd, kStarted, grandchild);
        ::_exit(0);
    }
    ::fcntl(idleFd, F_SETFD, 0);  // the one descriptor the program keeps
    ::execve(path, argv, envp);
    WriteReport(reportFd, kExecFailed, errno);
    ::_exit(127);
}

// Reads the reports until the pipe closes: the program's id, or errno when
// exec failed (then *error is set).
pid_t ReadReports(int fd, int& error) {
    pid_t started = -1;
    StartReport report{};
    for (;;) {
        const ssize_t n = ::read(fd, &report, sizeof report);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != static_cast<ssize_t>(sizeof report))
            break;
        if (report.kind == kStarted)
            started = report.value;
        else if (report.kind == kExecFailed)
            error = report.value;
    }
    return started;
}

void WaitForChild(pid_t child) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Forks the starter child and collects what it reports; the program's id or
// -1 with error set.
pid_t Launch(const char* path, int idleWrite, int& error) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = errno;
        return -1;
    }
    std::vector<std::string> env = ChildEnvironment(idleWrite);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};

    const pid_t child = ::fork();
    if (child == 0)
        RunGrandchild(path, argv, envp.data(), report[1], idleWrite);
    ::close(report[1]);
    if (child < 0) {
        error = errno;
        ::close(report[0]);
        return -1;
    }
    WaitForChild(child);
    const pid_t started = ReadReports(report[0], error);
    ::close(report[0]);
    return error != 0 ? -1 : started;
}

}  // namespace

BOOL CreateProcess(const char* applicationName, char* commandLine,
                   SECURITY_ATTRIBUTES* processAttributes, SECURITY_ATTRIBUTES* threadAttributes,
                   BOOL, DWORD creationFlags, void* environment, const char* currentDirectory,
                   STARTUPINFO*, PROCESS_INFORMATION* processInformation) {
    if (!applicationName || !IsSupportedCall(commandLine, processAttributes, threadAttributes,
                                             creationFlags, environment, currentDirectory,
                                             processInformation)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const DWORD check = CheckExecutable(applicationName);
    if (check != ERROR_SUCCESS) {
        SetLastError(check);
        return FALSE;
    }
    int idle[2];
    if (::pipe2(idle, O_CLOEXEC) != 0) {
        SetLastError(ErrorOfErrno(errno));
        return FALSE;
    }
    int error = 0;
    const pid_t started = Launch(applicationName, idle[1], error);
    ::close(idle[1]);
    if (started < 0) {
        ::close(idle[0]);
        SetLastError(ErrorOfErrno(error));
        return FALSE;
    }
    *processInformation = PROCESS_INFORMATION();
    processInformation->hProcess = new ProcessObject(started, idle[0]);
    processInformation->dwProcessId = static_cast<DWORD>(started);
    processInformation->dwThreadId = static_cast<DWORD>(started);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace {

// Polls fd for input until the time limit; false when it passed.
bool WaitReadable(int fd, DWORD milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds) {
    auto* started = OpenObject<ProcessObject>(process);
    if (!started) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    if (started->m_bIdle)
        return 0;
    if (started->m_idleFd < 0)
        return WAIT_FAILED;
    if (!WaitReadable(started->m_idleFd, std::min(milliseconds, kInputIdleTimeLimitMs)))
        return WAIT_TIMEOUT;
    char byte = 0;
    ssize_t n;
    while ((n = ::read(started->m_idleFd, &byte, 1)) < 0 && errno == EINTR) {
    }
    started->CloseIdle();
    // The pipe closed without a byte: the program ended first.
    started->m_bIdle = n == 1;
    return started->m_bIdle ? 0 : WAIT_FAILED;
}

int TakeInputIdleSignal() {
    const char* value = std::getenv(kInputIdleVariable);
    if (!value)
        return -1;
    char* end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    const bool number = end != value && *end == '\0' && fd >= 0 && fd < 65536;
    ::unsetenv(kInputIdleVariable);
    struct stat st {};
    if (!number || ::fstat(static_cast<int>(fd), &st) != 0 || !S_ISFIFO(st.st_mode) ||
        (::fcntl(static_cast<int>(fd), F_GETFL) & O_ACCMODE) != O_WRONLY) {
        return -1;
    }
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
}
