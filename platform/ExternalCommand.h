#pragma once
// Runs another program of the system directly, without a shell, so that no
// argument can change what runs.

#include <vector>

#include "platform/String.h"

// The full path of the program named name in a folder of $PATH (absolute
// folders only); empty when none is there.
CString FindInstalledCommand(const CString& name);

// Runs argv[0], found as FindInstalledCommand finds it, with the further
// arguments, its input and output on /dev/null, and waits for it. False when
// it is not installed, cannot start or does not end with status 0.
bool RunInstalledCommand(const std::vector<CString>& argv);
