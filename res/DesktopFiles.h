#pragma once
// The desktop integration's files, compiled in from res/desktop/ as the
// install puts them: the desktop entry, the MIME type of project files and
// the application icon in every size.

#include <string_view>
#include <vector>

namespace res {

struct DesktopFile {
    const char* path;  // below share/, e.g. "applications/mensora-viewer.desktop"
    std::string_view bytes;
};

// In the desktop entry, the Exec key's program is MENSORA_DESKTOP_EXEC_PLACEHOLDER
// (MensoraConfig.h), for the program to put its own path in.
const std::vector<DesktopFile>& DesktopFiles();

}  // namespace res
