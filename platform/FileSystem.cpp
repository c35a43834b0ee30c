/*
 * Reads, replaces and removes whole files through POSIX calls and reports each failure as a
 * COutcome holding the strerror text. A write resolves links, creates the target's folder, fills a
 * temporary file beside the target and renames it over the target, so readers see either the old
 * bytes or the new ones. Causes travel in errno, so a cleanup that makes further calls saves it
 * first.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

COutcome Failed(const char* what, const CString& path, int error) {
    return COutcome::Failure(CString::Formatted("cannot %s %s: %s", what, path.GetString(),
                                                std::strerror(error)));
}

CString FolderOf(const CString& path) {
    const int slash = path.ReverseFind('/');
    if (slash < 0)
        return ".";
    // For "/a" the slash is at 0 and Left(0) would be empty, so the root is named outright; "/a/b"
    // gives "/a" and a bare "a" gives ".".
    return slash == 0 ? CString("/") : path.Left(slash);
}

// Writing through a link replaces what it points to; renaming over the link
// itself would cut it (a mimeapps.list kept in a dot-file repository, say).
CString ResolveLinks(const CString& path) {
    char resolved[PATH_MAX];
    // realpath fails for a file that does not exist yet; path is then used as given.
    return ::realpath(path.GetString(), resolved) ? CString(resolved) : path;
}

// 0666 less the umask, read without changing the umask, which is per process.
mode_t NewFileMode() {
    // Stands when /proc cannot be read or has no Umask line.
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned int value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        std::fclose(status);
    }
    // With a umask of 022 this gives 0644, with 077 it gives 0600.
    return 0666 & ~mask;
}

bool WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // write may take only part of the bytes, hence the loop; a return of 0 counts as failure,
        // or the loop could spin forever.
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Fills the temporary file and closes it; false with errno set on failure.
bool FillAndClose(int fd, std::string_view bytes, mode_t mode) {
    // mkostemp creates the file with mode 0600, so the wanted mode is set here. The fsync must
    // come before the caller's rename, or a crash could leave the target's name on a file whose
    // bytes never reached the disk.
    if (::fchmod(fd, mode) != 0 || !WriteFully(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    // close can still report a delayed write error, so its result counts.
    return ::close(fd) == 0;
}

}  // namespace

bool IsRegularFile(const CString& path) {
    struct stat st {};
    return ::stat(path.GetString(), &st) == 0 && S_ISREG(st.st_mode);
}

COutcome ReadFileIfPresent(const CString& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? COutcome::Success() : Failed("read", path, errno);
    char buffer[16384];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            // bytes keeps whatever was read before the error.
            return Failed("read", path, error);
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return COutcome::Success();
}

COutcome CreateFolders(const CString& path) {
    std::string partial;
    const std::string& full = path.str();
    // Runs one past the end so that the last component is made without a closing slash: "a/b"
    // makes "a", then "a/b".
    for (size_t i = 0; i <= full.size(); ++i) {
        if (i < full.size() && full[i] != '/') {
            partial += full[i];
            continue;
        }
        // partial is empty at the leading slash of an absolute path, where there is nothing to
        // make.
        if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return Failed("create the folder", partial, errno);
        if (i < full.size())
            partial += '/';
    }
    struct stat st {};
    // EEXIST above also covers a plain file of that name, which only this check tells from a
    // folder.
    if (::stat(path.GetString(), &st) != 0 || !S_ISDIR(st.st_mode))
        return COutcome::Failure(path + " is not a folder");
    return COutcome::Success();
}

COutcome WriteFileAtomically(const CString& path, std::string_view bytes) {
    const CString target = ResolveLinks(path);
    if (COutcome folder = CreateFolders(FolderOf(target)); !folder)
        return folder;
    struct stat st {};
    const bool exists = ::stat(target.GetString(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return COutcome::Failure(target + " is not a regular file");

    // It lies in the target's folder because rename cannot cross file systems: "/x/app.conf" gives
    // "/x/.app.conf.XXXXXX". mkostemp writes the final name into temp itself, which rename and
    // unlink then use.
    std::string temp = (FolderOf(target) + "/." + target.Mid(target.ReverseFind('/') + 1)).str() +
                       ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Failed("write", target, errno);
    if (!FillAndClose(fd, bytes, exists ? (st.st_mode & 07777) : NewFileMode()) ||
        ::rename(temp.c_str(), target.GetString()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return Failed("write", target, error);
    }
    // Makes the rename itself durable; the new file is complete either way.
    const int folder = ::open(FolderOf(target).GetString(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return COutcome::Success();
}

COutcome RemoveFileIfPresent(const CString& path) {
    if (::unlink(path.GetString()) != 0 && errno != ENOENT)
        return Failed("remove", path, errno);
    return COutcome::Success();
}
