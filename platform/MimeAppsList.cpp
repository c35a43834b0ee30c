/*
 * Edits the default-application lists by splicing single lines into the text instead of parsing
 * and rewriting it all. FindEntry scans the lines and returns offsets with the raw value, the list
 * helpers turn that value into items and back, and SetEntry replaces, inserts or deletes one line.
 * The offsets hold only until the text changes, so each edit starts with its own FindEntry.
 */
#include "platform/MimeAppsList.h"

#include <vector>

namespace {

constexpr const char kDefaultGroup[] = "[Default Applications]";

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Blank items are dropped and the last semicolon is optional: "a; ;b" gives a and b.
std::vector<std::string> SplitList(const std::string& value) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start < value.size()) {
        size_t end = value.find(';', start);
        if (end == std::string::npos)
            end = value.size();
        std::string item = Trimmed(value.substr(start, end - start));
        if (!item.empty())
            items.push_back(item);
        start = end + 1;
    }
    return items;
}

// An empty list gives an empty string, which SetEntry takes as the order to delete the line.
std::string JoinList(const std::vector<std::string>& items) {
    std::string value;
    for (const std::string& item : items)
        value += item + ";";
    return value;
}

std::vector<std::string> Without(const std::vector<std::string>& items, const std::string& id) {
    std::vector<std::string> rest;
    for (const std::string& item : items)
        if (item != id)
            rest.push_back(item);
    return rest;
}

}  // namespace

// When the key occurs more than once in the group, the last line wins, since each match overwrites
// the one before.
CMimeAppsList::Entry CMimeAppsList::FindEntry(const CString& mimeType) const {
    Entry entry;
    bool inGroup = false;
    for (size_t start = 0; start < m_text.size();) {
        size_t end = m_text.find('\n', start);
        end = end == std::string::npos ? m_text.size() : end + 1;
        const std::string line = Trimmed(m_text.substr(start, end - start - (m_text[end - 1] == '\n')));
        if (!line.empty() && line[0] == '[') {
            inGroup = line == kDefaultGroup;
            if (inGroup)
                entry.groupEnd = end;
        } else if (inGroup) {
            const size_t equals = line.find('=');
            // Blank lines and comments do not move the insertion point, so a new entry lands right
            // after the group's last entry and not below the gap before the next group.
            if (!line.empty() && line[0] != '#')
                entry.groupEnd = end;
            if (equals != std::string::npos && Trimmed(line.substr(0, equals)) == mimeType.str()) {
                entry.lineStart = start;
                entry.lineEnd = end;
                entry.value = line.substr(equals + 1);
            }
        }
        start = end;
    }
    return entry;
}

void CMimeAppsList::SetEntry(const Entry& entry, const CString& mimeType, const std::string& value) {
    const std::string line = value.empty() ? std::string() : mimeType.str() + "=" + value + "\n";
    // The range includes the line's newline, so an empty replacement removes the line without
    // leaving a blank one.
    if (entry.lineStart != std::string::npos) {
        m_text.replace(entry.lineStart, entry.lineEnd - entry.lineStart, line);
        return;
    }
    if (line.empty())
        return;
    if (entry.groupEnd != std::string::npos) {
        std::string insert = line;
        // Without this newline the new entry would run on from an unterminated last line.
        if (entry.groupEnd == m_text.size() && !m_text.empty() && m_text.back() != '\n')
            insert = "\n" + insert;
        m_text.insert(entry.groupEnd, insert);
        return;
    }
    if (!m_text.empty() && m_text.back() != '\n')
        m_text += "\n";
    m_text += std::string(kDefaultGroup) + "\n" + line;
}

void CMimeAppsList::AddDefault(const CString& mimeType, const CString& desktopId) {
    const Entry entry = FindEntry(mimeType);
    std::vector<std::string> items{desktopId.str()};
    // Taking the id out first moves one already listed to the front instead of doubling it: adding
    // b to "a;b;" gives "b;a;".
    for (const std::string& item : Without(SplitList(entry.value), desktopId.str()))
        items.push_back(item);
    SetEntry(entry, mimeType, JoinList(items));
}

void CMimeAppsList::RemoveDefault(const CString& mimeType, const CString& desktopId) {
    const Entry entry = FindEntry(mimeType);
    if (entry.lineStart != std::string::npos)
        SetEntry(entry, mimeType, JoinList(Without(SplitList(entry.value), desktopId.str())));
}

CString CMimeAppsList::GetDefaults(const CString& mimeType) const {
    return JoinList(SplitList(FindEntry(mimeType).value));
}
