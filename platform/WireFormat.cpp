/*
 * Turns requests and replies into flat byte strings and back. A writer appends the fields in a
 * fixed order and a bounds-checked reader takes them off in the same order, so a change to one
 * side needs the matching change on the other. A request is a 12-byte header and a body whose
 * layout depends on its kind; a reply has one fixed layout. DecodeRequest keeps no state, so a
 * caller can repeat it on a growing buffer while it answers Incomplete.
 */
#include "platform/WireFormat.h"

#include <cstring>

#include "platform/Messages.h"

namespace wire {

namespace {

class Writer {
public:
    // The argument's type decides how many bytes go out: changing the type of a Request field
    // changes the frame.
    template <class T>
    void Put(T value) {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        m_bytes.append(raw, sizeof(T));
    }
    // A 32-bit length, then the bytes: "abc" takes 7 bytes, an empty string 4.
    void PutBytes(const std::string& bytes) {
        Put(static_cast<std::uint32_t>(bytes.size()));
        m_bytes += bytes;
    }
    void PutWindow(const WindowRef& ref) {
        PutBytes(ref.endpoint);
        Put(ref.id);
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Reads from a body whose length is known; every read checks what is left.
class Reader {
public:
    Reader(const std::string& bytes, std::size_t offset) : m_bytes(bytes), m_offset(offset) {}
    template <class T>
    bool Get(T& value) {
        // The subtraction cannot wrap: the offset starts within the bytes and grows only after a
        // check like this one.
        if (m_bytes.size() - m_offset < sizeof(T))
            return false;
        std::memcpy(&value, m_bytes.data() + m_offset, sizeof(T));
        m_offset += sizeof(T);
        return true;
    }
    bool GetBytes(std::string& out, std::size_t limit) {
        std::uint32_t size = 0;
        // The limit is tested before anything is copied. After a failure the offset may already
        // stand behind the length, so callers give up at the first false.
        if (!Get(size) || size > limit || m_bytes.size() - m_offset < size)
            return false;
        out.assign(m_bytes, m_offset, size);
        m_offset += size;
        return true;
    }
    bool GetWindow(WindowRef& ref) {
        // No endpoint means no window, and then the id must be 0 too.
        return GetBytes(ref.endpoint, kMaxEndpointName) && Get(ref.id) &&
               (ref.endpoint.empty() ? ref.id == 0 : IsEndpointName(ref.endpoint));
    }
    bool AtEnd() const { return m_offset == m_bytes.size(); }

private:
    // A reference, so the string must outlive the reader.
    const std::string& m_bytes;
    std::size_t m_offset;
};

constexpr std::uint32_t kWParamIsWindow = 1;
constexpr std::uint32_t kLParamIsWindow = 2;

// Writes all fields whatever the message, in the order GetMessage reads them. A WM_COMMAND without
// windows or data takes 68 bytes.
void PutMessage(Writer& w, const Request& r) {
    w.Put(r.target);
    w.Put(r.message);
    w.Put((r.wParamIsWindow ? kWParamIsWindow : 0) | (r.lParamIsWindow ? kLParamIsWindow : 0));
    w.Put(r.wParam);
    w.Put(r.lParam);
    w.PutWindow(r.wParamWindow);
    w.PutWindow(r.lParamWindow);
    w.Put(r.dwData);
    w.PutBytes(r.data);
}

// Only WM_COMMAND and WM_COPYDATA cross, each with the parameters it has.
bool IsCarriedMessage(const Request& r) {
    // lParamIsWindow stays open here, since a WM_COMMAND may name its control in lParam.
    if (r.message == WM_COMMAND)
        return !r.wParamIsWindow && r.data.empty() && r.dwData == 0;
    if (r.message == WM_COPYDATA)
        return r.wParamIsWindow && !r.lParamIsWindow;
    return false;
}

bool GetMessage(Reader& in, Request& r) {
    std::uint32_t flags = 0;
    if (!in.Get(r.target) || !in.Get(r.message) || !in.Get(flags) || !in.Get(r.wParam) ||
        !in.Get(r.lParam) || !in.GetWindow(r.wParamWindow) || !in.GetWindow(r.lParamWindow) ||
        !in.Get(r.dwData) || !in.GetBytes(r.data, kMaxCopyData)) {
        return false;
    }
    if ((flags & ~(kWParamIsWindow | kLParamIsWindow)) != 0)
        return false;
    r.wParamIsWindow = (flags & kWParamIsWindow) != 0;
    r.lParamIsWindow = (flags & kLParamIsWindow) != 0;
    return IsCarriedMessage(r);
}

bool GetBody(Reader& in, Request& r) {
    switch (r.kind) {
        case Kind::FindWindow:
            return in.GetBytes(r.caption, kMaxCaption);
        case Kind::SendMessage:
            return GetMessage(in, r);
        case Kind::IsWindow:
        case Kind::WindowRect:
            return in.Get(r.target);
    }
    // Reached only by a kind outside the enumeration.
    return false;
}

}  // namespace

// Neither a dot nor a slash passes, so a name cannot lead out of its folder: "1a2b-9f" is
// accepted, "../x" is not.
bool IsEndpointName(const std::string& name) {
    if (name.empty() || name.size() > kMaxEndpointName)
        return false;
    for (char c : name) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::string EncodeRequest(const Request& request) {
    Writer body;
    switch (request.kind) {
        case Kind::FindWindow:
            body.PutBytes(request.caption);
            break;
        case Kind::SendMessage:
            PutMessage(body, request);
            break;
        case Kind::IsWindow:
        case Kind::WindowRect:
            body.Put(request.target);
            break;
    }
    // The body is built first because the header holds its length: caption "abc" gives a 7-byte
    // body and a 19-byte frame.
    Writer frame;
    frame.Put(kMagic);
    frame.Put(static_cast<std::uint32_t>(request.kind));
    frame.Put(static_cast<std::uint32_t>(body.Bytes().size()));
    return frame.Bytes() + body.Bytes();
}

Parse DecodeRequest(const std::string& bytes, Request& request) {
    // A wrong magic is refused as soon as it has arrived.
    std::uint32_t magic = 0;
    if (bytes.size() >= sizeof magic) {
        std::memcpy(&magic, bytes.data(), sizeof magic);
        if (magic != kMagic)
            return Parse::Invalid;
    }
    if (bytes.size() < kHeaderSize)
        return Parse::Incomplete;
    Reader header(bytes, 0);
    std::uint32_t kind = 0, length = 0;
    header.Get(magic);
    header.Get(kind);
    header.Get(length);
    // The bounds are the first and last Kind; a new kind must raise the upper one, or it is
    // refused here.
    if (kind < 1 || kind > 4 || length > kMaxBody)
        return Parse::Invalid;
    if (bytes.size() < kHeaderSize + length)
        return Parse::Incomplete;
    if (bytes.size() > kHeaderSize + length)
        return Parse::Invalid;
    // Clears what an earlier use left in fields that this kind does not carry. If the body then
    // proves invalid, request stays partly filled.
    request = Request();
    request.kind = static_cast<Kind>(kind);
    Reader body(bytes, kHeaderSize);
    return GetBody(body, request) && body.AtEnd() ? Parse::Complete : Parse::Invalid;
}

std::string EncodeReply(const Reply& reply) {
    Writer w;
    w.Put(kMagic);
    w.Put(static_cast<std::uint32_t>(reply.status));
    w.Put(reply.value);
    for (std::int32_t side : reply.rect)
        w.Put(side);
    return w.Bytes();
}

bool DecodeReply(const std::string& bytes, Reply& reply) {
    // With the exact size known, none of the reads below can run short.
    if (bytes.size() != kReplySize)
        return false;
    Reader in(bytes, 0);
    std::uint32_t magic = 0, status = 0;
    in.Get(magic);
    in.Get(status);
    // Refused is the highest status, so it bounds the cast below.
    if (magic != kMagic || status > static_cast<std::uint32_t>(Status::Refused))
        return false;
    reply.status = static_cast<Status>(status);
    in.Get(reply.value);
    for (std::int32_t& side : reply.rect)
        in.Get(side);
    return true;
}

}  // namespace wire
