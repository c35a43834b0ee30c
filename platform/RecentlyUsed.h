#pragma once
// The desktop's list of recently used files, the freedesktop bookmark file
// recently-used.xbel that file choosers and launchers read. Other programs
// keep their entries in the same file, so a change is a merge: the file is
// read whole, every entry but ours is written back as it was, ours is added
// or brought up to date, and the result replaces the file atomically. A
// file that cannot be read as such a list, or is larger than a list should
// ever be, is left exactly as it is.

#include <ctime>

#include "platform/Outcome.h"
#include "platform/String.h"

struct RecentlyUsedFile {
    CString path;      // absolute
    CString mimeType;  // e.g. "application/x-mensora-project"
};

struct RecentlyUsedApp {
    CString name;  // the desktop's name for the program, e.g. "mensora-viewer"
    CString exec;  // its command line with %f for the file, e.g. "'mensora-viewer --open %f'"
};

// $XDG_DATA_HOME/recently-used.xbel; empty when there is no home.
CString RecentlyUsedListPath();

// The largest list merged; a desktop keeps it far smaller.
constexpr size_t kMaxRecentlyUsedBytes = 4 << 20;

// Adds file, used by app at now, to the list at listPath, or updates its
// entry: the times, and the app's count of uses.
COutcome AddToRecentlyUsed(const CString& listPath, const RecentlyUsedFile& file,
                           const RecentlyUsedApp& app, std::time_t now);
