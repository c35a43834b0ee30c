#pragma once
// The tool-bar program's resources, apart from the viewer's: its window's
// template and its buttons' pictures, for dockpad to register at start:
// RegisterResources(res::DockPadTables()) (platform/Resources.h).

#include "platform/Resources.h"

namespace res {

ResourceTables DockPadTables();

}  // namespace res
