/*
 * Gives each test a folder whose operator/ turns a name into a full path string, which WriteBytes
 * and ReadBytes take to set up files and compare their raw bytes.
 */
#pragma once
// A fresh temporary folder for one test, removed with everything in it.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

class CTempFolder {
public:
    CTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mensora-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs a writable string; on failure
        // m_path stays empty.
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~CTempFolder() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

    // How many entries the folder holds, to check that nothing is left behind.
    size_t EntryCount() const {
        auto it = std::filesystem::directory_iterator(m_path);
        return static_cast<size_t>(std::distance(it, std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
