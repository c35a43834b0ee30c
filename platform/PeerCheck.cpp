/*
 * Asks the kernel which user is behind a connected local socket, and turns a failed lookup or a
 * different user into a failure with a reason the caller can show.
 */
#include "platform/PeerCheck.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>

COutcome CheckPeerUser(int socketFd, uid_t expectedUid) {
    ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return COutcome::Failure(CString("the peer's credentials are unknown: ") + std::strerror(errno));
    if (peer.uid != expectedUid)
        return COutcome::Failure("the peer runs as user " + std::to_string(peer.uid) + ", not as " +
                                 std::to_string(expectedUid));
    return COutcome::Success();
}
