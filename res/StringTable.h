#pragma once
// The string table: texts by resource id.

#include "platform/String.h"
#include "platform/Types.h"

namespace res {

constexpr UINT IDS_PRODUCT_NAME = 32775;  // "Mensora Viewer"
constexpr UINT IDS_ABOUTBOX = 101;
constexpr UINT ID_INDICATOR_SCALE = 102;
constexpr UINT ID_INDICATOR_CLOCK = 103;
constexpr UINT ID_INDICATOR_COORD = 104;
constexpr UINT ID_INDICATOR_IMAGES = 105;
constexpr UINT ID_INDICATOR_UNIT = 106;
constexpr UINT ID_INDICATOR_SIZE = 107;

// The text of a string-table entry; empty for an id the table does not hold.
CString LoadString(UINT id);

}  // namespace res
