#pragma once
// CMimeAppsList: the default applications of file types in a mimeapps.list
// text. Only the entries it is asked to change are touched; every other line
// (comments, groups, other types) stays byte for byte.

#include <string>

#include "platform/String.h"

class CMimeAppsList {
public:
    explicit CMimeAppsList(std::string text) : m_text(std::move(text)) {}

    // Puts desktopId first in the default list of mimeType, keeping the other
    // applications of the list after it.
    void AddDefault(const CString& mimeType, const CString& desktopId);
    // Takes desktopId out of that list; an entry left empty goes.
    void RemoveDefault(const CString& mimeType, const CString& desktopId);
    // The applications of the list, in their order; empty when there is none.
    CString GetDefaults(const CString& mimeType) const;

    const std::string& Text() const { return m_text; }

private:
    struct Entry {
        size_t groupEnd = std::string::npos;  // where a new entry of the group goes
        size_t lineStart = std::string::npos;  // the entry's line, when found
        size_t lineEnd = std::string::npos;
        std::string value;
    };
    Entry FindEntry(const CString& mimeType) const;
    void SetEntry(const Entry& entry, const CString& mimeType, const std::string& value);

    std::string m_text;
};
