#pragma once
// CRegistry: a small registry of keys and string values, kept in a text file.
//
// A key is named by its path from a root key, the parts joined by '\'
// ("HKEY_CLASSES_ROOT\AppID\Dovrel.EXE"). As in the platform's registry,
// names compare without regard to ASCII letter case and keep the case they
// were created with. The value named "" is the key's default value.
//
// The file names every key on a line of its own in brackets, each followed by
// its values, one a line; texts are in double quotes with '\' escaping '"',
// '\' and a line break ("\n"), the default value is written @:
//
//     [HKEY_CLASSES_ROOT\AppID\Dovrel.EXE]
//     "AppID"="{...}"
//
// Lines starting with ';' and blank lines are comments.

#include <string>
#include <vector>

#include "platform/Outcome.h"
#include "platform/String.h"

class CRegistry {
public:
    // A path is valid when no part is empty or holds a control character.
    static bool IsValidKeyPath(const CString& path);

    bool KeyExists(const CString& path) const;
    // Creates the key and every missing key above it; false for an invalid path.
    bool CreateKey(const CString& path);
    // Removes the key with its values and every key below it; false when the
    // key does not exist.
    bool DeleteKey(const CString& path);
    // True when the key exists and has neither values nor subkeys.
    bool IsKeyEmpty(const CString& path) const;

    // Creates the key when needed; false for an invalid path.
    bool SetValue(const CString& key, const CString& name, const CString& text);
    // False, with text unchanged, when the key or the value does not exist.
    bool GetValue(const CString& key, const CString& name, CString& text) const;
    bool DeleteValue(const CString& key, const CString& name);

    // The file's text, keys in the order of their names.
    std::string Format() const;
    // Replaces the content with the text's; a text that is not in the file's
    // form fails with the number of its first bad line and leaves the content
    // as it was.
    COutcome Parse(const std::string& text);

    // A missing file loads as an empty registry.
    COutcome Load(const CString& file);
    // Replaces the file only once the new one is complete.
    COutcome Save(const CString& file) const;

private:
    struct Key {
        std::string name;
        std::vector<Key> subkeys;
        std::vector<std::pair<std::string, std::string>> values;
    };

    const Key* Find(const CString& path) const;
    Key* Find(const CString& path);
    static void FormatKey(const Key& key, const std::string& path, std::string& text);
    COutcome ParseLine(const std::string& line, CString& currentKey);

    Key m_root;  // holds the root keys as its subkeys
};
