#pragma once
// The string table: texts by resource id (res/Resource.h).

#include <map>

#include "platform/String.h"
#include "platform/Types.h"
#include "res/Resource.h"

namespace res {

// Every entry, by id.
const std::map<UINT, const char*>& StringTableEntries();

// The text of a string-table entry; empty for an id the table does not hold.
CString LoadString(UINT id);

}  // namespace res
