#pragma once
// The check made on every cross-process connection, from both ends: the
// process at the other end of a local socket must run as expectedUid (this
// user). The kernel vouches for the peer's user id (SO_PEERCRED), so a peer
// cannot claim another.

#include <sys/types.h>

#include "platform/Outcome.h"

COutcome CheckPeerUser(int socketFd, uid_t expectedUid);
