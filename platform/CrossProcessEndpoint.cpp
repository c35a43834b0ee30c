/*
 * Serves requests from other processes over a Unix socket, and finds out which other endpoints are
 * alive by trying their file locks. Start locks, binds and watches the listening socket; from then
 * on Accept, OnReadable and Answer take each connection from its first byte to its reply. The same
 * three run from the event loop's watches and from WaitReady, so they can be entered again while a
 * handler is itself waiting. What they share is m_pending, which holds a connection only until its
 * request is complete.
 */
#include "platform/CrossProcessEndpoint.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/InputIdleSignal.h"
#include "platform/PeerCheck.h"
#include "platform/RuntimeFolder.h"
#include "platform/qt/SocketWatch.h"

namespace {

// A request must arrive whole within this time, and only so many may be
// arriving at once: a peer that stalls or floods costs a few descriptors.
constexpr auto kRequestTimeLimit = std::chrono::seconds(5);
// Checked before a connection is added: with 16 pending, the next one pushes an entry out and the
// count stays at 16.
constexpr std::size_t kMaxPending = 16;
constexpr int kBacklog = 16;

// Eight bytes become 16 hex digits, with "%02x" keeping the leading zero (10 gives "0a"). If the
// kernel gives fewer than eight random bytes, the steady clock's count takes their place.
std::string RandomHex() {
    unsigned char bytes[8] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        std::memcpy(bytes, &now, sizeof bytes);
    }
    std::string hex;
    char digits[3];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        hex += digits;
    }
    return hex;
}

bool FillAddress(const CString& path, sockaddr_un& address) {
    address = sockaddr_un();
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero, which the cleared structure already
    // provides. With Linux's 108-byte sun_path, 107 characters fit and 108 are refused.
    if (static_cast<std::size_t>(path.GetLength()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.GetString(), static_cast<std::size_t>(path.GetLength()));
    return true;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a string
    // shorter than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The timeout for one poll, at most a minute. A deadline 90 seconds away gives 60000 and, on the
// next round, about 30000; a passed one gives 0, so poll returns at once.
int MillisecondsUntil(Deadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 60000));
}

// What a look at another endpoint's lock shows.
enum class LockState { Held, Free, Missing };

// Free: the lock could be taken, so its owner is dead; lockFd then holds it.
LockState ProbeLock(const CString& path, int& lockFd) {
    lockFd = ::open(path.GetString(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lockFd < 0)
        return LockState::Missing;
    // LOCK_NB makes this a question and not a wait. A flock belongs to the open file, so a lock
    // held through another descriptor of this same process also shows as Held.
    if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0)
        return LockState::Free;
    ::close(lockFd);
    lockFd = -1;
    return LockState::Held;
}

// Writes one byte to the descriptor and closes it once the event loop is first idle, which tells
// whoever holds the other end that this process is ready. A negative descriptor means nobody
// asked.
void SignalIdleOnce() {
    const int fd = TakeInputIdleSignal();
    if (fd < 0)
        return;
    platform_qt::WhenFirstIdle([fd] {
        const char byte = 1;
        ssize_t ignored = ::write(fd, &byte, 1);
        (void)ignored;
        ::close(fd);
    });
}

void StopAtExit() {
    CCrossProcessEndpoint::Instance().Stop();
}

}  // namespace

CCrossProcessEndpoint& CCrossProcessEndpoint::Instance() {
    // Kept for the whole run: windows may send while the program ends.
    static auto* endpoint = new CCrossProcessEndpoint;
    return *endpoint;
}

// Taken once: every endpoint this process reaches, its own included, must be
// in one folder whatever the environment says later.
COutcome CCrossProcessEndpoint::Folder(CString& folder) {
    // Emptied again on failure, so a later call makes a new attempt instead of handing out a
    // half-set path.
    static CString found;
    if (found.IsEmpty()) {
        COutcome outcome = PrivateRuntimeFolder("endpoints", found);
        if (!outcome) {
            found.Empty();
            return outcome;
        }
    }
    folder = found;
    return COutcome::Success();
}

// Does nothing once listening, and the handler passed then is ignored. The handler is stored
// before the watch is set, so no request can arrive without one.
COutcome CCrossProcessEndpoint::Start(Handler handler) {
    if (IsStarted())
        return COutcome::Success();
    CString folder;
    COutcome outcome = Folder(folder);
    if (outcome)
        outcome = Listen(folder);
    if (!outcome)
        return outcome;
    m_handler = std::move(handler);
    platform_qt::WatchSocket(m_listenFd, [this] { Accept(); });
    std::atexit(StopAtExit);
    SignalIdleOnce();
    return COutcome::Success();
}

// The lock comes first: whoever sees the socket can then trust the lock.
COutcome CCrossProcessEndpoint::Listen(const CString& folder) {
    // The process id and random part make a new name for each attempt. O_EXCL below refuses an
    // existing lock file, and as m_lockFd is then negative, Stop leaves that file alone.
    m_name = std::to_string(::getpid()) + "-" + RandomHex();
    m_lockPath = folder + "/" + m_name + ".lock";
    m_socketPath = folder + "/" + m_name + ".sock";
    sockaddr_un address;
    if (!FillAddress(m_socketPath, address))
        return COutcome::Failure(m_socketPath + " is too long for a socket's name");
    m_lockFd = ::open(m_lockPath.GetString(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0 || ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        Stop();
        return COutcome::Failure("cannot lock " + m_lockPath + ": " + std::strerror(errno));
    }
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0 || ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(m_socketPath.GetString(), 0600) != 0 || ::listen(m_listenFd, kBacklog) != 0) {
        // Saved before Stop, whose close and unlink calls may change errno.
        const int error = errno;
        Stop();
        return COutcome::Failure("cannot listen on " + m_socketPath + ": " + std::strerror(error));
    }
    return COutcome::Success();
}

// Runs at exit too, when the event loop is gone: it touches no watch.
void CCrossProcessEndpoint::Stop() {
    // Works on a half-finished Listen too, as each descriptor is tested before use. The socket's
    // name goes before the lock is released, the reverse of Listen, so a visible socket still has
    // its lock held.
    for (auto& entry : m_pending)
        ::close(entry.first);
    m_pending.clear();
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(m_socketPath.GetString());
    }
    if (m_lockFd >= 0) {
        ::unlink(m_lockPath.GetString());
        ::close(m_lockFd);
    }
    m_listenFd = m_lockFd = -1;
}

// ---- serving ------------------------------------------------------------------------

void CCrossProcessEndpoint::Accept() {
    DropExpired();
    // One wake-up may stand for several connections, so it accepts until the non-blocking socket
    // has no more.
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (!CheckPeerUser(fd, ::getuid())) {
            ::close(fd);
            continue;
        }
        // The map is ordered by descriptor, so the entry dropped is the one with the lowest
        // number, which need not be the oldest.
        if (m_pending.size() >= kMaxPending)
            Drop(m_pending.begin()->first);
        m_pending[fd] = Pending{std::string(), std::chrono::steady_clock::now() + kRequestTimeLimit};
        platform_qt::WatchSocket(fd, [this, fd] { OnReadable(fd); });
        // The request may already be waiting, so it is read now and not at the next wake-up.
        OnReadable(fd);
    }
}

void CCrossProcessEndpoint::OnReadable(int fd) {
    // WaitReady may call this for a descriptor that an earlier step of the same round has already
    // dropped or answered; it is then no longer in the map.
    auto it = m_pending.find(fd);
    if (it == m_pending.end())
        return;
    std::string& bytes = it->second.bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        // A chunk that would exceed the largest possible request is not stored and falls through
        // to Drop. So does n == 0: a client must keep its sending side open until it has the
        // reply.
        if (n > 0 && bytes.size() + static_cast<std::size_t>(n) <= wire::kHeaderSize + wire::kMaxBody) {
            bytes.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        Drop(fd);  // the end, an error, or more than any request holds
        return;
    }
    wire::Request request;
    // An incomplete request matches neither branch below: its bytes stay in m_pending until more
    // arrive or the time limit passes.
    const wire::Parse parsed = wire::DecodeRequest(bytes, request);
    if (parsed == wire::Parse::Invalid)
        Drop(fd);
    else if (parsed == wire::Parse::Complete)
        Answer(fd, request);
}

// The connection leaves the pending ones before the handler runs: the
// handler may wait for replies itself, and those waits serve the others.
void CCrossProcessEndpoint::Answer(int fd, const wire::Request& request) {
    platform_qt::UnwatchSocket(fd);
    m_pending.erase(fd);
    wire::Reply reply;
    if (m_handler)
        reply = m_handler(request);
    const std::string bytes = wire::EncodeReply(reply);
    // A reply is small and the connection carries nothing else, so it fits
    // the socket's buffer; a peer that left gets nothing.
    ssize_t ignored = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)ignored;
    ::close(fd);
}

void CCrossProcessEndpoint::Drop(int fd) {
    // The watch goes before the close, since the kernel may give the same number to the next
    // connection.
    platform_qt::UnwatchSocket(fd);
    m_pending.erase(fd);
    ::close(fd);
}

void CCrossProcessEndpoint::DropExpired() {
    const auto now = std::chrono::steady_clock::now();
    // Collected first, because Drop erases from m_pending and would invalidate the iterator of the
    // loop.
    std::vector<int> expired;
    for (const auto& entry : m_pending) {
        if (entry.second.deadline <= now)
            expired.push_back(entry.first);
    }
    for (int fd : expired)
        Drop(fd);
}

// Built on a poll list made afresh each round, since serving a request changes m_pending. A
// handler started here runs to its end, so the return can come later than the deadline.
bool CCrossProcessEndpoint::WaitReady(int fd, short events, Deadline deadline) {
    for (;;) {
        DropExpired();
        std::vector<pollfd> fds{{fd, events, 0}};
        if (m_listenFd >= 0)
            fds.push_back({m_listenFd, POLLIN, 0});
        for (const auto& entry : m_pending)
            fds.push_back({entry.first, POLLIN, 0});
        const int n = ::poll(fds.data(), fds.size(), MillisecondsUntil(deadline));
        if (n < 0 && errno != EINTR)
            return false;
        // The caller's descriptor is looked at before the others. Errors and hang-ups count as
        // ready too, and the caller's next send or recv reports them.
        if (fds[0].revents != 0)
            return true;
        if (n == 0 && std::chrono::steady_clock::now() >= deadline)
            return false;
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            if (fds[i].fd == m_listenFd)
                Accept();
            else
                OnReadable(fds[i].fd);
        }
    }
}

// ---- other endpoints ----------------------------------------------------------------

bool CCrossProcessEndpoint::IsLive(const std::string& name) {
    CString folder;
    // The name is checked before it becomes part of a path, as it may have come from another
    // process.
    if (!wire::IsEndpointName(name) || !Folder(folder))
        return false;
    int lockFd = -1;
    const LockState state = ProbeLock(folder + "/" + name + ".lock", lockFd);
    if (lockFd >= 0)
        ::close(lockFd);
    return state == LockState::Held;
}

// Looks for sockets and not for locks, so an endpoint that holds its lock but has not bound its
// socket yet is neither listed nor touched.
std::vector<std::string> CCrossProcessEndpoint::OtherLiveEndpoints() {
    std::vector<std::string> names;
    CString folder;
    if (!Folder(folder))
        return names;
    DIR* dir = ::opendir(folder.GetString());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string file = entry->d_name;
        if (!EndsWith(file, ".sock"))
            continue;
        // Five is the length of ".sock": "12-ab.sock" leaves "12-ab".
        const std::string name = file.substr(0, file.size() - 5);
        if (!wire::IsEndpointName(name) || name == m_name)
            continue;
        const CString base = folder + "/" + name;
        int lockFd = -1;
        const LockState state = ProbeLock(base + ".lock", lockFd);
        if (state == LockState::Held) {
            names.push_back(name);
            continue;
        }
        // Left by a process that died without cleaning up.
        ::unlink((base + ".sock").GetString());
        // Both files are removed while the dead owner's lock is held here; closing lockFd then
        // releases it.
        if (state == LockState::Free) {
            ::unlink((base + ".lock").GetString());
            ::close(lockFd);
        }
    }
    ::closedir(dir);
    // Sorted as text, which gives callers a repeatable order: "1000-..." comes before "200-...".
    std::sort(names.begin(), names.end());
    return names;
}
