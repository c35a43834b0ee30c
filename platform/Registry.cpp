/*
 * Keeps a tree of keys in memory and converts it to and from its text form. A path is split at its
 * separators and followed from m_root one part at a time, comparing names without regard to case;
 * the public methods build on that walk. Keys are held by value in vectors, so a pointer from Find
 * holds only until the tree around it changes. Loading parses into a separate registry that
 * replaces the content on success, and saving writes the sorted text of Format.
 */
#include "platform/Registry.h"

#include <algorithm>
#include <utility>

#include "platform/FileSystem.h"

namespace {

constexpr char kSeparator = '\\';
constexpr const char kFileHeader[] = "; Registry: each key in brackets, then its string values.\n";

bool SameName(const std::string& a, const std::string& b) {
    return CString(a).CompareNoCase(b.c_str()) == 0;
}

bool NameLess(const std::string& a, const std::string& b) {
    return CString(a).CompareNoCase(b.c_str()) < 0;
}

// Starts with one empty part, so the result is never empty: "" gives one empty part and "A\" gives
// "A" and "". IsValidKeyPath relies on this to refuse both.
std::vector<std::string> SplitPath(const CString& path) {
    std::vector<std::string> parts(1);
    for (char c : path.str()) {
        if (c == kSeparator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// A linear search that serves keys and values alike, as nameOf picks the name out of the item.
// Gives items.end() when nothing matches.
template <typename Item, typename Name>
auto FindByName(std::vector<Item>& items, const std::string& name, Name nameOf) {
    return std::find_if(items.begin(), items.end(),
                        [&](const Item& item) { return SameName(nameOf(item), name); });
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Escaping the backslash itself keeps a backslash followed by 'n' apart from a line break:
        // the former is written \\n, the latter \n.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return quoted + "\"";
}

// Reads a quoted text at pos, leaving pos after its closing quote.
bool ReadQuoted(const std::string& line, size_t& pos, std::string& text) {
    if (pos >= line.size() || line[pos] != '"')
        return false;
    text.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            // A backslash needs a character after it; at the end of the line the text counts as
            // unclosed.
            if (++pos == line.size())
                return false;
            c = line[pos];
            // Undoes exactly the three escapes that Quoted writes and refuses others.
            if (c == 'n')
                c = '\n';
            else if (c != '"' && c != '\\')
                return false;
        }
        text += c;
    }
    return false;
}

}  // namespace

bool CRegistry::IsValidKeyPath(const CString& path) {
    for (const std::string& part : SplitPath(path)) {
        if (part.empty())
            return false;
        // A line break in a name would split its bracketed line in the file. The cast keeps bytes
        // from 0x80 up, as in UTF-8 names, from counting as negative and so as control characters.
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return false;
    }
    return true;
}

const CRegistry::Key* CRegistry::Find(const CString& path) const {
    // Casting const away is sound because the other Find changes nothing, and the result is const
    // again.
    return const_cast<CRegistry*>(this)->Find(path);
}

// Null for an invalid path as well as for a missing key. The empty path is invalid, so m_root
// itself is never returned.
CRegistry::Key* CRegistry::Find(const CString& path) {
    if (!IsValidKeyPath(path))
        return nullptr;
    Key* key = &m_root;
    for (const std::string& part : SplitPath(path)) {
        auto found = FindByName(key->subkeys, part, [](const Key& k) { return k.name; });
        if (found == key->subkeys.end())
            return nullptr;
        key = &*found;
    }
    return key;
}

bool CRegistry::KeyExists(const CString& path) const {
    return Find(path) != nullptr;
}

bool CRegistry::CreateKey(const CString& path) {
    if (!IsValidKeyPath(path))
        return false;
    Key* key = &m_root;
    for (const std::string& part : SplitPath(path)) {
        auto found = FindByName(key->subkeys, part, [](const Key& k) { return k.name; });
        if (found == key->subkeys.end()) {
            key->subkeys.push_back(Key{part, {}, {}});
            // push_back may move the vector's storage, so the iterator is taken anew. Parts that
            // exist already keep the case they were created with.
            found = key->subkeys.end() - 1;
        }
        key = &*found;
    }
    return true;
}

bool CRegistry::DeleteKey(const CString& path) {
    // Splits off the last part, as the key is erased from its parent's list: for "A\B" cut is 1,
    // the parent "A" and the name "B". Without a separator cut is negative, the parent is m_root
    // and Mid(0) is the whole path.
    const int cut = path.ReverseFind(kSeparator);
    Key* parent = cut < 0 ? &m_root : Find(path.Left(cut));
    if (!parent || !IsValidKeyPath(path))
        return false;
    auto found = FindByName(parent->subkeys, path.Mid(cut + 1).str(),
                            [](const Key& k) { return k.name; });
    if (found == parent->subkeys.end())
        return false;
    // Subkeys are held by value, so the whole branch goes with the key.
    parent->subkeys.erase(found);
    return true;
}

bool CRegistry::IsKeyEmpty(const CString& path) const {
    const Key* key = Find(path);
    return key && key->subkeys.empty() && key->values.empty();
}

bool CRegistry::SetValue(const CString& keyPath, const CString& name, const CString& text) {
    if (!CreateKey(keyPath))
        return false;
    // Cannot be null, as CreateKey has just succeeded for the same path.
    Key* key = Find(keyPath);
    auto found = FindByName(key->values, name.str(), [](const auto& v) { return v.first; });
    if (found == key->values.end())
        key->values.emplace_back(name.str(), text.str());
    else
        found->second = text.str();
    return true;
}

bool CRegistry::GetValue(const CString& keyPath, const CString& name, CString& text) const {
    const Key* key = Find(keyPath);
    if (!key)
        return false;
    for (const auto& value : key->values)
        if (SameName(value.first, name.str())) {
            text = value.second;
            return true;
        }
    return false;
}

bool CRegistry::DeleteValue(const CString& keyPath, const CString& name) {
    Key* key = Find(keyPath);
    if (!key)
        return false;
    auto found = FindByName(key->values, name.str(), [](const auto& v) { return v.first; });
    if (found == key->values.end())
        return false;
    key->values.erase(found);
    return true;
}

std::string CRegistry::Format() const {
    std::string text = kFileHeader;
    // Sorts a copy, so the order in memory stays that of creation while the file does not depend
    // on it.
    std::vector<Key> roots = m_root.subkeys;
    std::sort(roots.begin(), roots.end(),
              [](const Key& a, const Key& b) { return NameLess(a.name, b.name); });
    for (const Key& root : roots)
        FormatKey(root, root.name, text);
    return text;
}

void CRegistry::FormatKey(const Key& key, const std::string& path, std::string& text) {
    // The full path is written even for a key without values, so empty keys survive saving and
    // loading.
    text += "[" + path + "]\n";
    auto values = key.values;
    std::sort(values.begin(), values.end(),
              [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
    for (const auto& value : values)
        text += (value.first.empty() ? std::string("@") : Quoted(value.first)) + "=" +
                Quoted(value.second) + "\n";
    std::vector<Key> subkeys = key.subkeys;
    std::sort(subkeys.begin(), subkeys.end(),
              [](const Key& a, const Key& b) { return NameLess(a.name, b.name); });
    for (const Key& subkey : subkeys)
        FormatKey(subkey, path + kSeparator + subkey.name, text);
}

// Counts lines from 1, comments and blank ones included. A last line without a line break is read
// too: end becomes the text's size, and start then lies beyond it.
COutcome CRegistry::Parse(const std::string& text) {
    CRegistry parsed;
    CString currentKey;
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Accepts files whose lines end in CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        COutcome outcome = parsed.ParseLine(line, currentKey);
        if (!outcome)
            return COutcome::Failure(CString::Formatted("line %d: ", number) + outcome.Reason());
    }
    *this = std::move(parsed);
    return COutcome::Success();
}

COutcome CRegistry::ParseLine(const std::string& line, CString& currentKey) {
    if (line.empty() || line[0] == ';')
        return COutcome::Success();
    if (line[0] == '[') {
        // For a lone "[" the first test already fails, so the length is never computed as 1 - 2.
        // "[]" gives an empty path, which CreateKey refuses.
        if (line.back() != ']' || !CreateKey(line.substr(1, line.size() - 2)))
            return COutcome::Failure("not a key name in brackets");
        currentKey = line.substr(1, line.size() - 2);
        return COutcome::Success();
    }
    if (currentKey.IsEmpty())
        return COutcome::Failure("a value before the first key");
    size_t pos = 0;
    std::string name, value;
    const bool isDefault = line[0] == '@';
    if (isDefault)
        pos = 1;
    // The order of the tests matters, as pos moves along: in "AppID"="x" the name leaves pos at 7,
    // the '='; the value starts at 8 and leaves pos at 11, the line's size. Anything after the
    // closing quote, even a space, is refused.
    if ((!isDefault && !ReadQuoted(line, pos, name)) || pos >= line.size() || line[pos] != '=' ||
        !ReadQuoted(line, ++pos, value) || pos != line.size())
        return COutcome::Failure("not a value of the form \"name\"=\"text\" or @=\"text\"");
    // currentKey was created by its bracketed line, so its path is valid. A repeated name takes
    // the later text.
    SetValue(currentKey, name, value);
    return COutcome::Success();
}

COutcome CRegistry::Load(const CString& file) {
    std::string text;
    COutcome read = ReadFileIfPresent(file, text);
    if (!read)
        return read;
    // On failure the present content stays, and the message names the file and the line.
    COutcome parsed = Parse(text);
    return parsed ? parsed : COutcome::Failure(file + ", " + parsed.Reason());
}

COutcome CRegistry::Save(const CString& file) const {
    return WriteFileAtomically(file, Format());
}
