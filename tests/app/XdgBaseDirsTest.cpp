/*
 * Sets the environment variables for the base folders and compares the resulting paths with tables
 * of expected ones. Each row sets or unsets every variable its test varies, so no row depends on
 * the one before, and a CUserFolders made ahead of the loop puts the old values back at the end.
 * An unset, empty or relative variable counts as missing: the default below the home is used, and
 * for HOME itself the user database's entry.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>

#include "platform/XdgBaseDirs.h"
#include "tests/app/UserFolders.h"

namespace {

// Null removes the variable, whereas "" sets it to an empty value; the tables need both.
const char* const kUnset = nullptr;

struct BaseDirCase {
    const char* home;
    const char* configHome;
    const char* dataHome;
    std::string expectedConfig;  // "~" stands for the user database's home
    std::string expectedData;
};

void SetOrUnset(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// Replaces only a leading "~": with a database home of /root, "~/.config" becomes "/root/.config".
// The lookup goes by user id, so the HOME a row has set does not affect it.
std::string Expand(const std::string& path) {
    const passwd* user = getpwuid(getuid());
    return path.rfind("~", 0) == 0 ? std::string(user->pw_dir) + path.substr(1) : path;
}

TEST(XdgBaseDirs, IgnoresUnsetEmptyAndRelativeFolders) {
    const BaseDirCase cases[] = {
        {"/h", kUnset, kUnset, "/h/.config", "/h/.local/share"},
        {"/h", "", "", "/h/.config", "/h/.local/share"},
        {"/h", "/c", "/d", "/c", "/d"},
        {"/h", "rel/c", "./d", "/h/.config", "/h/.local/share"},
        {"relative", kUnset, kUnset, "~/.config", "~/.local/share"},
        {kUnset, kUnset, kUnset, "~/.config", "~/.local/share"},
        {"", "/c", kUnset, "/c", "~/.local/share"},
    };
    CUserFolders restoresTheEnvironment;
    for (const BaseDirCase& c : cases) {
        SetOrUnset("HOME", c.home);
        SetOrUnset("XDG_CONFIG_HOME", c.configHome);
        SetOrUnset("XDG_DATA_HOME", c.dataHome);
        const std::string which = std::string("HOME=") + (c.home ? c.home : "(unset)") +
                                  " XDG_CONFIG_HOME=" + (c.configHome ? c.configHome : "(unset)");
        EXPECT_EQ(XdgConfigHome().str(), Expand(c.expectedConfig)) << which;
        EXPECT_EQ(XdgDataHome().str(), Expand(c.expectedData)) << which;
    }
}

TEST(XdgBaseDirs, TheStateFolderFollowsTheSameRules) {
    const struct {
        const char* home;
        const char* stateHome;
        std::string expected;
    } cases[] = {
        {"/h", kUnset, "/h/.local/state"},
        {"/h", "", "/h/.local/state"},
        {"/h", "/s", "/s"},
        {"/h", "rel/s", "/h/.local/state"},
        {kUnset, kUnset, "~/.local/state"},
    };
    CUserFolders restoresTheEnvironment;
    for (const auto& c : cases) {
        SetOrUnset("HOME", c.home);
        SetOrUnset("XDG_STATE_HOME", c.stateHome);
        EXPECT_EQ(XdgStateHome().str(), Expand(c.expected)) << (c.stateHome ? c.stateHome : "(unset)");
    }
}

}  // namespace
