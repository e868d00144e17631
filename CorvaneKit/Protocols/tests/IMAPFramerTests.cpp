#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Protocols/IMAPFramer.h"

using namespace corvane;

namespace {

struct Framed {
    std::vector<std::string> frames;
    std::string rest;
};

// Feeds the chunks one by one, taking every frame after each append.
Framed frame(const std::vector<std::string>& chunks, IMAPFramer framer = IMAPFramer()) {
    Framed out;
    for (const std::string& chunk : chunks) {
        framer.append(chunk);
        while (true) {
            auto next = framer.nextFrame();
            if (!next) {
                ADD_FAILURE() << next.error().description();
                return out;
            }
            if (!*next) break;
            out.frames.push_back(std::move(**next));
            EXPECT_EQ(framer.scanPos(), 0);
        }
    }
    out.rest = std::string(framer.buffer());
    return out;
}

std::string nextError(IMAPFramer& framer) {
    auto next = framer.nextFrame();
    if (next) return "(no error)";
    return next.error().message;
}

// Streams and the frames they hold: server lines from RFC 3501 and 9051 and from Dovecot.
struct StreamCase {
    const char* name;
    std::string stream;
    std::vector<std::string> frames;
    std::string rest;
};

std::vector<StreamCase> streamCases() {
    return {
        {"greeting",
         "* OK [CAPABILITY IMAP4rev1 SASL-IR LOGIN-REFERRALS ID ENABLE IDLE LITERAL+ STARTTLS AUTH=PLAIN] Dovecot "
         "ready.\r\n",
         {"* OK [CAPABILITY IMAP4rev1 SASL-IR LOGIN-REFERRALS ID ENABLE IDLE LITERAL+ STARTTLS AUTH=PLAIN] Dovecot "
          "ready.\r\n"},
         ""},
        {"literal holding a line feed",
         "* 1 FETCH (BODY[] {5}\r\nab\ncd)\r\n",
         {"* 1 FETCH (BODY[] {5}\r\nab\ncd)\r\n"},
         ""},
        {"non-synchronising literal", "* 2 FETCH (BODY[] {3+}\r\nxyz)\r\n", {"* 2 FETCH (BODY[] {3+}\r\nxyz)\r\n"}, ""},
        {"two literals in one response",
         "* 3 FETCH (UID 9 BODY[HEADER] {4}\r\nA\r\n\nBODY[TEXT] {2}\r\n\r\n)\r\nA0001 OK done\r\n",
         {"* 3 FETCH (UID 9 BODY[HEADER] {4}\r\nA\r\n\nBODY[TEXT] {2}\r\n\r\n)\r\n", "A0001 OK done\r\n"},
         ""},
        {"literal ending in a marker look-alike",
         "* 4 FETCH (BODY[] {7}\r\nx {9}\r\n)\r\n",
         {"* 4 FETCH (BODY[] {7}\r\nx {9}\r\n)\r\n"},
         ""},
        {"empty literal", "* 5 FETCH (BODY[] {0}\r\n)\r\n", {"* 5 FETCH (BODY[] {0}\r\n)\r\n"}, ""},
        {"bare line feeds", "* LIST () \"/\" {3}\nabc\n* OK x\n", {"* LIST () \"/\" {3}\nabc\n", "* OK x\n"}, ""},
        {"braces without digits", "* OK {}\r\n* OK {+}\r\n* OK x}\r\n", {"* OK {}\r\n", "* OK {+}\r\n", "* OK x}\r\n"}, ""},
        {"marker not at the line end", "* OK {5} text\r\n", {"* OK {5} text\r\n"}, ""},
        {"marker with a letter", "* OK {5a}\r\n", {"* OK {5a}\r\n"}, ""},
        {"digits reaching the start", "5}\r\n", {"5}\r\n"}, ""},
        {"empty line", "\r\n* OK\r\n", {"\r\n", "* OK\r\n"}, ""},
        {"unfinished literal stays",
         "A0002 OK done\r\n* 6 FETCH (BODY[] {10}\r\nabc",
         {"A0002 OK done\r\n"},
         "* 6 FETCH (BODY[] {10}\r\nabc"},
        {"unfinished line stays", "* 7 EXISTS\r\n* 8 EXI", {"* 7 EXISTS\r\n"}, "* 8 EXI"},
    };
}

}  // namespace

TEST(IMAPFramer, FramesStreamsWhateverTheChunking) {
    for (const StreamCase& c : streamCases()) {
        SCOPED_TRACE(c.name);
        const Framed whole = frame({c.stream});
        EXPECT_EQ(whole.frames, c.frames);
        EXPECT_EQ(whole.rest, c.rest);

        // Split once at every byte boundary, then one byte at a time.
        for (std::size_t cut = 0; cut <= c.stream.size(); ++cut) {
            const Framed two = frame({c.stream.substr(0, cut), c.stream.substr(cut)});
            EXPECT_EQ(two.frames, c.frames) << "cut at " << cut;
            EXPECT_EQ(two.rest, c.rest) << "cut at " << cut;
        }
        std::vector<std::string> bytes;
        for (const char b : c.stream) bytes.emplace_back(1, b);
        const Framed single = frame(bytes);
        EXPECT_EQ(single.frames, c.frames);
        EXPECT_EQ(single.rest, c.rest);
    }
}

TEST(IMAPFramer, KeepsItsPlaceAcrossPartialFrames) {
    IMAPFramer framer;
    EXPECT_TRUE(framer.isEmpty());
    framer.append("* 1 FETCH (BODY[] {4}\r\n");
    auto next = framer.nextFrame();
    ASSERT_TRUE(next);
    EXPECT_FALSE(*next);
    EXPECT_EQ(framer.scanPos(), 23);
    EXPECT_EQ(framer.literalRemaining(), 4);

    framer.append("ab");
    next = framer.nextFrame();
    ASSERT_TRUE(next && !*next);
    EXPECT_EQ(framer.literalRemaining(), 4);  // nothing committed until the literal is whole

    framer.append("cd)\r\n* 2 EXPUNGE\r\n");
    next = framer.nextFrame();
    ASSERT_TRUE(next && *next);
    EXPECT_EQ(**next, "* 1 FETCH (BODY[] {4}\r\nabcd)\r\n");
    EXPECT_EQ(framer.scanPos(), 0);
    EXPECT_EQ(framer.literalRemaining(), 0);
    EXPECT_EQ(framer.buffer(), "* 2 EXPUNGE\r\n");
    EXPECT_FALSE(framer.isEmpty());
}

TEST(IMAPFramer, RefusesWhatPassesItsLimits) {
    {
        // 8 MiB without a line feed is still waited for; one byte more is refused.
        IMAPFramer framer;
        framer.append(std::string(IMAPFramer::defaultMaxLineBytes, 'a'));
        auto next = framer.nextFrame();
        ASSERT_TRUE(next);
        EXPECT_FALSE(*next);
        framer.append("a");
        EXPECT_EQ(nextError(framer), "response line too long");
    }
    {
        IMAPFramer framer(100, 1000, 8);
        framer.append("12345678\r\n");  // 9 bytes before the line feed (the CR counts)
        EXPECT_EQ(nextError(framer), "response line too long");
    }
    {
        IMAPFramer framer(100, 1000, 8);
        framer.append("1234567\r\n");
        auto next = framer.nextFrame();
        ASSERT_TRUE(next && *next);
    }
    {
        // The segment after a literal is measured on its own.
        IMAPFramer framer(100, 1000, 8);
        framer.append("a {20}\r\n" + std::string(20, 'x') + "1234567\r\n");
        auto next = framer.nextFrame();
        ASSERT_TRUE(next && *next);
    }

    struct Case {
        std::string stream;
        std::string message;
    };
    const Case cases[] = {
        {"* 1 FETCH (BODY[] {268435457}\r\n", "literal too large (268435457 bytes)"},
        {"* 1 FETCH (BODY[] {1234567890123}\r\n", "literal too large"},
        {"* 1 FETCH (BODY[] {999999999999+}\r\n", "literal too large (999999999999 bytes)"},
    };
    for (const Case& c : cases) {
        IMAPFramer framer;
        framer.append(c.stream);
        EXPECT_EQ(nextError(framer), c.message) << c.stream;
    }

    // Three literals of 200 bytes fit the literal limit, but not the frame limit together.
    IMAPFramer framer(256, 512, 64);
    const std::string literal(200, 'z');
    framer.append("* 1 FETCH (A {200}\r\n" + literal + " B {200}\r\n" + literal + " C {200}\r\n");
    EXPECT_EQ(nextError(framer), "response too large");
    // A failure does not clear the buffer; the connection is given up instead.
    EXPECT_FALSE(framer.isEmpty());
}

TEST(IMAPFramer, FramesHugeInputInLinearTime) {
    // A 100 MB literal in 16 KB chunks: each chunk costs a length check, not a rescan.
    constexpr std::size_t literalSize = 100'000'000;
    IMAPFramer framer;
    framer.append("* 1 FETCH (UID 7 BODY[] {" + std::to_string(literalSize) + "}\r\n");
    const std::string chunk(16 * 1024, '\n');  // line feeds inside a literal mean nothing
    std::size_t sent = 0;
    while (sent < literalSize) {
        const std::size_t n = std::min(chunk.size(), literalSize - sent);
        framer.append(std::string_view(chunk).substr(0, n));
        sent += n;
        auto next = framer.nextFrame();
        ASSERT_TRUE(next && !*next);
    }
    framer.append(")\r\n");
    auto next = framer.nextFrame();
    ASSERT_TRUE(next && *next);
    EXPECT_GT((*next)->size(), literalSize);
    EXPECT_TRUE(framer.isEmpty());
    // Only the two lines around the literal were searched.
    EXPECT_LT(framer.bytesScanned(), 100u);

    // An 8 MB line in 1 KB chunks: the unfinished line is searched only where bytes arrived.
    IMAPFramer lineFramer;
    const std::string piece(1024, 'a');
    for (int i = 0; i < 8191; ++i) {
        lineFramer.append(piece);
        auto waiting = lineFramer.nextFrame();
        ASSERT_TRUE(waiting && !*waiting);
    }
    lineFramer.append("\r\n");
    auto line = lineFramer.nextFrame();
    ASSERT_TRUE(line && *line);
    EXPECT_EQ((*line)->size(), 8191u * 1024 + 2);
    EXPECT_EQ(lineFramer.bytesScanned(), 8191u * 1024 + 2);

    // Many small responses in one chunk: each byte searched once, the consumed front moved once.
    for (const int responses : {50'000, 100'000}) {
        std::string stream;
        for (int i = 0; i < responses; ++i) stream += "* " + std::to_string(i) + " EXISTS\r\n";
        IMAPFramer many;
        many.append(stream);
        int frames = 0;
        while (true) {
            auto frame = many.nextFrame();
            ASSERT_TRUE(frame);
            if (!*frame) break;
            ++frames;
        }
        many.append("* OK\r\n");
        EXPECT_EQ(frames, responses);
        EXPECT_LE(many.bytesScanned(), stream.size() + 16);
    }
}

TEST(IMAPFramer, GivesBackTheRoomOfALargeFrame) {
    // A 4 MiB body arrives in 16 KiB chunks; what follows it arrives with its last bytes, or after
    // it, or in one piece with the frames around it. The framer never holds much more than the
    // frame while it waits for it, and afterwards only room for a few chunks.
    constexpr std::size_t literalSize = 4 * 1024 * 1024;
    constexpr std::size_t fewChunks = 1024 * 1024;
    const std::string head = "* 1 FETCH (UID 7 BODY[] {" + std::to_string(literalSize) + "}\r\n";
    const std::string body(literalSize, 'x');
    const std::string big = head + body + ")\r\n";
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
    };
    std::vector<std::string> withNext, alone, afterwards;
    for (std::size_t at = 0; at < big.size(); at += 16 * 1024) withNext.push_back(big.substr(at, 16 * 1024));
    alone = withNext;
    withNext.back() += "* 2 EXISTS\r\nA0001 OK done\r\n* 3 EXI";
    afterwards = alone;
    afterwards.push_back("* 2 EXISTS\r\nA0001 OK done\r\n* 3 EXI");
    const std::vector<Case> cases = {
        {"next responses in the last chunk", withNext},
        {"frame ending with its chunk", alone},
        {"next responses in a chunk of their own", afterwards},
        {"everything in one piece",
         {"* 9 EXISTS\r\n" + big + "* 2 EXISTS\r\nA0001 OK done\r\n* 3 EXI", "STS\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IMAPFramer framer;
        std::vector<std::string> frames;
        std::size_t mostRoom = 0;
        for (const std::string& chunk : c.chunks) {
            framer.append(chunk);
            mostRoom = std::max(mostRoom, framer.bufferCapacity());
            for (;;) {
                auto next = framer.nextFrame();
                ASSERT_TRUE(next);
                if (!*next) break;
                frames.push_back(std::move(**next));
                mostRoom = std::max(mostRoom, framer.bufferCapacity());
            }
        }
        const auto found = std::find(frames.begin(), frames.end(), big);
        EXPECT_NE(found, frames.end());
        if (c.chunks.size() > 2) {
            EXPECT_LT(mostRoom, big.size() + fewChunks);
        }
        EXPECT_LT(framer.bufferCapacity(), fewChunks);
    }
}
