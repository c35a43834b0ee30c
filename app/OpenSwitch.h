#pragma once
// "--open FILE…": the files to open at start, projects and images alike, as
// a desktop's "Open with" names them. The arguments before it are the
// command line of old, with its meaning unchanged (a bare image path opens
// nothing); every argument after it is a file, even one that looks like a
// switch.

#include <vector>

#include "platform/String.h"

struct OpenSwitch {
    std::vector<CString> m_args;   // the arguments before "--open"
    bool m_bOpen = false;          // "--open" was given
    std::vector<CString> m_files;  // after it, made absolute
};

// workingFolder makes relative file names absolute, since a running
// instance that is handed them has a working folder of its own.
OpenSwitch SplitOpenSwitch(const std::vector<CString>& args, const CString& workingFolder);
