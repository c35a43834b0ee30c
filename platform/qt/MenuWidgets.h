#pragma once
// Private: menus shown by Qt: tracked popups and the menu bars of windows.

#include "platform/qt/MenuHandle.h"

namespace platform_qt {

// Shows menu at (x, y) in screen pixels, aligned as TPM_ flags say, until
// the user chooses or dismisses it; the chosen command id, 0 for none.
UINT RunPopupMenu(HMENU menu, int x, int y, UINT flags);
// Builds the menu bar of a top-level window from its menu (none when it has
// none); its client area keeps its size.
void RebuildMenuBar(HWND hwnd);

}  // namespace platform_qt
