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
        EXPECT_FALSE(commands.canNewMessage()) << "no account to write from";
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
    EXPECT_TRUE(commands.canNewMessage());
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

// The text size moves over the readers' steps between 0.75 and 2.0 and is kept under
// `readerZoom`, which every reader (the junk reader too) reads; a value stored out of range
// counts as the nearest limit.
TEST_F(MailCommandsTest, ReaderZoomStepsOverTheReadersStepsAndKeepsTheSizeInTheDefaults) {
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &start()));
    MailCommands commands(object, noWindow);
    int told = 0;
    QObject::connect(&commands, &MailCommands::zoomChanged, [&] { ++told; });
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 1.0);
    EXPECT_FALSE(commands.canActualSize());
    EXPECT_TRUE(commands.canZoomIn());
    EXPECT_TRUE(commands.canZoomOut());

    const std::vector<double> up{1.1, 1.25, 1.5, 1.75, 2.0};
    for (const double expected : up) {
        commands.zoomIn();
        EXPECT_DOUBLE_EQ(commands.readerZoom(), expected);
        EXPECT_DOUBLE_EQ(defaults->number("readerZoom").value_or(0), expected);
    }
    EXPECT_FALSE(commands.canZoomIn());
    EXPECT_TRUE(commands.canActualSize());
    commands.actualSize();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 1.0);
    EXPECT_FALSE(commands.canActualSize());
    commands.zoomOut();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 0.85);
    commands.zoomOut();
    EXPECT_DOUBLE_EQ(commands.readerZoom(), 0.75);
    EXPECT_FALSE(commands.canZoomOut());
    EXPECT_EQ(told, 8);

    // `scale` is what the readers draw at for the stored value.
    struct Stored {
        double value;
        bool bigger, smaller, actual;
        double afterBigger, afterSmaller, scale;
    };
    for (const auto& c : std::vector<Stored>{{3.0, false, true, true, 3.0, 1.75, 2.0},
                                            {0.5, true, false, true, 0.85, 0.5, 0.75},
                                            {1.0004, true, true, false, 1.1, 0.85, 1.0004},
                                            {1.05, true, true, true, 1.1, 1.0, 1.05}}) {
        ASSERT_TRUE(defaults->set("readerZoom", c.value));
        EXPECT_DOUBLE_EQ(commands.readerScale(), c.scale) << c.value;
        EXPECT_EQ(commands.canZoomIn(), c.bigger) << c.value;
        EXPECT_EQ(commands.canZoomOut(), c.smaller) << c.value;
        EXPECT_EQ(commands.canActualSize(), c.actual) << c.value;
        commands.zoomIn();
        EXPECT_DOUBLE_EQ(commands.readerZoom(), c.afterBigger) << c.value;
        ASSERT_TRUE(defaults->set("readerZoom", c.value));
        commands.zoomOut();
        EXPECT_DOUBLE_EQ(commands.readerZoom(), c.afterSmaller) << c.value;
    }
}

}  // namespace
}  // namespace corvane
