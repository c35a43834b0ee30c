#pragma once
// Resources of a named type that the platform only carries, such as the
// registrar's scripts (type "REGISTRY"). As with the other resources, the
// program registers its own at start and the platform holds none.

#include <string_view>

#include "platform/Types.h"

// Files data under (type, id), replacing what was there; data must live for
// the whole run. Type names compare without regard to case.
void RegisterCustomResource(const char* type, UINT id, std::string_view data);

// False, with data unchanged, when nothing is filed under (type, id).
bool FindCustomResource(const char* type, UINT id, std::string_view& data);
