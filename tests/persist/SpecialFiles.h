#pragma once
// Things that have a name but are not regular files, made in a test folder:
// reading any of them must be refused at once, not wait for a writer or read
// forever.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

struct SpecialFile {
    std::string name;
    std::string path;
};

// Holds the descriptors that keep a FIFO's writer and a socket alive until
// the test ends.
class CSpecialFiles {
public:
    explicit CSpecialFiles(const std::string& folder) {
        Add("fifo-without-writer", folder + "/lonely.fifo",
            [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; });
        Add("fifo-with-writer", folder + "/held.fifo", [this](const std::string& p) {
            // Opened for both directions, so that the open does not wait for
            // a reader; it stays a writer with no data for the whole test.
            return ::mkfifo(p.c_str(), 0600) == 0 && Keep(::open(p.c_str(), O_RDWR | O_CLOEXEC));
        });
        Add("socket", folder + "/s.sock", [this](const std::string& p) { return Bind(p); });
        Add("link-to-dev-zero", folder + "/zero.cld",
            [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; });
        Add("dev-null", "/dev/null", [](const std::string&) { return true; });
        Add("folder", folder + "/sub",
            [](const std::string& p) { return std::filesystem::create_directory(p); });
    }
    ~CSpecialFiles() {
        for (int fd : m_fds)
            ::close(fd);
    }
    CSpecialFiles(const CSpecialFiles&) = delete;
    CSpecialFiles& operator=(const CSpecialFiles&) = delete;

    const std::vector<SpecialFile>& All() const { return m_files; }

private:
    template <typename Make>
    void Add(const std::string& name, const std::string& path, Make make) {
        if (make(path))
            m_files.push_back({name, path});
    }

    bool Keep(int fd) {
        if (fd < 0)
            return false;
        m_fds.push_back(fd);
        return true;
    }

    bool Bind(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (!Keep(fd))
            return false;
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
               ::listen(fd, 1) == 0;
    }

    std::vector<SpecialFile> m_files;
    std::vector<int> m_fds;
};
