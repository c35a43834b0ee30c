// The cross-process frames: what a sender of ours writes comes back whole, and
// anything else (a wrong magic, a size past its bound, a message that does
// not cross, a name that is no endpoint's) is refused before it is used.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Messages.h"
#include "platform/WireFormat.h"

namespace {

// The sender's window travels in wParam as an endpoint name and an id, not as a plain number. The
// size may exceed the bound on purpose: encoding does not refuse it, so decoding can be tested
// with it.
wire::Request CopyData(std::size_t size) {
    wire::Request r;
    r.kind = wire::Kind::SendMessage;
    r.target = 7;
    r.message = WM_COPYDATA;
    r.wParamIsWindow = true;
    r.wParamWindow = {"123-00ff", 3};
    r.data = std::string(size, 'x');
    return r;
}

// The valid starting point for most refusals below: a window in lParam, a number in wParam and no
// data bytes.
wire::Request Command() {
    wire::Request r;
    r.kind = wire::Kind::SendMessage;
    r.target = 9;
    r.message = WM_COMMAND;
    r.wParam = 40005;
    r.lParamIsWindow = true;
    r.lParamWindow = {"42-abcdef", 11};
    return r;
}

// Copies byte by byte because the offset need not be aligned for a 32-bit value. The string must
// already hold four bytes from the offset on.
void PutAt(std::string& bytes, std::size_t offset, std::uint32_t value) {
    std::memcpy(&bytes[offset], &value, sizeof value);
}

TEST(WireFormat, ARequestComesBackAsItLeft) {
    wire::Request decoded;
    ASSERT_EQ(wire::DecodeRequest(wire::EncodeRequest(Command()), decoded), wire::Parse::Complete);
    EXPECT_EQ(decoded.target, 9u);
    EXPECT_EQ(decoded.wParam, 40005u);
    EXPECT_TRUE(decoded.lParamIsWindow);
    EXPECT_EQ(decoded.lParamWindow.endpoint, "42-abcdef");
    EXPECT_EQ(decoded.lParamWindow.id, 11u);

    // Exactly at the bound is still accepted; Refusals tries one byte more. The same target object
    // is used again, so the second decoding also has to replace what the first left there.
    ASSERT_EQ(wire::DecodeRequest(wire::EncodeRequest(CopyData(wire::kMaxCopyData)), decoded),
              wire::Parse::Complete);
    EXPECT_EQ(decoded.data.size(), wire::kMaxCopyData);
    EXPECT_EQ(decoded.wParamWindow.endpoint, "123-00ff");
}

TEST(WireFormat, APartOfARequestWaitsForTheRest) {
    const std::string whole = wire::EncodeRequest(CopyData(301));
    wire::Request decoded;
    // Nothing at all, a piece of the first field, a header without its body, and one byte short.
    // Each must read as Incomplete, so that a reader goes on collecting and does not drop the
    // sender.
    for (std::size_t size : {std::size_t{0}, std::size_t{3}, wire::kHeaderSize, whole.size() - 1})
        EXPECT_EQ(wire::DecodeRequest(whole.substr(0, size), decoded), wire::Parse::Incomplete) << size;
}

struct Refusal {
    const char* fault;
    std::string bytes;
};

std::vector<Refusal> Refusals() {
    std::vector<Refusal> cases;
    std::string magic = wire::EncodeRequest(Command());
    // One flipped bit is enough, and only the first four bytes are given: a wrong magic must be
    // refused without waiting for the rest of the header.
    magic[0] ^= 1;
    cases.push_back({"wrong magic", magic.substr(0, 4)});
    std::string kind = wire::EncodeRequest(Command());
    PutAt(kind, 4, 99);
    cases.push_back({"unknown kind", kind});
    std::string length = wire::EncodeRequest(Command());
    // The length stands at offset 8. Only the header follows, so the refusal has to come from the
    // announced size and not after the body has been collected.
    PutAt(length, 8, static_cast<std::uint32_t>(wire::kMaxBody + 1));
    cases.push_back({"body longer than any request", length.substr(0, wire::kHeaderSize)});
    cases.push_back({"copy data past its bound", wire::EncodeRequest(CopyData(wire::kMaxCopyData + 1))});
    wire::Request paint = Command();
    paint.message = WM_PAINT;
    cases.push_back({"a message that does not cross", wire::EncodeRequest(paint)});
    wire::Request path = Command();
    path.lParamWindow.endpoint = "../../etc";
    cases.push_back({"a window of no endpoint's name", wire::EncodeRequest(path)});
    // Well formed in every field, but WM_COMMAND carries no bytes, so one is already too many.
    wire::Request data = Command();
    data.data = "x";
    cases.push_back({"a command with bytes", wire::EncodeRequest(data)});
    cases.push_back({"trailing bytes", wire::EncodeRequest(Command()) + "x"});
    std::string inner = wire::EncodeRequest(CopyData(10));
    inner.resize(inner.size() - 5);  // the data's size now claims more than the body holds
    // The header length is brought in line with the shortened body. Otherwise the request would
    // merely look incomplete, and the inner size, 10 where 5 bytes remain, would not be tested.
    PutAt(inner, 8, static_cast<std::uint32_t>(inner.size() - wire::kHeaderSize));
    cases.push_back({"a size past the body's end", inner});
    return cases;
}

TEST(WireFormat, RefusesWhatNoSenderOfOursWrites) {
    for (const Refusal& refusal : Refusals()) {
        wire::Request decoded;
        EXPECT_EQ(wire::DecodeRequest(refusal.bytes, decoded), wire::Parse::Invalid) << refusal.fault;
    }
}

TEST(WireFormat, RepliesComeBackWholeAndOnlyWhole) {
    wire::Reply reply;
    reply.status = wire::Status::Ok;
    // A negative value and a later rectangle entry show that the sign and the position within the
    // array survive.
    reply.value = -5;
    reply.rect[2] = 640;
    const std::string bytes = wire::EncodeReply(reply);
    wire::Reply decoded;
    ASSERT_TRUE(wire::DecodeReply(bytes, decoded));
    EXPECT_EQ(decoded.value, -5);
    EXPECT_EQ(decoded.rect[2], 640);
    // A reply has no state for waiting: a missing byte and an extra one both simply fail.
    EXPECT_FALSE(wire::DecodeReply(bytes.substr(1), decoded));
    EXPECT_FALSE(wire::DecodeReply(bytes + "x", decoded));
}

TEST(WireFormat, EndpointNamesCannotLeaveTheirFolder) {
    // Names that would act as paths, an empty one, capital letters and an overlong one are
    // refused; digits and small hexadecimal letters with a dash pass.
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {{"1234-0123456789abcdef", true}, {"", false},     {"..", false},
                 {"a/b", false},                   {"ABC", false}, {"11111111111111111111111111111111111111111", false}};
    for (const Case& c : cases)
        EXPECT_EQ(wire::IsEndpointName(c.name), c.valid) << c.name;
}

}  // namespace
