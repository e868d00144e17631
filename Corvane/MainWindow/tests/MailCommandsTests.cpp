#include "MainWindow/qt/MailCommands.h"

#include <gtest/gtest.h>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

class MailCommandsTest : public StoreHarness {
protected:
    MailCommandsTest() { corvane::test::qtApp(); }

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
    writeAccounts({account});
    givePassword(account);
    writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    prepareSession = [](FakeSession& session) { session.bodies[3] = rawMessage("Hi", "Body"); };
    auto& s = start();
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &s));
    MailCommands commands(object, noWindow);
    EXPECT_TRUE(commands.canGetNewMail());
    EXPECT_FALSE(commands.canOpenMessageWindow());
    s.setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    s.setMessages({message(3, "INBOX", account.id)});
    object.selectMessageRow(0);
    EXPECT_FALSE(commands.canOpenMessageWindow()) << "still loading";
    settle();
    EXPECT_TRUE(commands.canOpenMessageWindow());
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
