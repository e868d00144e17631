/*
 * Checks when the mail commands are enabled and how the reader zoom moves and stops. The commands
 * act on a StoreObject over the harness's store, and settle() lets pending work finish, so a test
 * can look at the state both before and after a load.
 */
#include "qt/MailCommands.h"

#include <gtest/gtest.h>

#include <QQmlEngine>

#include "QtTestApp.h"
#include "core/tests/StoreHarness.h"
#include "qt/AppWindows.h"
#include "qt/StoreObject.h"

namespace corvane {
namespace {

using namespace testing;

class MailCommandsTest : public StoreHarness {
protected:
    // The Qt application has to exist before a test body creates its QML engine.
    MailCommandsTest() { corvane::test::qtApp(); }
};

TEST_F(MailCommandsTest, EnabledStatesFollowTheAccountsAndTheOpenMessage) {
    QQmlEngine engine;
    AppWindows windows(engine, false, [] { return nullptr; });
    {
        // A shared_ptr that shares no ownership: it points at the harness's store but never
        // deletes it.
        StoreObject empty(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &start()));
        MailCommands commands(empty, windows);
        EXPECT_FALSE(commands.canGetNewMail());
        EXPECT_FALSE(commands.canOpenMessageWindow());
        commands.getNewMail();  // disabled: nothing happens
        EXPECT_TRUE(sync->requests.empty());
    }
    // The first store, without accounts, ends here; start() below makes a second one once the
    // account, password and cached mailbox are in place.
    store.reset();
    settle();

    const auto account = makeAccount("me@example.test");
    writeAccounts({account});
    givePassword(account);
    writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    // The body is keyed by 3, the number of the message selected below.
    prepareSession = [](FakeSession& session) { session.bodies[3] = rawMessage("Hi", "Body"); };
    auto& s = start();
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &s));
    MailCommands commands(object, windows);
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
    QQmlEngine engine;
    AppWindows windows(engine, false, [] { return nullptr; });
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &start()));
    MailCommands commands(object, windows);
    // From 1.0, five steps of a tenth reach 0.5, so the last two must change nothing.
    for (int i = 0; i < 7; ++i) commands.zoomOut();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 0.5);
    EXPECT_FALSE(commands.canZoomOut());
    for (int i = 0; i < 5; ++i) commands.zoomIn();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 1.0);  // back exactly, no drift
    // Twenty steps lead from 1.0 to 3.0; the other ten meet the upper limit.
    for (int i = 0; i < 30; ++i) commands.zoomIn();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 3.0);
    EXPECT_FALSE(commands.canZoomIn());
    commands.actualSize();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 1.0);
}

}  // namespace
}  // namespace corvane
