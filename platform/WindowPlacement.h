#pragma once
// Where a new top-level window opens: beside its owner rather than over it,
// each further one offset from the last (a cascade), and always whole inside
// the screen's available area. Geometry in screen pixels, frames included.

#include "platform/Types.h"

class CWnd;

// The offset of each window of a cascade from the one before, screen pixels.
constexpr int kCascadeStep = 24;
// The gap between an owner and the first window beside it.
constexpr int kOwnerGap = 8;

// The part of the screen that holds point which windows may take: without
// the desktop's panels and docks.
RECT GetWorkArea(POINT point);

// The rectangle for a window of size: kCascadeStep right of and below last
// when there is a last window, otherwise beside owner (right of it, or left
// of it when the right has no room). A cascade that would leave the bottom
// of the work area starts again beside the owner. The result lies inside
// workArea, moved into it, and shrunk to it when the window is larger.
RECT CascadeRect(const RECT& workArea, const RECT& owner, const RECT* last, SIZE size);

// Moves wnd, a top-level window not shown yet, to its CascadeRect: beside
// its owner, or offset from the owner's other window shown last.
void PlaceOwnedWindow(CWnd& wnd);
