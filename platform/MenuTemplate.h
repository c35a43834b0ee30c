#pragma once
// A menu resource as data: popups and items with their command ids, in the
// order of the resource.

#include <vector>

#include "platform/Types.h"

struct MenuItemTemplate {
    const char* text = "";                // "\t" sets the key label apart; "&" marks the mnemonic
    UINT id = 0;                          // command id; 0 for a popup or a separator
    UINT flags = 0;                       // MF_SEPARATOR, MF_CHECKED, MF_GRAYED (platform/Menu.h)
    std::vector<MenuItemTemplate> popup;  // the items of a popup
};

struct MenuTemplate {
    UINT id = 0;
    std::vector<MenuItemTemplate> items;
};
