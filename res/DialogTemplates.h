#pragma once
// The dialog templates by resource id (res/Resource.h).

#include <map>

#include "platform/DialogTemplate.h"
#include "res/Resource.h"

namespace res {

// Every template, by id.
const std::map<UINT, DialogTemplate>& DialogTemplateTable();

// nullptr for an id that no template has.
const DialogTemplate* FindDialogTemplate(UINT id);

}  // namespace res
