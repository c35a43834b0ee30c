#pragma once
// Whole files as bytes, for the platform's own small files (the registry, the
// desktop integration). A write never leaves a half-written file behind: the
// bytes go to a temporary file beside the target, reach the disk, and only
// then replace the target under its name.

#include <string>
#include <string_view>

#include "platform/Outcome.h"
#include "platform/String.h"

// A file that does not exist reads as empty.
COutcome ReadFileIfPresent(const CString& path, std::string& bytes);

// Creates missing folders on the way (mode 0700, as the base-directory rules
// ask for the folders a program creates there). Through a symbolic link the
// file it points to is replaced; an existing file keeps its permissions.
COutcome WriteFileAtomically(const CString& path, std::string_view bytes);

// A file that is not there counts as removed.
COutcome RemoveFileIfPresent(const CString& path);

// Every missing folder of path, with mode 0700.
COutcome CreateFolders(const CString& path);

bool IsRegularFile(const CString& path);
