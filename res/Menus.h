#pragma once
// The menu resources by id.

#include "platform/MenuTemplate.h"

namespace res {

constexpr UINT IDR_TRAY_MENU = 130;
constexpr UINT IDR_PANEL_MENU = 133;
constexpr UINT IDR_IMAGE_MENU = 138;

// nullptr for an id that no menu has.
const MenuTemplate* FindMenuTemplate(UINT id);

}  // namespace res
