#pragma once
// Runs part of a test as an ordinary user, so that file permissions hold even
// when the tests run as root (root may write a read-only file and read one
// of mode 000). Under root the part runs in a child process as "nobody";
// otherwise in a child process as the user the tests run as.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

class CUnprivileged {
public:
    static constexpr uid_t kNobody = 65534;

    static bool IsRoot() { return ::geteuid() == 0; }
    static uid_t Uid() { return IsRoot() ? kNobody : ::geteuid(); }
    static gid_t Gid() { return IsRoot() ? kNobody : ::getegid(); }

    // Gives the path to the ordinary user, so that only its mode decides.
    static bool Own(const std::string& path) {
        return !IsRoot() || ::lchown(path.c_str(), Uid(), Gid()) == 0;
    }

    // fn's result (0 to 255) from the child process, or -1 when the child
    // could not drop its rights or did not end normally.
    static int Run(const std::function<int()>& fn) {
        pid_t pid = ::fork();
        if (pid == 0) {
            if (IsRoot() &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(255);
            ::_exit(fn() & 0xFF);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) == 255)
            return -1;
        return WEXITSTATUS(status);
    }
};
