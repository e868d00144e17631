// A message in Junk reads as plain text a block at a time; a large body is made ready off the
// window's thread, and the blocks are its whole text.
#include <gtest/gtest.h>

#include <string>

#include "Kit/core/LargeBody.h"
#include "Kit/qt/PlainBodyModel.h"
#include "Kit/tests/PlainBodyRows.h"
#include "List/qt/JunkReaderModel.h"
#include "List/tests/ListControllerHarness.h"

namespace corvane::testing {
namespace {

class JunkReaderBlocks : public ListControllerHarness {};

TEST_F(JunkReaderBlocks, ALargeJunkBodyComesAsBlocksMadeOffTheWindowsThread) {
    std::string body = "You have won a prize.\r\n";
    while (body.size() <= LargeBody::bytes * 2) body += "Claim it now, claim it today, claim it right here.\r\n";
    const std::string raw = "From: Win <win@spam.test>\r\nTo: work@example.test\r\nSubject: Prize\r\n"
                            "Message-ID: <prize@spam.test>\r\nContent-Type: text/plain\r\n\r\n" + body;
    prepareSession = [raw](FakeSession& session) { session.bodies[3] = raw; };
    auto& store = startWith({work});
    store.setSelectedMailbox(MailboxRef{work.id, "Junk"});
    settle();
    const auto spam = mail(3, "Junk", work, "Prize");
    store.setMessages({spam});
    JunkReaderModel junk;
    junk.setStore(&store);
    auto* rows = qobject_cast<PlainBodyModel*>(junk.bodyBlocks());
    ASSERT_NE(rows, nullptr);
    store.setSelectedMessageID(spam.id());
    ASSERT_TRUE(runUntil([&] { return junk.hasBody(); }))
        << (store.openMessage() ? (store.openMessage()->error.value_or(store.openMessage()->isLoading ? "loading" : "?"))
                                : "none open");
    ASSERT_TRUE(junk.applies());
    EXPECT_EQ(rows->rowCount(), 0) << "made on the window's thread";
    ASSERT_TRUE(test::runUntil([&] {
        settle();
        return rows->rowCount() > 1;
    }));
    EXPECT_EQ(plainRowsText(plainRowsOf(*rows), QStringLiteral("body")), junk.body());

    // Out of Junk's reader, nothing is kept to show.
    store.setSelectedMailbox(MailboxRef{work.id, "INBOX"});
    flush();
    EXPECT_FALSE(junk.applies());
    EXPECT_EQ(rows->rowCount(), 0);
}

}  // namespace
}  // namespace corvane::testing
