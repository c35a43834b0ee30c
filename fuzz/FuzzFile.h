#pragma once
// A scratch file per fuzzing process, rewritten with each input: the readers
// under test read files, not memory.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

class CFuzzFile {
public:
    // The file is NAME inside a fresh temporary folder.
    explicit CFuzzFile(const char* name) {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/mensora-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_folder = pattern + "/";
        m_path = m_folder + name;
    }
    ~CFuzzFile() {
        unlink(m_path.c_str());
        rmdir(m_folder.c_str());
    }

    const std::string& Folder() const { return m_folder; }
    const std::string& Path() const { return m_path; }

    bool Write(const uint8_t* data, size_t size) const {
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!f)
            return false;
        bool ok = std::fwrite(data, 1, size, f) == size;
        return std::fclose(f) == 0 && ok;
    }

private:
    std::string m_folder;
    std::string m_path;
};
