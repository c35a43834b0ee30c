#pragma once
// The user's base folders of the XDG base-directory rules. A variable that is
// unset, empty or relative is ignored, and so is a relative HOME, whose place
// the user database then gives. Empty when no absolute folder can be found.

#include "platform/String.h"

// $XDG_CONFIG_HOME, or $HOME/.config.
CString XdgConfigHome();
// $XDG_DATA_HOME, or $HOME/.local/share.
CString XdgDataHome();
// $XDG_STATE_HOME, or $HOME/.local/state.
CString XdgStateHome();
// $HOME, or the home folder of the user database.
CString XdgHomeFolder();
