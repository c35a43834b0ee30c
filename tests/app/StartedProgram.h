#pragma once
// The built programs run from outside: a copy in a folder of the test's, so
// that what they write beside themselves (the settings file) lands there,
// and a started program that the test waits for or ends.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/persist/TempFolder.h"

extern char** environ;

// Puts program into folder under its own name, as a hard link where the
// file system allows one and as a copy otherwise; returns its new path.
inline std::string PlaceProgram(const std::string& folder, const std::string& program) {
    std::filesystem::create_directories(folder);
    const std::string placed = folder + "/" + std::filesystem::path(program).filename().string();
    std::error_code linkError;
    std::filesystem::create_hard_link(program, placed, linkError);
    if (linkError)
        std::filesystem::copy_file(program, placed);
    return placed;
}

class CStartedProgram {
public:
    CStartedProgram() = default;
    ~CStartedProgram() { End(); }
    CStartedProgram(const CStartedProgram&) = delete;
    CStartedProgram& operator=(const CStartedProgram&) = delete;

    // Starts program with args in this environment, in folder when one is
    // given; its output goes to log.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::string& log, const std::string& folder = std::string()) {
        m_strLog = log;
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (!folder.empty())
            posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        const int error =
            posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            m_pid = -1;
        return error == 0;
    }

    // Whether it has not ended yet; notes its exit status once it has.
    bool Running() {
        if (m_pid <= 0)
            return false;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == 0)
            return true;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        m_pid = -1;
        return false;
    }
    // The exit status once it has ended: 128 + the signal when one ended it.
    std::optional<int> ExitStatus() const { return m_status; }

    // Ends it at once, wherever it is.
    void End() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

    std::string Log() const { return ReadBytes(m_strLog); }

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
    std::string m_strLog;
};
