#pragma once
// CRecentProjects: the projects opened or saved last, newest first, kept in
// a UTF-8 text file of one absolute path a line ("recent-projects" in the
// program's folder of the user's state folder), apart from the settings
// file, whose layout is fixed. The list is a convenience: a file that cannot
// be read, is too large or holds lines that are no absolute paths counts as
// empty or loses those lines, and nothing about it is ever a failure the
// user must answer.

#include <vector>

#include "platform/Outcome.h"
#include "platform/String.h"

class CRecentProjects {
public:
    static constexpr size_t kMaxEntries = 10;
    // Ten paths of PATH_MAX bytes fit many times over.
    static constexpr size_t kMaxFileBytes = 256 * 1024;

    // file empty: the list lives in memory alone.
    explicit CRecentProjects(const CString& file = CString()) : m_strFile(file) {}

    // Replaces the list with what the file holds.
    void Load();
    // Writes the list; a file that would be written in part is never left.
    COutcome Save() const;

    // To the top, once; the oldest beyond kMaxEntries go. False, with the
    // list unchanged, for a path that is not absolute or holds a line break.
    bool Add(const CString& path);
    // False when the path is not in the list.
    bool Remove(const CString& path);

    const std::vector<CString>& GetEntries() const { return m_entries; }
    const CString& GetFile() const { return m_strFile; }

private:
    CString m_strFile;
    std::vector<CString> m_entries;
};
