#pragma once
// Every resource of res/ as the platform's tables, for the program to
// register at start: RegisterResources(res::Tables()) (platform/Resources.h).

#include "platform/Resources.h"

namespace res {

ResourceTables Tables();

}  // namespace res
