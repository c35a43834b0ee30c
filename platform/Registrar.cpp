/*
 * Turns a registry script into changes of a CRegistry in two phases: the script is read and
 * checked as a whole, and the registry is touched only once that has succeeded. Apply substitutes
 * the %NAME% parts, lets CScriptReader build a tree of ScriptKey from the resulting text, checks
 * the key names, and then walks the tree to register or unregister. The reader descends
 * recursively, one token at a time; its methods share the position and the first error, which
 * stops further reading. Replacements have to be added before a script that uses them is applied.
 */
#include "platform/Registrar.h"

#include <cctype>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The quoted flag separates names from syntax: '{' or 'Delete' in quotes is a name, while the same
// text without quotes is a brace or a mark.
struct Token {
    std::string text;
    bool quoted = false;
    bool Is(const char* word) const { return !quoted && CString(text).CompareNoCase(word) == 0; }
};

// One key of the script with what it holds.
struct ScriptKey {
    // On unregistering, None and ForceRemove act alike: the key goes if it is left empty.
    enum class Mark { None, NoRemove, ForceRemove, Delete } mark = Mark::None;
    std::string name;
    // Kept apart from the text because an empty default is still a value: = s '' sets one, no
    // assignment sets none.
    bool hasDefault = false;
    std::string defaultText;
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<ScriptKey> subkeys;
};

std::string Upper(const std::string& text) {
    CString upper(text);
    upper.MakeUpper();
    return upper.str();
}

// Accepts the short or the long name in either case and yields the long one, so "hkcr" gives
// "HKEY_CLASSES_ROOT" and both spellings reach the same key. fullName is unchanged on false.
bool RootKeyName(const std::string& word, std::string& fullName) {
    static const std::pair<const char*, const char*> kRoots[] = {
        {"HKCR", "HKEY_CLASSES_ROOT"}, {"HKCU", "HKEY_CURRENT_USER"},
        {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKU", "HKEY_USERS"},
        {"HKCC", "HKEY_CURRENT_CONFIG"},
    };
    for (const auto& [shortName, longName] : kRoots)
        if (Upper(word) == shortName || Upper(word) == longName) {
            fullName = longName;
            return true;
        }
    return false;
}

class CScriptReader {
public:
    explicit CScriptReader(const std::string& text) : m_text(text) {}

    // The script's root keys, each with its block.
    COutcome ReadScript(std::vector<ScriptKey>& roots) {
        Token token;
        while (Next(token)) {
            ScriptKey root;
            // Unregistering therefore leaves a root key in place even when nothing remains below
            // it.
            root.mark = ScriptKey::Mark::NoRemove;
            if (token.quoted || !RootKeyName(token.text, root.name))
                return Error("'" + token.text + "' is not a root key");
            if (COutcome block = ReadBlock(root); !block)
                return block;
            roots.push_back(std::move(root));
        }
        // Next returns false both at the end of the text and at an unclosed quote; m_error tells
        // the two apart.
        return m_error.IsEmpty() ? COutcome::Success() : COutcome::Failure(m_error);
    }

private:
    COutcome ReadBlock(ScriptKey& key) {
        Token token;
        if (!Next(token) || !token.Is("{"))
            return Error("'{' expected after " + key.name);
        while (Next(token) && !token.Is("}")) {
            COutcome entry = token.Is("val") ? ReadValue(key) : ReadKey(token, key);
            if (!entry)
                return entry;
        }
        // When the text runs out, token is not a closing brace, so a missing '}' is told from a
        // block that ended properly.
        return token.Is("}") ? COutcome::Success() : Error("'}' missing in " + key.name);
    }

    COutcome ReadValue(ScriptKey& key) {
        Token name;
        std::string text;
        if (!Next(name))
            return Error("a value name expected in " + key.name);
        if (COutcome assigned = ReadAssignment(text); !assigned)
            return assigned;
        key.values.emplace_back(name.text, text);
        return COutcome::Success();
    }

    // Reads one key from its first token, which the caller has already taken. For "NoRemove AppID
    // { ... }" the token is the mark, the next one becomes the name, and Peek then finds the brace
    // and hands over to ReadBlock, which calls back here for nested keys.
    COutcome ReadKey(Token token, ScriptKey& parent) {
        ScriptKey key;
        if (token.Is("NoRemove") || token.Is("ForceRemove") || token.Is("Delete")) {
            key.mark = token.Is("NoRemove")      ? ScriptKey::Mark::NoRemove
                       : token.Is("ForceRemove") ? ScriptKey::Mark::ForceRemove
                                                 : ScriptKey::Mark::Delete;
            if (!Next(token))
                return Error("a key name expected after a mark");
        }
        if (token.Is("{") || token.Is("}") || token.Is("="))
            return Error("a key name expected, not '" + token.text + "'");
        key.name = token.text;
        // Default value and block are both optional, so they are looked at without being consumed;
        // another token belongs to the enclosing block.
        if (Peek("=")) {
            key.hasDefault = true;
            if (COutcome assigned = ReadAssignment(key.defaultText); !assigned)
                return assigned;
        }
        if (Peek("{"))
            if (COutcome block = ReadBlock(key); !block)
                return block;
        parent.subkeys.push_back(std::move(key));
        return COutcome::Success();
    }

    // "= s 'text'"
    COutcome ReadAssignment(std::string& text) {
        Token equals, type, value;
        if (!Next(equals) || !equals.Is("="))
            return Error("'=' expected");
        if (!Next(type) || type.quoted)
            return Error("a value type expected");
        if (!type.Is("s"))
            return Error("value type '" + type.text + "' is not supported");
        if (!Next(value))
            return Error("a text expected");
        text = value.text;
        return COutcome::Success();
    }

    // Whether the next token is word; reads nothing.
    bool Peek(const char* word) {
        // Restoring the position makes the look-ahead free of effect, except that an unclosed
        // quote met here stays recorded in m_error and ends the reading.
        const size_t at = m_pos;
        Token token;
        const bool found = Next(token) && token.Is(word);
        m_pos = at;
        return found;
    }

    bool Next(Token& token) {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        // Checking m_error here makes the first lexical error final: no later call yields a token,
        // whatever the position.
        if (m_pos >= m_text.size() || !m_error.IsEmpty())
            return false;
        token = Token();
        const char c = m_text[m_pos];
        if (c == '{' || c == '}' || c == '=') {
            token.text = std::string(1, c);
            ++m_pos;
            return true;
        }
        if (c == '\'')
            return ReadQuotedName(token);
        // A bare word ends before a brace, '=' or quote even without a space, so "Name=s" gives
        // three tokens. The first character has passed the tests above, so the word is never empty
        // and the position always advances.
        while (m_pos < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_pos])) &&
               std::string_view("{}='").find(m_text[m_pos]) == std::string_view::npos)
            token.text += m_text[m_pos++];
        return true;
    }

    bool ReadQuotedName(Token& token) {
        token.quoted = true;
        // Starts behind the opening quote. A quote followed by another stands for one quote
        // character, and a single one ends the text: 'a''b' gives a'b, and '' alone gives an empty
        // text.
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            if (m_text[m_pos] == '\'') {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
                    token.text += '\'';
                    ++m_pos;
                    continue;
                }
                ++m_pos;
                return true;
            }
            token.text += m_text[m_pos];
        }
        m_error = "a quoted text is not closed";
        return false;
    }

    // Keeps the first error. After an unclosed quote the callers merely see a token missing, and
    // their follow-up message must not hide the real cause.
    COutcome Error(const std::string& what) {
        if (m_error.IsEmpty())
            m_error = what;
        return COutcome::Failure(m_error);
    }

    // A reference, so the text has to outlive the reader; Apply keeps it in a local variable.
    const std::string& m_text;
    size_t m_pos = 0;
    CString m_error;
};

CString Join(const CString& parentPath, const std::string& name) {
    return parentPath.IsEmpty() ? CString(name) : parentPath + "\\" + name;
}

// Works from the top down, since a key's old content has to be gone before its new values and
// subkeys are written. Where a script names something twice, the later text wins.
void RegisterKey(const ScriptKey& key, const CString& parentPath, CRegistry& registry) {
    const CString path = Join(parentPath, key.name);
    // The result is ignored because a key that does not exist yet is no error here.
    if (key.mark == ScriptKey::Mark::Delete || key.mark == ScriptKey::Mark::ForceRemove)
        registry.DeleteKey(path);
    if (key.mark == ScriptKey::Mark::Delete)
        return;
    registry.CreateKey(path);
    if (key.hasDefault)
        registry.SetValue(path, "", key.defaultText);
    for (const auto& [name, text] : key.values)
        registry.SetValue(path, name, text);
    for (const ScriptKey& subkey : key.subkeys)
        RegisterKey(subkey, path, registry);
}

// Works from the bottom up: subkeys go first, so that a key holding nothing else is found empty
// afterwards and can go too.
void UnregisterKey(const ScriptKey& key, const CString& parentPath, CRegistry& registry) {
    const CString path = Join(parentPath, key.name);
    // A key marked Delete was never created by registering, so there is nothing to take back.
    if (key.mark == ScriptKey::Mark::Delete || !registry.KeyExists(path))
        return;
    for (const ScriptKey& subkey : key.subkeys)
        UnregisterKey(subkey, path, registry);
    for (const auto& value : key.values)
        registry.DeleteValue(path, value.first);
    // Returning here keeps the default value of a NoRemove key along with the key; its named
    // values are already gone.
    if (key.mark == ScriptKey::Mark::NoRemove)
        return;
    if (key.hasDefault)
        registry.DeleteValue(path, "");
    // Values or subkeys the script does not name keep the key alive.
    if (registry.IsKeyEmpty(path))
        registry.DeleteKey(path);
}

// A name holding the separator would name keys the script does not show.
bool ValidNames(const ScriptKey& key, const CString& parentPath) {
    const CString path = Join(parentPath, key.name);
    // The separator is looked for in the single name, because in the joined path it would pass as
    // an ordinary division into parts. The path check then refuses empty names and control
    // characters.
    if (key.name.find('\\') != std::string::npos || !CRegistry::IsValidKeyPath(path))
        return false;
    for (const ScriptKey& subkey : key.subkeys)
        if (!ValidNames(subkey, path))
            return false;
    return true;
}

}  // namespace

void CRegistrar::AddReplacement(const CString& name, const CString& value) {
    // Upper-case keys make the lookup in Substitute independent of case; adding a name again
    // replaces its value.
    m_replacements[Upper(name.str())] = value.str();
}

COutcome CRegistrar::Register(std::string_view script, CRegistry& registry) const {
    return Apply(script, true, registry);
}

COutcome CRegistrar::Unregister(std::string_view script, CRegistry& registry) const {
    return Apply(script, false, registry);
}

// Copies the script in one pass. A replacement is appended without being scanned again, so a '%'
// inside it stays as it is.
COutcome CRegistrar::Substitute(std::string_view script, std::string& text) const {
    text.clear();
    for (size_t pos = 0; pos < script.size(); ++pos) {
        if (script[pos] != '%') {
            text += script[pos];
            continue;
        }
        const size_t end = script.find('%', pos + 1);
        if (end == std::string_view::npos)
            return COutcome::Failure("a '%' without its closing '%'");
        // The name is what lies between the two signs; for %% it is empty, which gives a single
        // '%'.
        const std::string name(script.substr(pos + 1, end - pos - 1));
        auto found = m_replacements.find(Upper(name));
        if (!name.empty() && found == m_replacements.end())
            return COutcome::Failure("no replacement for %" + name + "%");
        text += name.empty() ? std::string("%") : found->second;
        pos = end;
    }
    return COutcome::Success();
}

COutcome CRegistrar::Apply(std::string_view script, bool bRegister, CRegistry& registry) const {
    std::string text;
    std::vector<ScriptKey> roots;
    COutcome read = Substitute(script, text);
    if (read)
        read = CScriptReader(text).ReadScript(roots);
    // Runs over the roots before the first change, so a bad name in the last root also prevents
    // the changes of the first.
    for (const ScriptKey& root : roots)
        if (read && !ValidNames(root, CString()))
            read = COutcome::Failure("the script names a key that cannot be stored");
    if (!read)
        return COutcome::Failure("registry script: " + read.Reason());
    for (const ScriptKey& root : roots)
        bRegister ? RegisterKey(root, CString(), registry) : UnregisterKey(root, CString(), registry);
    return COutcome::Success();
}
