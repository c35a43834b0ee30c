#include "platform/StdioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/Codec932.h"

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t kByteOrderMarkLength = 3;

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

// Writing through a symbolic link replaces the file it points to, as writing
// in place would; renaming over the link itself would cut it.
std::string ResolveTarget(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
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

bool WriteAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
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

}  // namespace

CStdioFile::~CStdioFile() {
    if (m_pRead)
        std::fclose(m_pRead);
    Discard();
}

bool CStdioFile::Open(const CString& path, OpenFlags mode) {
    if (m_pRead || m_fdWrite >= 0)
        return false;
    return mode == modeRead ? OpenForReading(path) : OpenForWriting(path);
}

bool CStdioFile::OpenForReading(const CString& path) {
    std::FILE* f = std::fopen(path.GetString(), "rbe");
    if (!f)
        return false;
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    char head[kByteOrderMarkLength] = {};
    size_t got = std::fread(head, 1, sizeof head, f);
    m_bUtf8 = got == kByteOrderMarkLength && std::memcmp(head, kByteOrderMark, got) == 0;
    if (!m_bUtf8)
        std::rewind(f);
    m_pRead = f;
    m_nLine = 0;
    return true;
}

bool CStdioFile::ReadString(CString& line) {
    if (!m_pRead)
        return false;
    std::string bytes;
    int c;
    while ((c = getc_unlocked(m_pRead)) != EOF && c != '\n')
        bytes += static_cast<char>(c);
    if (c == EOF && (bytes.empty() || std::ferror(m_pRead)))
        return false;
    ++m_nLine;
    // A UTF-8 file keeps its bytes as they are, so that a Linux file name that
    // is not valid UTF-8 still names its file.
    line = m_bUtf8 ? CString(std::move(bytes)) : cp932::Decode(bytes);
    return true;
}

bool CStdioFile::OpenForWriting(const CString& path) {
    std::string target = ResolveTarget(path.str());
    if (NameOf(target).empty())
        return false;  // "" or a path ending in '/'
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return false;

    std::string temp = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode()) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    m_fdWrite = fd;
    m_strTarget = std::move(target);
    m_strTemp = std::move(temp);
    m_text.clear();
    return true;
}

void CStdioFile::WriteString(const CString& text) {
    if (m_fdWrite >= 0)
        m_text += text.str();
}

bool CStdioFile::Close() {
    if (m_pRead) {
        std::fclose(m_pRead);
        m_pRead = nullptr;
        return true;
    }
    if (m_fdWrite < 0)
        return false;
    bool ok = Commit();
    if (!ok)
        Discard();
    return ok;
}

bool CStdioFile::Commit() {
    std::string bytes;
    if (!cp932::Encode(CString(m_text), bytes))
        bytes = kByteOrderMark + m_text;
    if (!WriteAll(m_fdWrite, bytes) || ::fsync(m_fdWrite) != 0)
        return false;
    int fd = m_fdWrite;
    m_fdWrite = -1;
    if (::close(fd) != 0)
        return false;
    if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        return false;
    m_strTemp.clear();
    SyncFolder(FolderOf(m_strTarget));
    return true;
}

void CStdioFile::Discard() {
    if (m_fdWrite >= 0)
        ::close(m_fdWrite);
    m_fdWrite = -1;
    if (!m_strTemp.empty())
        ::unlink(m_strTemp.c_str());
    m_strTemp.clear();
    m_text.clear();
}
