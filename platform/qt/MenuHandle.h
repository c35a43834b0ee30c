#pragma once
// Private: what an HMENU stands for.
//
// A menu belongs to exactly one of: the CMenu that created or loaded it, the
// menu it is a popup of, or the window it is the menu bar or system menu of.
// Whoever holds it frees it, popups with it; a freed menu unhooks itself, so
// that no holder keeps its address.

#include <cstddef>
#include <vector>

#include "platform/Menu.h"
#include "platform/qt/WindowHandle.h"

struct MenuItem {
    CString text;
    UINT id = 0;
    UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_DEFAULT
    HMENU popup = nullptr;
};

struct HMENU__ {
    std::vector<MenuItem> items;
    CMenu wrapper;            // what FromHandle returns; it does not own the menu
    CMenu* object = nullptr;  // the CMenu whose m_hMenu names it (owning or not)
    HMENU parent = nullptr;   // the menu it is a popup of
    HWND window = nullptr;    // the window it is the menu bar or system menu of
};

namespace platform_qt {

bool IsMenu(HMENU menu);
// Frees the menu bar and the system menu of a window that is going.
void DestroyWindowMenus(HWND hwnd);
// How many menus are alive; tests count them, since a freed menu's address
// may come back as the next menu's handle.
size_t LiveMenuCount();

}  // namespace platform_qt
