#pragma once
// CRegistrar: applies a registry script to a CRegistry.
//
// The script names root keys (HKCR, HKCU, HKLM, HKU, HKCC or their long
// names), each followed by a block in braces of keys and values:
//
//     HKCR
//     {
//         NoRemove AppID
//         {
//             'Name.EXE' = s 'default text'
//             {
//                 val Value = s 'text'
//             }
//         }
//     }
//
// Names are bare words or texts in single quotes ('' stands for one quote);
// a key may have a default value (= s 'text') and a block of its own. Only
// string values (s) are known. Before reading, %NAME% is replaced by the
// replacement of that name (names compare without regard to case) and %% by %.
//
// Registering creates every key and sets every value; a key marked
// ForceRemove is removed with all below it first, one marked Delete is only
// removed. Unregistering removes the values the script names, then each key
// that is left empty; a key marked NoRemove stays, and so does a key that
// holds something the script does not name. A script with an error changes
// nothing.

#include <map>
#include <string>
#include <string_view>

#include "platform/Outcome.h"
#include "platform/Registry.h"
#include "platform/String.h"

class CRegistrar {
public:
    void AddReplacement(const CString& name, const CString& value);

    COutcome Register(std::string_view script, CRegistry& registry) const;
    COutcome Unregister(std::string_view script, CRegistry& registry) const;

private:
    COutcome Apply(std::string_view script, bool bRegister, CRegistry& registry) const;
    COutcome Substitute(std::string_view script, std::string& text) const;

    std::map<std::string, std::string> m_replacements;  // by upper-case name
};
