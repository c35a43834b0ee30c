/*
 * Resolves the folders from the environment afresh at each call and caches nothing: a variable's
 * own absolute path wins, and otherwise a fixed suffix is put below the home folder.
 */
#include "platform/XdgBaseDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

CString BaseFolder(const char* variable, const char* belowHome) {
    const char* value = std::getenv(variable);
    if (IsAbsolute(value))
        return value;
    const CString home = XdgHomeFolder();
    // Without a home the suffix is dropped too, as "/.config" alone would name a folder at the
    // root.
    return home.IsEmpty() ? CString() : home + belowHome;
}

}  // namespace

CString XdgHomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home))
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && IsAbsolute(user->pw_dir) ? CString(user->pw_dir) : CString();
}

CString XdgConfigHome() {
    return BaseFolder("XDG_CONFIG_HOME", "/.config");
}

CString XdgDataHome() {
    return BaseFolder("XDG_DATA_HOME", "/.local/share");
}

CString XdgStateHome() {
    return BaseFolder("XDG_STATE_HOME", "/.local/state");
}
