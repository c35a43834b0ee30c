#pragma once
// Private: this process's end of the cross-process messages. A process that
// has a top-level window (or sends to another process) listens on the socket
// <runtime>/mensora/endpoints/<name>.sock, where <name> is its process id and
// a random number, and holds a lock on <name>.lock for as long as it lives,
// so that others can tell a live endpoint from one left by a crash.
//
// Every connection carries one request and its reply. Incoming connections
// are served whenever a message loop runs, and also while this process waits
// for a reply of its own (WaitReady): so two processes that send to each
// other at once both get their answers, as sent messages between threads do.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Outcome.h"
#include "platform/String.h"
#include "platform/WireFormat.h"

using Deadline = std::chrono::steady_clock::time_point;

class CCrossProcessEndpoint {
public:
    using Handler = std::function<wire::Reply(const wire::Request&)>;

    // The one endpoint of this process; it starts on first use of Start.
    static CCrossProcessEndpoint& Instance();

    // Listens (once); the handler answers every valid request that arrives.
    COutcome Start(Handler handler);
    bool IsStarted() const { return m_listenFd >= 0; }
    const std::string& Name() const { return m_name; }
    // The folder of every endpoint's socket and lock.
    static COutcome Folder(CString& folder);

    // Until fd is ready for events (POLLIN, POLLOUT) or the deadline passes,
    // serves the requests that reach this process; false at the deadline.
    bool WaitReady(int fd, short events, Deadline deadline);

    // The names of the other endpoints whose processes live; those of dead
    // processes are removed on the way.
    std::vector<std::string> OtherLiveEndpoints();
    // True while the process of the endpoint called name lives.
    static bool IsLive(const std::string& name);

    // Ends listening and removes the socket and lock; for the end of the
    // process, since the sockets' watches stay.
    void Stop();

private:
    struct Pending {
        std::string bytes;
        Deadline deadline;
    };

    CCrossProcessEndpoint() = default;
    COutcome Listen(const CString& folder);
    void Accept();
    void OnReadable(int fd);
    void Answer(int fd, const wire::Request& request);
    void Drop(int fd);
    void DropExpired();

    std::string m_name;
    CString m_socketPath;
    CString m_lockPath;
    int m_listenFd = -1;
    int m_lockFd = -1;
    Handler m_handler;
    std::map<int, Pending> m_pending;  // connections whose request is arriving
};
