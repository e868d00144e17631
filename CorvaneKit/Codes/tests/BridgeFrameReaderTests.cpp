#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Codes/BridgeCodec.h"
#include "Codes/BridgeFrame.h"
#include "Codes/BridgeFrameReader.h"

namespace corvane {
namespace {

using namespace std::string_literals;

const BridgeMessage kStatus{BridgeMessage::Status{BridgeState::off}};
const BridgeMessage kRevoke{BridgeMessage::Revoke{"0123abcd-ef"}};

std::string frame(const BridgeMessage& message) { return BridgeFrame::encode(message).value(); }

// Everything the reader hands out until it has nothing or fails; "error" entries end it.
std::vector<std::string> drain(BridgeFrameReader& reader) {
    std::vector<std::string> out;
    for (;;) {
        auto next = reader.next();
        if (!next) return out.push_back("error " + next.error().description()), out;
        if (!*next) return out;
        out.push_back((*next)->description());
    }
}

TEST(BridgeFrame, HeaderIsTheBigEndianPayloadLength) {
    EXPECT_EQ(frame(kStatus), "\x00\x00\x00\x25"s + R"({"state":"off","type":"status","v":1})");
    BridgeHello big{"x", std::string(1986, 'v'), {}, {}};  // a payload of exactly 2048 bytes
    EXPECT_EQ(frame({big}).substr(0, 4), "\x00\x00\x08\x00"s);
    EXPECT_EQ(frame({big}).size(), 2052u);
    big.appVersion->push_back('v');
    EXPECT_EQ(BridgeFrame::encode({big}).error(), BridgeError::frameTooLarge(2049));
}

// However the stream is cut, the same messages come out, each only once its last byte is in.
TEST(BridgeFrameReader, AnyCutOfTheStreamGivesTheSameMessages) {
    const std::string stream =
        frame(kStatus) + frame(kRevoke) + frame({BridgeHello{"pellory", "1", {"code"}, {}}});
    const std::vector<std::string> expected = {"status(off)", "revoke(0123abcd\u2026)", "hello(pellory)"};
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        BridgeFrameReader reader;
        std::vector<std::string> got;
        reader.append(std::string_view(stream).substr(0, cut));
        for (auto& m : drain(reader)) got.push_back(m);
        reader.append(std::string_view(stream).substr(cut));
        for (auto& m : drain(reader)) got.push_back(m);
        EXPECT_EQ(got, expected) << "cut at " << cut;
        EXPECT_TRUE(reader.buffer().empty());
    }
    BridgeFrameReader bytewise;
    std::vector<std::string> got;
    for (const char byte : stream) {
        bytewise.append(std::string_view(&byte, 1));
        for (auto& m : drain(bytewise)) got.push_back(m);
    }
    EXPECT_EQ(got, expected);
}

TEST(BridgeFrameReader, BadHeadersFailBeforeAnyPayload) {
    const std::string maxPayload = "{\"app\":\"x\",\"appVersion\":\"" + std::string(2048 - 62, 'v') +
                                   "\",\"features\":[],\"type\":\"hello\",\"v\":1}";
    ASSERT_EQ(maxPayload.size(), 2048u);
    const struct {
        std::string bytes;
        std::vector<std::string> expected;
        std::size_t leftOver;
    } cases[] = {
        {"\x00\x00\x00"s, {}, 3},
        {"\x00\x00\x00\x00"s + frame(kStatus), {"error emptyFrame"}, 4 + 41},
        {"\x00\x00\x08\x01"s, {"error frameTooLarge(2049)"}, 4},
        {"\xff\xff\xff\xff"s, {"error frameTooLarge(4294967295)"}, 4},
        {"\x00\x00\x08\x00"s + maxPayload, {"hello(x)"}, 0},
        {"\x00\x00\x00\x05"s + "hello" + frame(kStatus), {"error invalidJSON"}, 41},
        {"\x00\x00\x00\x10"s + R"({"v":1,"type":")", {}, 19},  // one payload byte short
    };
    for (const auto& c : cases) {
        BridgeFrameReader reader;
        reader.append(c.bytes);
        EXPECT_EQ(drain(reader), c.expected);
        EXPECT_EQ(reader.buffer().size(), c.leftOver);
    }

    // After a payload error the frame is gone and the next frame is whole; reset empties it.
    BridgeFrameReader reader;
    reader.append("\x00\x00\x00\x02[]"s + frame(kStatus));
    EXPECT_EQ(reader.next().error(), BridgeError::invalidJSON());
    EXPECT_EQ(reader.next().value(), kStatus);
    reader.append("\x00\x00"s);
    reader.reset();
    EXPECT_TRUE(reader.buffer().empty());
    EXPECT_EQ(reader.next().value(), std::nullopt);
}

}  // namespace
}  // namespace corvane
