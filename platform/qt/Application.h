#pragma once
// Private: the Qt application under the platform, and what it knows of the
// process.

#include <vector>

#include "platform/String.h"

namespace platform_qt {

// Creates the application once; windows end only when their owners say so.
void StartApplication(int& argc, char** argv);
// The command line's arguments after the program's name.
std::vector<CString> ApplicationArguments();
// The full path of the program's file.
CString ApplicationFilePath();

}  // namespace platform_qt
