// The reply box under a large message: its addressing comes at once, its quote is read off the
// window's thread and is in the reply once made.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Kit/core/LargeBody.h"
#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"
#include "Writing/qt/ComposeEditorController.h"
#include "Writing/qt/DockedReplyModel.h"

namespace corvane::testing {
namespace {

// The inbox holds one message, read and from Ann, whose text is more than twice LargeBody::bytes.
// The summary carries the sender separately from the raw source, so an address is at hand without
// the large body.
class DockedReplyLargeMessage : public StoreHarness {
protected:
    static void SetUpTestSuite() { test::qtApp(); }
    void SetUp() override {
        account = makeAccount("pat@example.test");
        writeAccounts({account});
        givePassword(account);
        auto summary = message(3, "INBOX", account.id, {"\\Seen"}, "Figures");
        summary.from = {MailAddress(std::string_view("Ann Lee"), "ann@example.test")};
        writeLibrary(account.id, "INBOX", {summary});
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 0, 1)});
        // The first and last lines differ from the filler between them, so the test can tell a
        // whole quote from one cut at either end. The loop ends at the first size above twice the
        // limit, which puts the body well past the edge.
        std::string body = "Could you look over the figures?\r\n";
        while (body.size() <= LargeBody::bytes * 2) body += "A line of the quarter's figures, one of many.\r\n";
        body += "The end of the long message.\r\n";
        const std::string raw = "From: Ann Lee <ann@example.test>\r\nTo: pat@example.test\r\nSubject: Figures\r\n"
                                "Message-ID: <figures@example.test>\r\nContent-Type: text/plain\r\n\r\n" + body;
        // Both values are copied into the lambda, as it runs after SetUp's locals are gone.
        prepareSession = [summary, raw](FakeSession& session) {
            session.syncResults["INBOX"] = MailboxSyncResult{7, {summary}, 1};
            session.bodies[3] = raw;
        };
    }
    MailAccount account;
};

TEST_F(DockedReplyLargeMessage, TheReplyIsAddressedAtOnceAndQuotesTheWholeMessageOnceItsQuoteIsMade) {
    start();
    store->setConversationView(false);
    StoreObject object(store);
    DockedReplyModel box;
    box.setStore(&object);
    ASSERT_EQ(store->messages().size(), 1u);
    store->setSelectedMessageID(store->messages().front().id());
    settle();
    ASSERT_TRUE(box.available());
    EXPECT_TRUE(box.to().contains(QStringLiteral("ann@example.test"))) << box.to().toStdString();
    // Written at once, sent only with its quote, which comes back through the window's event loop.
    auto* editor = qobject_cast<ComposeEditorController*>(box.editorObject());
    ASSERT_NE(editor, nullptr);
    // The box gets text of its own first, so that an empty reply can't be the reason it isn't
    // sendable yet.
    editor->load(ComposeFormat::plain, "I'll look tonight.", std::nullopt, {});
    editor->flushPendingChange();
    EXPECT_FALSE(box.canSend()) << "sendable before its quote is in";
    // The quote is made on another thread and delivered as an event, so a single settle() needn't
    // be enough; the condition settles again on each try until the box can send.
    ASSERT_TRUE(test::runUntil([&] {
        settle();
        return box.canSend();
    }));
    // The quote is looked for in the body handed on, where plain text marks quoted lines with ">
    // ".
    const auto body = box.handOff().value(QStringLiteral("body")).toString();
    EXPECT_TRUE(body.contains(QStringLiteral("> Could you look over the figures?"))) << body.left(200).toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("The end of the long message."))) << "the quote lacks the end";
}

}  // namespace
}  // namespace corvane::testing
