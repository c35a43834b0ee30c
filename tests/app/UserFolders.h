#pragma once
// A fresh home for one test: HOME and XDG_CONFIG_HOME, _DATA_HOME and
// _STATE_HOME point
// into a new temporary folder while it lives, so that no test writes into
// the real user's folders, and so does XDG_RUNTIME_DIR, so that a viewer the
// test runs meets no viewer of the user's. PATH can be narrowed to a folder
// of stand-in commands that record how they were called.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/persist/TempFolder.h"

class CUserFolders {
public:
    // Inherited keeps the runtime folder of a test program that has one of
    // its own already and must share it with the programs it starts.
    enum class Runtime { Own, Inherited };

    explicit CUserFolders(Runtime runtime = Runtime::Own) {
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
              "PATH"}) {
            const char* value = std::getenv(name);
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        Set("HOME", m_dir / "home");
        Set("XDG_CONFIG_HOME", ConfigHome());
        Set("XDG_DATA_HOME", DataHome());
        Set("XDG_STATE_HOME", StateHome());
        if (runtime == Runtime::Own) {
            const std::string folder = m_dir / "runtime";
            std::filesystem::create_directories(folder);
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
            Set("XDG_RUNTIME_DIR", folder);
        }
    }
    ~CUserFolders() {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    CUserFolders(const CUserFolders&) = delete;
    CUserFolders& operator=(const CUserFolders&) = delete;

    std::string ConfigHome() const { return m_dir / "config"; }
    std::string DataHome() const { return m_dir / "data"; }
    std::string StateHome() const { return m_dir / "state"; }
    std::string RecentProjectsFile() const { return StateHome() + "/Mensora Viewer/recent-projects"; }
    std::string Data(const std::string& path) const { return DataHome() + "/" + path; }
    std::string RegistryFile() const { return ConfigHome() + "/Mensora Viewer/registry"; }
    std::string MimeAppsList() const { return ConfigHome() + "/mimeapps.list"; }
    const CTempFolder& Dir() const { return m_dir; }

    static void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

    // PATH holds only stand-ins of these commands, each appending its
    // arguments, one a line after its name, to CommandLog().
    void UseRecordingCommands(std::initializer_list<const char*> names) {
        const std::string bin = m_dir / "bin";
        std::filesystem::remove_all(bin);
        std::filesystem::remove(CommandLog());
        std::filesystem::create_directories(bin);
        for (const char* name : names) {
            const std::string path = bin + "/" + name;
            WriteBytes(path,
                       "#!/bin/sh\nprintf '%s\\n' \"${0##*/}\" \"$@\" >> '" + CommandLog() + "'\n");
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        }
        Set("PATH", bin);
    }
    std::string CommandLog() const { return m_dir / "commands.log"; }

private:
    CTempFolder m_dir;
    std::map<std::string, std::optional<std::string>> m_saved;
};
