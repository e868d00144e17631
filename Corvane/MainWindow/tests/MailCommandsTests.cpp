#include "MainWindow/qt/MailCommands.h"

#include <gtest/gtest.h>

#include "Kit/qt/MessageRouteMap.h"
#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

class MailCommandsTest : public StoreHarness {
protected:
    MailCommandsTest() { corvane::test::qtApp(); }

    // A store with the account signed in, its INBOX known and the body of UID 3 on the server.
    MailStore& startWithInbox(const MailAccount& account) {
        writeAccounts({account});
        givePassword(account);
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
        prepareSession = [](FakeSession& session) { session.bodies[3] = rawMessage("Hi", "Body"); };
        return start();
    }

    std::function<void(const QVariantMap&)> noWindow = [](const QVariantMap&) {};
};

TEST_F(MailCommandsTest, EnabledStatesFollowTheAccountsAndTheOpenMessage) {
    {
        StoreObject empty(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &start()));
        MailCommands commands(empty, noWindow);
        EXPECT_FALSE(commands.canGetNewMail());
        EXPECT_FALSE(commands.canOpenMessageWindow());
        commands.getNewMail();  // disabled: nothing happens
        EXPECT_TRUE(createdSessions.empty());
    }
    store.reset();
    settle();

    const auto account = makeAccount("me@example.test");
    auto& s = startWithInbox(account);
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &s));
    MailCommands commands(object, noWindow);
    EXPECT_TRUE(commands.canGetNewMail());
    EXPECT_FALSE(commands.canOpenMessageWindow());
    s.setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    s.setMessages({message(3, "INBOX", account.id)});
    object.selectMessageRow(0);
    // The window loads its message itself: the selected message may open before its body is in.
    EXPECT_TRUE(commands.canOpenMessageWindow());
    settle();
    EXPECT_TRUE(commands.canOpenMessageWindow());
}

// Ctrl+O names the selected message's window by the route every other opener builds (the list,
// the reader's header and its menu), so a window already open for it comes forward.
TEST_F(MailCommandsTest, OpenInNewWindowNamesTheSelectedMessageByItsOneRoute) {
    const auto account = makeAccount("me@example.test");
    auto& s = startWithInbox(account);
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &s));
    std::vector<QVariantMap> opened;
    MailCommands commands(object, [&](const QVariantMap& route) { opened.push_back(route); });
    s.setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    auto listed = message(3, "INBOX", std::nullopt, {}, "Hi");  // placed by the selected mailbox
    s.setMessages({listed});
    object.selectMessageRow(0);
    settle();
    commands.openMessageWindow();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], MessageRouteMap::forSummary(*s.selectedSummary(), s));
    EXPECT_EQ(opened[0], (QVariantMap{{"accountID", QString::fromStdString(account.id.string())},
                                      {"mailbox", "INBOX"},
                                      {"uid", 3u},
                                      {"messageID", "<m3@example.test>"}}));
}

TEST_F(MailCommandsTest, ReaderZoomStepsInTenthsBetweenHalfAndThreeTimes) {
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &start()));
    MailCommands commands(object, noWindow);
    for (int i = 0; i < 7; ++i) commands.zoomOut();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 0.5);
    EXPECT_FALSE(commands.canZoomOut());
    for (int i = 0; i < 5; ++i) commands.zoomIn();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 1.0);  // back exactly, no drift
    for (int i = 0; i < 30; ++i) commands.zoomIn();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 3.0);
    EXPECT_FALSE(commands.canZoomIn());
    commands.actualSize();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 1.0);
}

}  // namespace
}  // namespace corvane
