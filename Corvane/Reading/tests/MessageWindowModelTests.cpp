// A message window's own load and toolbar against the store with a fake account session.
#include "Reading/qt/MessageWindowModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "Reading/qt/ReaderModel.h"
#include "Reading/tests/ReaderInboxTest.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// Only message 1 is given a body. The load failure test counts on message 2 being known by its
// subject, Report, but having no body to fetch.
class MessageWindowModelTest : public ReaderInboxTest {
protected:
    void SetUp() override { startInbox({{1, readerRaw("Friday", "Can we meet on Friday?")}}); }
    // An empty accountText stands for the fixture's own account; passing another id makes a route
    // to an account the store does not hold.
    QVariantMap route(std::uint32_t uid, const std::string& accountText = "") const {
        return {
            {"accountID", QString::fromStdString(accountText.empty() ? account.id.string() : accountText)},
            {"mailbox", "INBOX"},
            {"uid", uid}};
    }
};

TEST_F(MessageWindowModelTest, AWindowThatCantShowItsMessageSaysWhy) {
    // A random account id matches no account, and 99 is a uid the inbox does not list, so each row
    // fails at a different step of finding the message.
    const struct {
        const char* name;
        QVariantMap route;
        const char* failure;
    } table[] = {
        {"no route", {}, "This window doesn't point to a message."},
        {"an account that is gone", route(1, Uuid::random().string()),
         "That account isn't in Corvane any more."},
        {"a message that is gone", route(99), "The message isn't in that mailbox any more."},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        MessageWindowModel window;
        // Here the route comes before the store, while the other tests set the store first; a
        // window has to work in either order.
        window.setRoute(c.route);
        window.setStore(object.get());
        ASSERT_TRUE(runUntil([&] { return !window.failure().isEmpty(); }));
        EXPECT_EQ(window.failure(), QString::fromUtf8(c.failure));
        EXPECT_FALSE(window.hasMessage());
        EXPECT_EQ(window.title(), QStringLiteral("Message"));
        EXPECT_EQ(window.subtitle(), QString());
        EXPECT_FALSE(window.canAct());
    }
}

TEST_F(MessageWindowModelTest, LoadsItsOwnMessageMarksItReadOnceAndTheStarGoesBackWhenRefused) {
    MessageWindowModel window;
    window.setStore(object.get());
    window.setRoute(route(1));
    // A message can be there before its body is, and a reply needs the body, so both are waited
    // for.
    ASSERT_TRUE(runUntil([&] { return window.hasMessage() && window.canReply(); }));
    EXPECT_EQ(window.title(), QStringLiteral("Friday"));
    EXPECT_EQ(window.subtitle(), QStringLiteral("Ann Lee"));
    ASSERT_TRUE(runUntil([&] { return calls("store INBOX +\\Seen 1") == 1; }));
    EXPECT_EQ(window.replyFields(false).value("subject").toString(), QStringLiteral("Re: Friday"));

    // The star shows at once; the server refuses it, and it goes back.
    for (const auto& session : createdSessions) session->storeFailure = refusal("NO flags are read-only");
    // The star is read right after the click, before the event loop runs again and the refusal can
    // arrive. The refusal then undoes the star but must leave the message open.
    window.toggleStar();
    EXPECT_TRUE(window.flagged());
    ASSERT_TRUE(runUntil([&] { return !window.flagged(); }));
    EXPECT_TRUE(window.hasMessage());
}

// A body that can't be had: the reader shows the error instead of a body and Try Again loads the
// window's own message again; a failed load marks nothing read.
TEST_F(MessageWindowModelTest, ALoadFailureShowsItsErrorAndTryAgainLoadsTheWindowsMessage) {
    MessageWindowModel window;
    ReaderModel reader;
    window.setStore(object.get());
    window.setRoute(route(2));
    reader.setStore(object.get());
    reader.setRoute(route(2));
    // Ties the reader to the window's load: the window's failure becomes the reader's error, and
    // tryAgain() reaches the window.
    reader.setMessageWindow(&window);
    ASSERT_TRUE(runUntil([&] { return !reader.loadError().isEmpty(); })) << window.failure().toStdString();
    // The subject is known without the body, so it shows even beside the error.
    EXPECT_EQ(reader.subject(), QStringLiteral("Report"));
    EXPECT_FALSE(window.canReply());
    EXPECT_EQ(calls("store INBOX +\\Seen 2"), 0u);

    // Gives the sessions already created the missing body, so the second load can succeed where
    // the first failed.
    for (const auto& session : createdSessions)
        session->bodies[2] = readerRaw("Report", "Here is the report.");
    reader.tryAgain();
    ASSERT_TRUE(runUntil([&] { return reader.bodyText().contains(QStringLiteral("Here is the report.")); }));
    EXPECT_EQ(reader.loadError(), QString());
    EXPECT_TRUE(window.canReply());
}

}  // namespace
}  // namespace corvane::testing
