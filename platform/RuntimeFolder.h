#pragma once
// The user's private runtime folder, where the cross-process sockets and the
// named mutexes' lock files live: $XDG_RUNTIME_DIR when it is an absolute
// folder of ours that nobody else may enter, otherwise $TMPDIR/mensora-<uid>
// (/tmp without an absolute $TMPDIR), made and checked the same way.
// Everything of ours sits in its "mensora" folder, mode 0700.

#include "platform/Outcome.h"
#include "platform/String.h"

// The folder <runtime>/mensora/<name>, made when missing (mode 0700) and
// checked: a real folder, not a link, owned by this user, closed to others.
COutcome PrivateRuntimeFolder(const char* name, CString& folder);
