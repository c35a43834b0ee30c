#pragma once
// The files a second instance started with --open hands to the running one:
// WM_COPYDATA to the panel with dwData kOpenFilesData, sent after command
// 45000. The bytes are the absolute paths in UTF-8, each ended by a NUL
// (a Linux file name holds any byte but NUL, and CP932 cannot hold every
// name); a list larger than one message goes in several.

#include <string>
#include <vector>

#include "platform/String.h"
#include "platform/Types.h"

namespace open_files {

// "MVOF": no copydata of the tool-bar protocol carries it.
constexpr UINT_PTR kOpenFilesData = 0x4D564F46;

// The messages' bytes, each at most maxBytes; a path longer than that on
// its own, or an empty one, is left out.
std::vector<std::string> Encode(const std::vector<CString>& paths, size_t maxBytes);
// The absolute paths of one message; false, with paths unchanged, for bytes
// that do not end in a NUL. Empty and relative entries are dropped.
bool Decode(const std::string& bytes, std::vector<CString>& paths);

}  // namespace open_files
