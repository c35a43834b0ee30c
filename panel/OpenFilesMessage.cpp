/*
 * Packs file paths into NUL-terminated runs of limited size, and unpacks one such run into paths.
 */
#include "panel/OpenFilesMessage.h"

namespace open_files {

std::vector<std::string> Encode(const std::vector<CString>& paths, size_t maxBytes) {
    std::vector<std::string> messages;
    std::string current;
    for (const CString& path : paths) {
        const size_t size = path.str().size() + 1;
        // The terminator counts: with maxBytes 10, a 9-byte path fits and a 10-byte one is
        // skipped.
        if (path.IsEmpty() || size > maxBytes)
            continue;
        if (current.size() + size > maxBytes) {
            messages.push_back(std::move(current));
            current.clear();
        }
        current += path.str();
        current += '\0';
    }
    if (!current.empty())
        messages.push_back(std::move(current));
    return messages;
}

bool Decode(const std::string& bytes, std::vector<CString>& paths) {
    // The closing NUL lets every find below succeed; without it, npos + 1 would wrap start to 0
    // and loop forever.
    if (bytes.empty() || bytes.back() != '\0')
        return false;
    std::vector<CString> decoded;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\0', start);
        const std::string path = bytes.substr(start, end - start);
        // Entries not starting with '/' are dropped, so success can still yield no paths.
        if (!path.empty() && path[0] == '/')
            decoded.emplace_back(path);
        start = end + 1;
    }
    paths = std::move(decoded);
    return true;
}

}  // namespace open_files
