/*
 * Finds a program by its bare name in the absolute folders of $PATH and runs it as a child process
 * with silent streams. RunInstalledCommand resolves argv[0] through FindInstalledCommand, spawns
 * the file with this process's environment and blocks until it ends. A failure at any step comes
 * back as a plain false.
 */
#include "platform/ExternalCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace {

bool IsExecutableFile(const CString& path) {
    struct stat st {};
    return ::stat(path.GetString(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.GetString(), X_OK) == 0;
}

// The child's standard streams all go to /dev/null.
bool SilenceStreams(posix_spawn_file_actions_t& actions) {
    for (int fd = 0; fd <= 2; ++fd)
        if (posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                             0) != 0)
            return false;
    return true;
}

}  // namespace

CString FindInstalledCommand(const CString& name) {
    const char* path = std::getenv("PATH");
    // A name with a slash is a path, not something to look up.
    if (!path || name.IsEmpty() || name.Find('/') >= 0)
        return CString();
    const CString folders = path;
    // For "/usr/bin:/bin", of length 13, start runs 0, 9, 14 and the loop ends.
    for (int start = 0; start <= folders.GetLength();) {
        int end = folders.Find(':', start);
        if (end < 0)
            end = folders.GetLength();
        const CString folder = folders.Mid(start, end - start);
        const CString candidate = folder + "/" + name;
        if (folder.GetLength() > 0 && folder.GetAt(0) == '/' && IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return CString();
}

bool RunInstalledCommand(const std::vector<CString>& argv) {
    if (argv.empty())
        return false;
    const CString program = FindInstalledCommand(argv[0]);
    if (program.IsEmpty())
        return false;
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the call.
    for (const CString& arg : argv)
        args.push_back(const_cast<char*>(arg.GetString()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    pid_t child = -1;
    const bool started = SilenceStreams(actions) &&
                         posix_spawn(&child, program.GetString(), &actions, nullptr, args.data(),
                                     environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return false;
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    // A child ended by a signal counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
