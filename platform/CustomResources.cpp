/*
 * Keeps one map from upper-cased type name and id to a view of the data, filled and searched
 * through the same key helper.
 */
#include "platform/CustomResources.h"

#include <map>
#include <string>
#include <utility>

#include "platform/String.h"

namespace {

using Key = std::pair<std::string, UINT>;

// Built on first use, so a registration made during static initialisation finds the map ready.
std::map<Key, std::string_view>& Table() {
    static std::map<Key, std::string_view> table;
    return table;
}

Key KeyOf(const char* type, UINT id) {
    CString upper(type);
    upper.MakeUpper();
    return {upper.str(), id};
}

}  // namespace

void RegisterCustomResource(const char* type, UINT id, std::string_view data) {
    Table()[KeyOf(type, id)] = data;
}

bool FindCustomResource(const char* type, UINT id, std::string_view& data) {
    auto found = Table().find(KeyOf(type, id));
    if (found == Table().end())
        return false;
    data = found->second;
    return true;
}
