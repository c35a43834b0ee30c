/*
 * Holds the list in memory and touches its file only in Load and Save, so what Add or Remove
 * changes is lost unless Save follows. Load and Add share one test for storable paths, and both
 * keep a path once, compared as exact text.
 */
#include "persist/RecentProjects.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "platform/FileSystem.h"

namespace {

// A FIFO would block the start, a huge file would be read whole: both are
// taken as no list at all.
bool IsSmallRegularFile(const CString& path, size_t maxBytes) {
    struct stat st {};
    return ::stat(path.GetString(), &st) == 0 && S_ISREG(st.st_mode) &&
           static_cast<size_t>(st.st_size) <= maxBytes;
}

bool IsStorable(const std::string& path) {
    return !path.empty() && path[0] == '/' && path.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

void CRecentProjects::Load() {
    m_entries.clear();
    std::string bytes;
    // The size is tested again after the read, since the file can grow after the stat.
    if (m_strFile.IsEmpty() || !IsSmallRegularFile(m_strFile, kMaxFileBytes) ||
        !ReadFileIfPresent(m_strFile, bytes) || bytes.size() > kMaxFileBytes)
        return;
    size_t start = 0;
    while (start < bytes.size() && m_entries.size() < kMaxEntries) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        start = end + 1;
        const CString path(line);
        // Of equal lines the first, newest one stays; skipped lines do not count towards
        // kMaxEntries.
        if (IsStorable(line) &&
            std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
            m_entries.push_back(path);
    }
}

COutcome CRecentProjects::Save() const {
    if (m_strFile.IsEmpty())
        return COutcome::Success();
    std::string bytes;
    for (const CString& path : m_entries)
        bytes += path.str() + "\n";
    return WriteFileAtomically(m_strFile, bytes);
}

bool CRecentProjects::Add(const CString& path) {
    if (!IsStorable(path.str()))
        return false;
    // Removing first turns a repeat into a move: adding B to A, B gives B, A, and a full list
    // drops nothing.
    Remove(path);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > kMaxEntries)
        m_entries.resize(kMaxEntries);
    return true;
}

bool CRecentProjects::Remove(const CString& path) {
    const auto it = std::find(m_entries.begin(), m_entries.end(), path);
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}
