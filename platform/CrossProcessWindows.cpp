/*
 * Lets this process use windows of other processes through proxy handles, and answers the same
 * requests for its own windows. Outgoing calls look up the Proxy, and Ask sends one request over a
 * new connection by way of Call; incoming ones reach HandleRequest through the endpoint. Since
 * handles mean nothing in another process, they cross as a WindowRef of endpoint name and serial,
 * made by RefOf and turned back by HandleOf. The registry of proxies is shared by both directions.
 */
#include "platform/CrossProcessWindows.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/CopyData.h"
#include "platform/CrossProcessEndpoint.h"
#include "platform/Messages.h"
#include "platform/PeerCheck.h"
#include "platform/Wnd.h"
#include "platform/qt/Handles.h"

namespace cross_process {

namespace {

// More distinct windows than any peer of ours shows; a peer that names more
// gets null handles.
constexpr std::size_t kMaxProxies = 4096;

struct Proxy {
    // The address of handle serves as the HWND, and object is the CWnd tied to it. Once dead is
    // set nothing clears it, so later questions end without a connection.
    wire::WindowRef ref;
    bool dead = false;
    std::unique_ptr<HWND__> handle;
    std::unique_ptr<CWnd> object;  // forwards SendMessage
};

struct Registry {
    // The same proxies seen two ways: by handle for outgoing calls, and by reference so that a
    // window met twice gets the same HWND. Entries are never erased, and an unordered_map keeps
    // its elements in place when it grows, so a Proxy* stays valid while nested requests add
    // others.
    std::unordered_map<HWND, Proxy> proxies;
    std::map<std::pair<std::string, std::uint64_t>, HWND> byRef;
    TimeLimits limits;
};

Registry& Proxies() {
    static auto* registry = new Registry;  // handles stay valid until the end
    return *registry;
}

CCrossProcessEndpoint& Endpoint() {
    return CCrossProcessEndpoint::Instance();
}

// ---- one request, one reply ---------------------------------------------------------

enum class CallResult { Answered, Gone, NoAnswer };

// Returns a connected descriptor, or -1 with the reason in failure, which means nothing on
// success. The reason starts as NoAnswer and becomes Gone only when connect shows that the socket
// is missing or nobody listens; a failure on this side, such as no free descriptor, must not make
// a live window count as dead.
int Connect(const std::string& endpoint, CallResult& failure) {
    CString folder;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An empty path stands for a folder that could not be had, and is turned away below with paths
    // too long for the address.
    const CString path = CCrossProcessEndpoint::Folder(folder) ? folder + "/" + endpoint + ".sock" : CString();
    failure = CallResult::NoAnswer;
    if (path.IsEmpty() || static_cast<std::size_t>(path.GetLength()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.GetString(), static_cast<std::size_t>(path.GetLength()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno == ENOENT || errno == ECONNREFUSED)
            failure = CallResult::Gone;
        ::close(fd);
        return -1;
    }
    // The socket's folder is ours alone, but the kernel's word is checked all the same.
    if (!CheckPeerUser(fd, ::getuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends the rest again after a partial write: if 3000 of 5000 bytes go out, the next call starts
// at 3000. A full buffer waits in WaitReady, which serves other peers meanwhile. MSG_NOSIGNAL
// turns a peer that has left into an error instead of a SIGPIPE.
bool SendAll(int fd, const std::string& bytes, Deadline deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!Endpoint().WaitReady(fd, POLLOUT, deadline))
                return false;
        } else if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

// A reply has a fixed size, so it reads until that many bytes are there. When the peer closes
// early the loop ends, and DecodeReply judges what came.
bool ReceiveReply(int fd, Deadline deadline, wire::Reply& reply) {
    std::string bytes;
    char chunk[wire::kReplySize];
    while (bytes.size() < wire::kReplySize) {
        if (!Endpoint().WaitReady(fd, POLLIN, deadline))
            return false;
        // Asks only for the bytes still missing, so chunk cannot overflow.
        const ssize_t n = ::recv(fd, chunk, wire::kReplySize - bytes.size(), MSG_DONTWAIT);
        if (n > 0)
            bytes.append(chunk, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            break;
    }
    return wire::DecodeReply(bytes, reply);
}

CallResult Call(const std::string& endpoint, const wire::Request& request,
                std::chrono::milliseconds limit, wire::Reply& reply) {
    // Set by Connect before each of its -1 returns, the one case in which it is read.
    CallResult failure;
    const int fd = Connect(endpoint, failure);
    if (fd < 0)
        return failure;
    // One deadline covers both sending and receiving, so a slow send leaves less time for the
    // reply.
    const Deadline deadline = std::chrono::steady_clock::now() + limit;
    const bool answered = SendAll(fd, wire::EncodeRequest(request), deadline) &&
                          ReceiveReply(fd, deadline, reply);
    ::close(fd);
    if (answered)
        return CallResult::Answered;
    // Without a reply, the endpoint's lock decides: still held means the process is slow or busy,
    // otherwise it has ended.
    return CCrossProcessEndpoint::IsLive(endpoint) ? CallResult::NoAnswer : CallResult::Gone;
}

// ---- handles and references ---------------------------------------------------------

Proxy* ProxyOf(HWND hwnd) {
    auto it = Proxies().proxies.find(hwnd);
    return it == Proxies().proxies.end() ? nullptr : &it->second;
}

// Finds or makes the handle for a reference. An empty reference gives null, as does a new window
// once the registry is full; known windows are still found then.
HWND HandleOf(const wire::WindowRef& ref) {
    if (ref.id == 0 || ref.endpoint.empty())
        return nullptr;
    // A reference to one of our own windows, sent out and now coming back, becomes the real handle
    // and not a proxy.
    if (ref.endpoint == Endpoint().Name())
        return platform_qt::HandleOfSerial(ref.id);
    Registry& registry = Proxies();
    const auto key = std::make_pair(ref.endpoint, ref.id);
    auto found = registry.byRef.find(key);
    if (found != registry.byRef.end())
        return found->second;
    if (registry.proxies.size() >= kMaxProxies)
        return nullptr;
    auto handle = std::make_unique<HWND__>();
    // Taken before the move: moving a unique_ptr leaves the object at its address, so hwnd stays
    // right as key and handle.
    HWND hwnd = handle.get();
    Proxy& proxy = registry.proxies[hwnd];
    proxy.ref = ref;
    proxy.handle = std::move(handle);
    proxy.object = std::make_unique<CWnd>();
    // The links run both ways, from object to handle and from handle to object, as code may start
    // from either.
    proxy.object->m_hWnd = hwnd;
    hwnd->wnd = proxy.object.get();
    registry.byRef[key] = hwnd;
    return hwnd;
}

// A window of this process, a proxy, or no window (an empty reference).
bool RefOf(HWND hwnd, wire::WindowRef& ref) {
    if (platform_qt::IsLive(hwnd)) {
        ref = wire::WindowRef{Endpoint().Name(), platform_qt::SerialOf(hwnd)};
        return true;
    }
    if (const Proxy* proxy = ProxyOf(hwnd)) {
        ref = proxy->ref;
        return true;
    }
    ref = wire::WindowRef();
    return false;
}

// Asks the proxy's process; a process or window found gone stays gone.
CallResult Ask(Proxy& proxy, wire::Request request, wire::Reply& reply) {
    if (proxy.dead)
        return CallResult::Gone;
    request.target = proxy.ref.id;
    // A sent message runs the receiver's own handling, which may take long, so it has a limit
    // apart from that of the simple queries.
    const std::chrono::milliseconds limit =
        request.kind == wire::Kind::SendMessage ? Proxies().limits.send : Proxies().limits.query;
    const CallResult result = Call(proxy.ref.endpoint, request, limit, reply);
    // NoAnswer does not mark the proxy dead: a busy process may answer the next time.
    if (result == CallResult::Gone ||
        (result == CallResult::Answered && reply.status == wire::Status::NoWindow)) {
        proxy.dead = true;
    }
    return result;
}

// ---- what arrives -------------------------------------------------------------------

wire::Reply Answer(wire::Status status, std::int64_t value) {
    wire::Reply reply;
    reply.status = status;
    reply.value = value;
    return reply;
}

// Rebuilds the structure on the stack, pointing into the request's bytes, so the receiver must
// copy what it wants to keep. An empty block has a null lpData. The sender's window arrives as a
// proxy, or as null when none was named.
LRESULT DeliverCopyData(HWND target, const wire::Request& r) {
    COPYDATASTRUCT data;
    data.dwData = static_cast<UINT_PTR>(r.dwData);
    data.cbData = static_cast<DWORD>(r.data.size());
    data.lpData = r.data.empty() ? nullptr : r.data.data();
    return ::SendMessage(target, WM_COPYDATA, reinterpret_cast<WPARAM>(HandleOf(r.wParamWindow)),
                         reinterpret_cast<LPARAM>(&data));
}

// Only top-level windows can be found, so only they are sent to.
wire::Reply Deliver(const wire::Request& r) {
    HWND target = platform_qt::HandleOfSerial(r.target);
    if (!target || !platform_qt::IsTopLevel(target))
        return Answer(wire::Status::NoWindow, 0);
    if (r.message == WM_COPYDATA)
        return Answer(wire::Status::Ok, DeliverCopyData(target, r));
    // Whatever is not WM_COPYDATA goes out below as WM_COMMAND, the only other message that
    // MessageRequest lets through. Letting a third one cross needs a branch in both places.
    const LPARAM lParam =
        r.lParamIsWindow ? reinterpret_cast<LPARAM>(HandleOf(r.lParamWindow)) : static_cast<LPARAM>(r.lParam);
    return Answer(wire::Status::Ok,
                  ::SendMessage(target, WM_COMMAND, static_cast<WPARAM>(r.wParam), lParam));
}

// Answers for child windows as well, unlike Deliver. The value 1 carries no meaning; the four
// edges travel in rect.
wire::Reply Rectangle(const wire::Request& r) {
    CWnd* wnd = CWnd::FromHandle(platform_qt::HandleOfSerial(r.target));
    if (!wnd)
        return Answer(wire::Status::NoWindow, 0);
    RECT rect;
    wnd->GetWindowRect(rect);
    wire::Reply reply = Answer(wire::Status::Ok, 1);
    reply.rect[0] = rect.left, reply.rect[1] = rect.top;
    reply.rect[2] = rect.right, reply.rect[3] = rect.bottom;
    return reply;
}

// The switch has no default, so a kind outside the enumeration reaches the Refused at the end.
wire::Reply HandleRequest(const wire::Request& r) {
    switch (r.kind) {
        case wire::Kind::FindWindow: {
            const HWND found = platform_qt::FindTopLevel(r.caption);
            return found ? Answer(wire::Status::Ok, static_cast<std::int64_t>(platform_qt::SerialOf(found)))
                         : Answer(wire::Status::NoWindow, 0);
        }
        case wire::Kind::IsWindow:
            // A missing window is an Ok answer with value 0, not NoWindow; the asking side's
            // IsWindow marks the proxy dead from that value.
            return Answer(wire::Status::Ok, platform_qt::HandleOfSerial(r.target) ? 1 : 0);
        case wire::Kind::WindowRect:
            return Rectangle(r);
        case wire::Kind::SendMessage:
            return Deliver(r);
    }
    return Answer(wire::Status::Refused, 0);
}

// ---- what leaves ----------------------------------------------------------------------

// The request for a message that crosses; false for one that does not.
bool MessageRequest(UINT message, WPARAM wParam, LPARAM lParam, wire::Request& r) {
    r.kind = wire::Kind::SendMessage;
    r.message = message;
    if (message == WM_COMMAND) {
        r.wParam = wParam;
        // A control's handle in lParam crosses as a reference, while a value that is no known
        // window crosses as the plain number. With lParam 0, lParamIsWindow is false and the
        // receiver gets 0.
        r.lParamIsWindow = RefOf(reinterpret_cast<HWND>(lParam), r.lParamWindow);
        r.lParam = r.lParamIsWindow ? 0 : static_cast<std::int64_t>(lParam);
        return true;
    }
    if (message != WM_COPYDATA)
        return false;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // A block that is too large, or has a size but no pointer, is refused whole and not cut short.
    if (!data || data->cbData > wire::kMaxCopyData || (data->cbData > 0 && !data->lpData))
        return false;
    r.wParamIsWindow = true;
    // The result is not needed: with no window in wParam the reference stays empty, and the
    // receiver's HandleOf makes it null.
    RefOf(reinterpret_cast<HWND>(wParam), r.wParamWindow);
    r.dwData = data->dwData;
    r.data.assign(static_cast<const char*>(data->lpData), data->cbData);
    return true;
}

// Asks the proxy's window a question of that kind; the proxy when it
// answered, nullptr otherwise.
Proxy* Question(HWND proxy, wire::Kind kind, wire::Reply& reply) {
    Proxy* p = ProxyOf(proxy);
    wire::Request request;
    request.kind = kind;
    // A NoWindow answer also gives nullptr, and by then Ask has marked the proxy dead.
    if (!p || Ask(*p, request, reply) != CallResult::Answered || reply.status != wire::Status::Ok)
        return nullptr;
    return p;
}

}  // namespace

// May be called before every send: Start returns at once while listening, and tries again after an
// earlier failure.
void StartEndpoint() {
    Endpoint().Start(HandleRequest);
}

// Asks the other endpoints one after another, in the sorted order of their names, and takes the
// first match. Each has its own time limit, so three silent peers can cost three limits before
// null is returned. This process's own windows are not searched.
HWND FindWindow(const CString& caption) {
    if (static_cast<std::size_t>(caption.GetLength()) > wire::kMaxCaption)
        return nullptr;
    wire::Request request;
    request.kind = wire::Kind::FindWindow;
    request.caption = caption.str();
    for (const std::string& name : Endpoint().OtherLiveEndpoints()) {
        wire::Reply reply;
        if (Call(name, request, Proxies().limits.query, reply) == CallResult::Answered &&
            reply.status == wire::Status::Ok && reply.value > 0) {
            return HandleOf(wire::WindowRef{name, static_cast<std::uint64_t>(reply.value)});
        }
    }
    return nullptr;
}

// Stays true for a dead proxy, since the registry keeps it.
bool IsProxy(HWND hwnd) {
    return ProxyOf(hwnd) != nullptr;
}

// False can also mean that no answer came in time; only a definite answer marks the proxy dead.
bool IsWindow(HWND proxy) {
    wire::Reply reply;
    Proxy* p = Question(proxy, wire::Kind::IsWindow, reply);
    if (!p)
        return false;
    if (reply.value != 1)
        p->dead = true;
    return !p->dead;
}

CWnd* ObjectOf(HWND proxy) {
    Proxy* p = ProxyOf(proxy);
    if (!p || p->dead)
        return nullptr;
    // Tries the lock and sends nothing, so it is quick, but it notices only the end of the
    // process. A window closed in a live process is found out by the next request.
    if (!CCrossProcessEndpoint::IsLive(p->ref.endpoint)) {
        p->dead = true;
        return nullptr;
    }
    return p->object.get();
}

// Returns 0 when the message does not cross, the window is gone or no answer comes, which the
// caller cannot tell from a receiver that answered 0.
LRESULT Send(HWND proxy, UINT message, WPARAM wParam, LPARAM lParam) {
    Proxy* p = ProxyOf(proxy);
    wire::Request request;
    if (!p || !MessageRequest(message, wParam, lParam, request))
        return 0;
    // The receiver may answer to our window: this process must be reachable.
    StartEndpoint();
    wire::Reply reply;
    if (Ask(*p, request, reply) != CallResult::Answered || reply.status != wire::Status::Ok)
        return 0;
    return static_cast<LRESULT>(reply.value);
}

// rect is written only on success.
bool WindowRect(HWND proxy, RECT& rect) {
    wire::Reply reply;
    if (!Question(proxy, wire::Kind::WindowRect, reply))
        return false;
    rect = RECT{reply.rect[0], reply.rect[1], reply.rect[2], reply.rect[3]};
    return true;
}

// Returns the former limits, so a caller can put them back afterwards.
TimeLimits SetTimeLimits(TimeLimits limits) {
    return std::exchange(Proxies().limits, limits);
}

}  // namespace cross_process
