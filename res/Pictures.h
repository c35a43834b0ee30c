#pragma once
// The pictures of the resources: XPM images compiled in, by resource id.

#include <vector>

#include "platform/Types.h"

namespace res {

constexpr UINT IDR_MAINFRAME = 128;  // the application icon

// The XPM images stored under an id, largest first; empty for an unknown id.
std::vector<const char* const*> FindPictures(UINT id);

}  // namespace res
