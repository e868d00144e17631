/*
 * Feeds scripted SMTP streams to an SMTPReplyReader and checks the replies, the errors and the
 * bytes left over. The reader is used through two calls: append() adds received bytes, then
 * nextReply() is repeated until it gives an error or an empty optional, which means that more
 * input is needed. The read() helper runs that loop and gathers the outcome in a Read for the
 * table-driven tests. The other tests call the reader directly, to look at its pending lines and
 * its scan counter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Protocols/SMTPReplyReader.h"

using namespace corvane;

namespace {

// After an error, `replies` still holds what was read before it, while `rest` stays empty because
// read() returns before copying the buffer.
struct Read {
    std::vector<SMTPReply> replies;
    std::optional<MailError> error;
    std::string rest;
};

// Appends the chunks one by one and takes every reply after each.
Read read(const std::vector<std::string>& chunks) {
    Read out;
    SMTPReplyReader reader;
    for (const std::string& chunk : chunks) {
        reader.append(chunk);
        while (true) {
            auto reply = reader.nextReply();
            if (!reply) {
                out.error = reply.error();
                return out;
            }
            // An empty optional in a successful result asks for the next chunk. Without the inner
            // loop, "250 ok\n221 2.0.0 Bye\n" in one chunk would give just its first reply.
            if (!*reply) break;
            out.replies.push_back(std::move(**reply));
        }
    }
    // Copied into a string because the reader, and its buffer with it, ends with this function.
    out.rest = std::string(reader.buffer());
    return out;
}

// The two placeholders differ from the messages the tests expect, so a missing error or one of
// another kind fails the comparison and shows which it was.
std::string protocolText(const std::optional<MailError>& error) {
    if (!error) return "(no error)";
    const auto* protocol = error->as<MailError::ProtocolError>();
    return protocol ? protocol->text : "(another error)";
}

}  // namespace

// Replies as Postfix sends them, and the odd forms the reader accepts.
TEST(SMTPReplyReader, ReadsRepliesWhateverTheChunking) {
    struct Case {
        std::string stream;
        std::vector<SMTPReply> replies;
        std::string rest;
    };
    // The code is read as a number from the first three characters, so "+25" gives 25. Both "334 "
    // and a bare "354" yield one empty line, not an empty list. In the last row "250-more" has no
    // line end yet, so it stays in the buffer.
    const Case cases[] = {
        {"220 mail.example.org ESMTP Postfix (Debian/GNU)\r\n", {{220, {"mail.example.org ESMTP Postfix (Debian/GNU)"}}}, ""},
        {"250-mail.example.org\r\n250-PIPELINING\r\n250-SIZE 10240000\r\n250-STARTTLS\r\n250-AUTH PLAIN LOGIN\r\n"
         "250-ENHANCEDSTATUSCODES\r\n250-8BITMIME\r\n250 SMTPUTF8\r\n",
         {{250, {"mail.example.org", "PIPELINING", "SIZE 10240000", "STARTTLS", "AUTH PLAIN LOGIN",
                 "ENHANCEDSTATUSCODES", "8BITMIME", "SMTPUTF8"}}},
         ""},
        {"334 \r\n", {{334, {""}}}, ""},
        {"354\r\n", {{354, {""}}}, ""},
        {"250 ok\n221 2.0.0 Bye\n", {{250, {"ok"}}, {221, {"2.0.0 Bye"}}}, ""},
        {"250-first\r\n251 last code wins\r\n", {{251, {"first", "last code wins"}}}, ""},
        {"235?done\r\n", {{235, {"done"}}}, ""},  // any separator but "-" ends the reply
        {"+25 sign\r\n", {{25, {"sign"}}}, ""},
        {"550 5.1.1 M\xFC" "ller unknown\r\n", {{550, {"5.1.1 Müller unknown"}}}, ""},  // not UTF-8: Windows-1252
        {"550 5.1.1 M\xC3\xBCller unknown\r\n", {{550, {"5.1.1 Müller unknown"}}}, ""},
        {"250 done\r\n250-more", {{250, {"done"}}}, "250-more"},
    };
    for (const Case& c : cases) {
        const Read whole = read({c.stream});
        EXPECT_EQ(whole.replies, c.replies) << c.stream;
        EXPECT_EQ(whole.rest, c.rest);
        EXPECT_FALSE(whole.error) << c.stream;
        // `<=` includes the cut at the very end, so each half is empty once. For "354\r\n" the
        // cuts run from 0 to 5, and cut 4 parts the CR from the LF.
        for (std::size_t cut = 0; cut <= c.stream.size(); ++cut) {
            const Read two = read({c.stream.substr(0, cut), c.stream.substr(cut)});
            EXPECT_EQ(two.replies, c.replies) << c.stream << " cut at " << cut;
            EXPECT_EQ(two.rest, c.rest);
        }
        std::vector<std::string> bytes;
        for (const char b : c.stream) bytes.emplace_back(1, b);
        EXPECT_EQ(read(bytes).replies, c.replies) << c.stream;
    }
}

TEST(SMTPReplyReader, KeepsContinuationLinesUntilTheLastOne) {
    SMTPReplyReader reader;
    reader.append("250-one\r\n250-two\r\n");
    auto reply = reader.nextReply();
    ASSERT_TRUE(reply);
    // Success without a reply: both lines carry "-", so the reply is still open.
    EXPECT_FALSE(*reply);
    EXPECT_EQ(reader.pendingLines(), (std::vector<std::string>{"one", "two"}));
    // Complete continuation lines have moved from the buffer to the pending lines; the buffer
    // keeps unfinished lines only.
    EXPECT_TRUE(reader.buffer().empty());
    reader.append("250 three\r\n");
    reply = reader.nextReply();
    ASSERT_TRUE(reply && *reply);
    EXPECT_EQ((*reply)->text(), "one two three");
    EXPECT_TRUE(reader.pendingLines().empty());
}

TEST(SMTPReplyReader, RefusesMalformedAndOversizedReplies) {
    struct Case {
        std::string stream;
        std::string message;
    };
    // The message quotes the refused line without its line end but with its leading space, hence
    // the two spaces before "250 bad".
    const Case cases[] = {
        {"25\r\n", "Bad SMTP reply: 25"},
        {"\r\n", "Bad SMTP reply: "},
        {"OK fine\r\n", "Bad SMTP reply: OK fine"},
        {"2x0 hmm\r\n", "Bad SMTP reply: 2x0 hmm"},
        {"250-fine\r\n 250 bad\r\n", "Bad SMTP reply:  250 bad"},
        {std::string(SMTPReplyReader::maxLineBytes + 1, '2'), "SMTP reply line too long"},
        {"250 " + std::string(SMTPReplyReader::maxLineBytes, 'x') + "\r\n", "SMTP reply line too long"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocolText(read({c.stream}).error), c.message) << c.stream.substr(0, 40);
    }

    // A line at the limit is fine; an unfinished one up to the limit is waited for.
    const std::string atLimit = "250 " + std::string(SMTPReplyReader::maxLineBytes - 5, 'x') + "\r\n";
    // With its CRLF this line has 4 + (maxLineBytes - 5) + 2 = maxLineBytes + 1 bytes, so the LF
    // does not count towards the limit.
    EXPECT_EQ(read({atLimit}).replies.size(), 1u);
    EXPECT_FALSE(read({std::string(SMTPReplyReader::maxLineBytes, '2')}).error);

    // Endless continuation lines: refused at the line count, then at the total size.
    std::string manyLines;
    // `<=` makes maxReplyLines + 1 lines, one more than allowed, and none of them ends the reply.
    for (std::size_t i = 0; i <= SMTPReplyReader::maxReplyLines; ++i) manyLines += "250-x\r\n";
    EXPECT_EQ(protocolText(read({manyLines}).error), "SMTP reply too long");
    std::string bigLines;
    // Each line is 60,006 bytes and has to stay within maxLineBytes, or the error would be the one
    // for a long line.
    const std::string wide = "250-" + std::string(60000, 'y') + "\r\n";
    while (bigLines.size() <= SMTPReplyReader::maxReplyBytes + wide.size()) bigLines += wide;
    EXPECT_EQ(protocolText(read({bigLines}).error), "SMTP reply too long");
}

TEST(SMTPReplyReader, ReadsManySmallRepliesInLinearTime) {
    // 200,000 replies in one chunk: consumed bytes are dropped lazily, not per reply.
    std::string stream;
    for (int i = 0; i < 200'000; ++i) stream += "250 2.1.0 Ok\r\n";
    SMTPReplyReader reader;
    reader.append(stream);
    int count = 0;
    while (true) {
        auto reply = reader.nextReply();
        ASSERT_TRUE(reply);
        if (!*reply) break;
        ++count;
    }
    EXPECT_EQ(count, 200'000);
    // Equality means one scan per byte: 200,000 replies of 14 bytes make 2,800,000.
    EXPECT_EQ(reader.bytesScanned(), stream.size());

    // Replies arriving in pieces, read as they come: each byte is searched and moved at most once.
    SMTPReplyReader pieces;
    const std::string reply = "250-first line\r\n250 last line\r\n";
    std::size_t received = 0;
    for (int i = 0; i < 20'000; ++i) {
        // The reply has 31 bytes, so the pieces are 7, 7, 7, 7 and 3 long; substr() shortens the
        // last one.
        for (std::size_t at = 0; at < reply.size(); at += 7) {
            const std::string_view piece = std::string_view(reply).substr(at, 7);
            pieces.append(piece);
            received += piece.size();
            ASSERT_TRUE(pieces.nextReply());
        }
    }
    EXPECT_LE(pieces.bytesScanned(), 2 * received);
}
