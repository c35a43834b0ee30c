#include "platform/StdioFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Codec932.h"

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t kByteOrderMarkLength = 3;
constexpr size_t kChunk = 64 * 1024;
constexpr int kMaxLinkHops = 40;  // the kernel's own limit for one path

// A save writes ".NAME.mensora-XXXXXX" beside the target; an in-place save
// copies the old content to ".NAME.mensora-backup-XXXXXX" first. Only the
// former are removed when stale: a backup left behind holds the only copy of
// a file whose in-place write was cut short.
const char kTemporaryTag[] = ".mensora-";
const char kBackupTag[] = ".mensora-backup-";
const char kRandomPart[] = "XXXXXX";
constexpr size_t kRandomLength = sizeof kRandomPart - 1;
constexpr int kTemporaryAttempts = 3;

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameFile(int fd, const std::string& path) {
    struct stat a {
    }, b{};
    return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// ---- reading ---------------------------------------------------------------------

// Opens without waiting: a FIFO without writer or a device would block a
// plain open. The file is looked at before it is opened, so that no device
// sees an open, and again after, in case the name changed meanwhile.
int OpenRegularFile(const std::string& path, int flags, CStdioFile::Error& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = CStdioFile::Error::CannotOpen;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = CStdioFile::Error::NotRegularFile;
        return -1;
    }
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = CStdioFile::Error::CannotOpen;
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = CStdioFile::Error::NotRegularFile;
        return -1;
    }
    return fd;
}

off_t FileSize(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_size : 0;
}

// ---- writing ---------------------------------------------------------------------

// Writing through a symbolic link writes the file it points to, as an editor
// does, even when that file does not exist yet; renaming over the link
// itself would cut it. False for a loop.
bool FollowLinks(const std::string& path, std::string& target) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = current;
            return true;
        }
        std::vector<char> link(PATH_MAX);
        ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<size_t>(n) >= link.size()) {
            target = current;
            return true;
        }
        std::string next(link.data(), static_cast<size_t>(n));
        current = next[0] == '/' ? next : FolderOf(current) + "/" + next;
    }
    return false;
}

// ".NAME" + tag + "XXXXXX" within the folder's name limit: a long NAME is
// cut, at a UTF-8 character's start.
std::string SiblingPattern(const std::string& target, const char* tag) {
    const std::string folder = FolderOf(target), name = NameOf(target);
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    const size_t fixed = 1 + std::strlen(tag) + kRandomLength;
    size_t cut = static_cast<size_t>(limit) > fixed ? static_cast<size_t>(limit) - fixed : 0;
    if (cut < name.size()) {
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
    }
    return folder + "/." + name.substr(0, cut) + tag + kRandomPart;
}

bool IsRandomPart(const std::string& s) {
    for (char c : s) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// A save holds a lock on its temporary file until the rename; the kernel
// drops it when the process dies. So a temporary file of ours that nobody
// holds was left by a save that never finished.
void RemoveIfStale(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string pattern = NameOf(SiblingPattern(target, kTemporaryTag));
    const std::string prefix = pattern.substr(0, pattern.size() - kRandomLength);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == pattern.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            IsRandomPart(name.substr(prefix.size())))
            RemoveIfStale(folder + "/" + name);
    }
    ::closedir(dir);
}

// A new file of the pattern, locked against RemoveStaleTemporaries of other
// saves. Where locks are not supported, none is held and none is honoured.
int MakeLockedSibling(const std::string& target, const char* tag, std::string& path) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        std::string name = SiblingPattern(target, tag);
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        // Another save may have taken it for stale between its creation and
        // the lock, and removed it.
        if (locked && SameFile(fd, name)) {
            path = std::move(name);
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

// The permissions a newly created file would get: 0666 less the umask, read
// from /proc so that no other thread sees a changed umask meanwhile.
mode_t NewFileMode() {
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned int value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// The names of a file's extended attributes; empty where there are none or
// the file system has none.
bool AttributeNames(int fd, std::vector<std::string>& names) {
    names.clear();
    ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    std::vector<char> list(static_cast<size_t>(size) + 1);
    size = ::flistxattr(fd, list.data(), list.size());
    if (size < 0)
        return false;
    for (const char* p = list.data(); p < list.data() + size; p += std::strlen(p) + 1)
        names.emplace_back(p);
    return true;
}

bool AttributeValue(int fd, const std::string& name, std::string& value) {
    ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0)
        return false;
    value.resize(static_cast<size_t>(size));
    size = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (size < 0)
        return false;
    value.resize(static_cast<size_t>(size));
    return true;
}

// Gives `to` exactly the extended attributes of `from` (access lists
// included); false when one cannot be set or removed.
bool CopyAttributes(int from, int to) {
    std::vector<std::string> wanted, present;
    if (!AttributeNames(from, wanted) || !AttributeNames(to, present))
        return false;
    for (const std::string& name : wanted) {
        std::string value, existing;
        if (!AttributeValue(from, name, value))
            return false;
        if (AttributeValue(to, name, existing) && existing == value)
            continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    for (const std::string& name : present) {
        std::string ignored;
        if (!AttributeValue(from, name, ignored) && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    return true;
}

bool WriteAt(int fd, const char* p, size_t size, off_t offset) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, p, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// Makes `to` hold exactly what `from` holds, flushed to disk.
bool CopyContent(int from, int to) {
    std::vector<char> chunk(kChunk);
    off_t offset = 0;
    for (;;) {
        ssize_t n = ::pread(from, chunk.data(), chunk.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!WriteAt(to, chunk.data(), static_cast<size_t>(n), offset))
            return false;
        offset += n;
    }
    return ::ftruncate(to, offset) == 0 && ::fsync(to) == 0;
}

bool ReplaceContent(int fd, const std::string& bytes) {
    return WriteAt(fd, bytes.data(), bytes.size(), 0) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Makes the rename itself durable; the new file is complete either way, so a
// failure here does not fail the save.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void CloseIfOpen(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

CString CStdioFile::ErrorReason(Error error) {
    switch (error) {
        case Error::None:
            return "";
        case Error::CannotOpen:
            return "the file cannot be opened";
        case Error::NotRegularFile:
            return "not a regular file";
        case Error::TooLarge:
            return CString::Formatted("the file is larger than %lld MiB",
                                      static_cast<long long>(kMaxBytes >> 20));
        case Error::ReadFailed:
            return "the file cannot be read";
        case Error::WriteFailed:
            return "the file cannot be written";
    }
    return "";
}

CStdioFile::~CStdioFile() {
    CloseIfOpen(m_fdRead);
    Discard();
}

bool CStdioFile::Fail(Error error) {
    m_error = error;
    return false;
}

bool CStdioFile::Open(const CString& path, OpenFlags mode) {
    if (m_fdRead >= 0 || m_bWriting)
        return false;
    m_error = Error::None;
    return mode == modeRead ? OpenForReading(path.str()) : OpenForWriting(path.str());
}

bool CStdioFile::OpenForReading(const std::string& path) {
    Error error = Error::None;
    int fd = OpenRegularFile(path, O_RDONLY, error);
    if (fd < 0)
        return Fail(error);
    if (FileSize(fd) > m_nMaxBytes) {
        ::close(fd);
        return Fail(Error::TooLarge);
    }
    m_fdRead = fd;
    m_buffer.clear();
    m_nBufferPos = 0;
    m_nBytesRead = 0;
    m_bAtEnd = false;
    m_nLine = 0;
    while (m_buffer.size() < kByteOrderMarkLength && !m_bAtEnd) {
        if (!FillBuffer()) {
            CloseIfOpen(m_fdRead);
            return false;
        }
    }
    m_bUtf8 = m_buffer.compare(0, kByteOrderMarkLength, kByteOrderMark) == 0;
    if (m_bUtf8)
        m_nBufferPos = kByteOrderMarkLength;
    return true;
}

// Appends the next chunk to the unread rest of the buffer. False on an error;
// at the end of the file m_bAtEnd is set and nothing appended.
bool CStdioFile::FillBuffer() {
    m_buffer.erase(0, m_nBufferPos);
    m_nBufferPos = 0;
    const size_t kept = m_buffer.size();
    m_buffer.resize(kept + kChunk);
    ssize_t n;
    do
        n = ::read(m_fdRead, m_buffer.data() + kept, kChunk);
    while (n < 0 && errno == EINTR);
    m_buffer.resize(kept + static_cast<size_t>(n > 0 ? n : 0));
    if (n < 0)
        return Fail(Error::ReadFailed);
    m_bAtEnd = n == 0;
    m_nBytesRead += n;
    // The size was checked at the opening; this catches a file that grows.
    if (m_nBytesRead > m_nMaxBytes)
        return Fail(Error::TooLarge);
    return true;
}

bool CStdioFile::ReadString(CString& line) {
    if (m_fdRead < 0 || m_error != Error::None)
        return false;
    std::string bytes;
    bool any = false, ended = false;
    while (!ended) {
        if (m_nBufferPos == m_buffer.size() && (m_bAtEnd || !FillBuffer() || m_bAtEnd))
            break;
        const char* start = m_buffer.data() + m_nBufferPos;
        const size_t available = m_buffer.size() - m_nBufferPos;
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', available));
        const size_t length = lf ? static_cast<size_t>(lf - start) : available;
        bytes.append(start, length);
        m_nBufferPos += lf ? length + 1 : length;
        any = true;
        ended = lf != nullptr;
    }
    if (!any || m_error != Error::None)
        return false;
    ++m_nLine;
    // A UTF-8 file keeps its bytes as they are, so that a Linux file name that
    // is not valid UTF-8 still names its file.
    line = m_bUtf8 ? CString(std::move(bytes)) : cp932::Decode(std::move(bytes));
    return true;
}

bool CStdioFile::OpenForWriting(const std::string& path) {
    std::string target;
    if (!FollowLinks(path, target) || NameOf(target).empty())
        return Fail(Error::CannotOpen);  // a loop, "" or a path ending in '/'
    m_strTarget = target;
    if (!OpenTarget(target)) {
        Discard();
        return false;
    }
    RemoveStaleTemporaries(target);
    if (!MakeTemporary()) {
        Discard();
        return Fail(Error::CannotOpen);
    }
    m_bWriting = true;
    return true;
}

// The old file, opened for writing as proof that it may be written: a save
// must not replace what the user could not change. A rename would split a
// hard link and give the file our user; such files are written in place.
bool CStdioFile::OpenTarget(const std::string& target) {
    m_bInPlace = false;
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return errno == ENOENT || Fail(Error::CannotOpen);
    Error error = Error::None;
    m_fdTarget = OpenRegularFile(target, O_RDWR, error);
    if (m_fdTarget < 0 && error == Error::CannotOpen)
        m_fdTarget = OpenRegularFile(target, O_WRONLY, error);
    if (m_fdTarget < 0)
        return Fail(error);
    if (::fstat(m_fdTarget, &st) != 0)
        return Fail(Error::CannotOpen);
    m_bInPlace = st.st_nlink > 1 || st.st_uid != ::geteuid();
    return true;
}

// Writing in place first copies the old content aside, so the file must be
// readable too.
bool CStdioFile::CanWriteInPlace() const {
    return (::fcntl(m_fdTarget, F_GETFL) & O_ACCMODE) == O_RDWR;
}

bool CStdioFile::MakeTemporary() {
    if (!m_bInPlace) {
        m_fdTemp = MakeLockedSibling(m_strTarget, kTemporaryTag, m_strTemp);
        if (m_fdTemp < 0)
            return false;
        if (CopyIdentity())
            return true;
        // What the new file cannot take from the old one, writing in place keeps.
        CloseIfOpen(m_fdTemp);
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
        m_bInPlace = true;
    }
    if (!CanWriteInPlace())
        return false;
    m_fdTemp = MakeLockedSibling(m_strTarget, kBackupTag, m_strTemp);
    return m_fdTemp >= 0;
}

// The temporary file takes the old file's group, extended attributes and
// mode, in this order: a change of group clears the set-group-id bit, and
// setting an access list sets the mode.
bool CStdioFile::CopyIdentity() {
    if (m_fdTarget < 0)
        return ::fchmod(m_fdTemp, NewFileMode()) == 0;
    struct stat old {
    }, temp{};
    if (::fstat(m_fdTarget, &old) != 0 || ::fstat(m_fdTemp, &temp) != 0)
        return false;
    if (old.st_gid != temp.st_gid && ::fchown(m_fdTemp, static_cast<uid_t>(-1), old.st_gid) != 0)
        return false;
    return CopyAttributes(m_fdTarget, m_fdTemp) && ::fchmod(m_fdTemp, old.st_mode & 07777) == 0;
}

void CStdioFile::WriteString(const CString& text) {
    if (m_bWriting)
        EncodePiece(text);
}

// CP932 as long as every piece has a CP932 form and no piece's first byte
// pairs with an escaped first byte that ends the one before; once that
// fails, the whole file goes to UTF-8.
void CStdioFile::EncodePiece(const CString& text) {
    if (!m_bOutUtf8) {
        std::string bytes;
        bool held = cp932::Encode(text, bytes) &&
                    !(m_nPendingLead && !bytes.empty() && cp932::Pairs(m_nPendingLead, bytes[0]));
        if (held) {
            m_out += bytes;
            if (!text.IsEmpty())
                m_nPendingLead = cp932::OpenLeadByte(text);
            return;
        }
        m_out = kByteOrderMark + cp932::Decode(std::move(m_out)).str();
        m_bOutUtf8 = true;
    }
    m_out += text.str();
}

bool CStdioFile::Close() {
    if (m_fdRead >= 0) {
        CloseIfOpen(m_fdRead);
        return true;
    }
    if (!m_bWriting)
        return false;
    bool ok = m_bInPlace ? CommitInPlace() : CommitByRename();
    Discard();
    return ok;
}

// The lock on the temporary file is held until it has its final name.
bool CStdioFile::CommitByRename() {
    if (!WriteAt(m_fdTemp, m_out.data(), m_out.size(), 0) || ::fsync(m_fdTemp) != 0)
        return Fail(Error::WriteFailed);
    if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        return Fail(Error::WriteFailed);
    m_strTemp.clear();
    SyncFolder(FolderOf(m_strTarget));
    return true;
}

// The old content goes to the backup first; if writing the new content
// fails, it comes back from there. Only when that fails too is the backup
// left on disk, the one place where the old content still is.
bool CStdioFile::CommitInPlace() {
    if (!CopyContent(m_fdTarget, m_fdTemp))
        return Fail(Error::WriteFailed);
    if (ReplaceContent(m_fdTarget, m_out)) {
        ::unlink(m_strTemp.c_str());
        m_strTemp.clear();
        return true;
    }
    if (!CopyContent(m_fdTemp, m_fdTarget))
        m_strTemp.clear();
    return Fail(Error::WriteFailed);
}

void CStdioFile::Discard() {
    CloseIfOpen(m_fdTarget);
    CloseIfOpen(m_fdTemp);
    if (!m_strTemp.empty())
        ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    m_out.clear();
    m_out.shrink_to_fit();
    m_bOutUtf8 = false;
    m_nPendingLead = 0;
    m_bWriting = false;
    m_bInPlace = false;
}
