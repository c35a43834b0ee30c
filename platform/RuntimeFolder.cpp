#include "platform/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A folder that only this user can enter: a link or a folder that others can
// read or write would let them reach our sockets or fake our locks.
bool IsPrivateFolder(const CString& path) {
    struct stat st {};
    return ::lstat(path.GetString(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

COutcome MakePrivateFolder(const CString& path) {
    if (::mkdir(path.GetString(), 0700) != 0 && errno != EEXIST)
        return COutcome::Failure("cannot make " + path + ": " + std::strerror(errno));
    if (!IsPrivateFolder(path))
        return COutcome::Failure(path + " is not a folder of this user alone");
    return COutcome::Success();
}

// $XDG_RUNTIME_DIR when it is usable; a runtime folder of our own otherwise.
COutcome RuntimeBase(CString& base) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/' && IsPrivateFolder(xdg)) {
        base = xdg;
        return COutcome::Success();
    }
    const char* tmp = std::getenv("TMPDIR");
    base = CString(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/mensora-" + std::to_string(::getuid());
    return MakePrivateFolder(base);
}

}  // namespace

COutcome PrivateRuntimeFolder(const char* name, CString& folder) {
    CString base;
    COutcome outcome = RuntimeBase(base);
    if (!outcome)
        return outcome;
    const CString ours = base + "/mensora";
    outcome = MakePrivateFolder(ours);
    if (!outcome)
        return outcome;
    folder = ours + "/" + name;
    return MakePrivateFolder(folder);
}
