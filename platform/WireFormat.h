#pragma once
// The frames that cross between processes: one request per connection and
// one reply to it. Integers travel in the machine's own byte order, since
// both ends run on this machine. A decoder checks every size against what
// arrived and against the limits below before it uses it, so that a hostile
// peer can only get its request refused.

#include <cstddef>
#include <cstdint>
#include <string>

namespace wire {

constexpr std::uint32_t kMagic = 0x314E534D;  // "MSN1" in memory
// The most bytes a WM_COPYDATA may carry.
constexpr std::size_t kMaxCopyData = 64 * 1024;
constexpr std::size_t kMaxCaption = 1024;
// An endpoint's name: the process id, a dash and a random number in hex.
constexpr std::size_t kMaxEndpointName = 40;
// Header: magic, kind and body length, each 32 bits.
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kMaxBody = kMaxCopyData + kMaxCaption + 2 * kMaxEndpointName + 256;

enum class Kind : std::uint32_t {
    FindWindow = 1,  // caption -> the id of a top-level window with it
    SendMessage = 2, // a message to a window -> its result
    IsWindow = 3,    // window id -> 1 when it is a live window
    WindowRect = 4,  // window id -> its rectangle in screen pixels
};

// A window of some process: its endpoint's name and its id there (0: none).
struct WindowRef {
    std::string endpoint;
    std::uint64_t id = 0;
};

struct Request {
    Kind kind = Kind::FindWindow;
    std::string caption;       // FindWindow
    std::uint64_t target = 0;  // the window, for every other kind
    // SendMessage: the message and its parameters. A parameter that names a
    // window travels as a reference, which the receiver turns into a handle.
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    bool wParamIsWindow = false;
    bool lParamIsWindow = false;
    WindowRef wParamWindow;
    WindowRef lParamWindow;
    std::uint64_t dwData = 0;  // WM_COPYDATA
    std::string data;          // WM_COPYDATA's bytes
};

enum class Status : std::uint32_t { Ok = 0, NoWindow = 1, Refused = 2 };

struct Reply {
    Status status = Status::Refused;
    std::int64_t value = 0;          // a result, a window id or 1/0
    std::int32_t rect[4] = {0, 0, 0, 0};  // WindowRect: left, top, right, bottom
};
constexpr std::size_t kReplySize = 4 + 4 + 8 + 16;

std::string EncodeRequest(const Request& request);
enum class Parse { Complete, Incomplete, Invalid };
// Complete when bytes hold exactly one valid request; Incomplete while more
// may follow; Invalid for anything a sender of ours never writes.
Parse DecodeRequest(const std::string& bytes, Request& request);

std::string EncodeReply(const Reply& reply);
// False unless bytes are exactly one reply.
bool DecodeReply(const std::string& bytes, Reply& reply);

// Names that can stand in a file name of the endpoints' folder: digits,
// lower-case hex letters and dashes, not empty, not too long.
bool IsEndpointName(const std::string& name);

}  // namespace wire
