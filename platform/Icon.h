#pragma once
// Icons among the registered pictures: each id may hold a large (32 x 32) and a small (16 x 16) picture.

#include "platform/Types.h"

#include "platform/Handles.h"

// The icon of a resource id, loaded once and kept for the whole run; null
// when no picture of that id is registered.
HICON LoadIcon(UINT nID);
