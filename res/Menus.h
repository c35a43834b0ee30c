#pragma once
// The menu resources by id (res/Resource.h).

#include <map>

#include "platform/MenuTemplate.h"
#include "res/Resource.h"

namespace res {

// Every menu, by id.
const std::map<UINT, MenuTemplate>& MenuTemplateTable();

// nullptr for an id that no menu has.
const MenuTemplate* FindMenuTemplate(UINT id);

}  // namespace res
