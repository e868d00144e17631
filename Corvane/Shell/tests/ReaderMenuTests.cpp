// Message › Reading as the main window wires it: quoted text, Expand All and Collapse All are
// enabled by the reader's own commands and act through them.
#include <gtest/gtest.h>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"
#include "MainWindow/qt/MailCommands.h"
#include "MainWindow/qt/MessageMenuItems.h"
#include "Reading/qt/ReaderCommands.h"
#include "Shell/qt/MainWindowWiring.h"

namespace corvane::testing {
namespace {

class ReaderMenuTest : public StoreHarness {
protected:
    ReaderMenuTest() { corvane::test::qtApp(); }
    std::map<std::string, bool> enabled(const VariantRowModel& menu) const {
        std::map<std::string, bool> out;
        for (const auto& row : menu.rows()) {
            const auto id = row.value("itemId").toString().toStdString();
            if (id == "toggleQuoted" || id == "expandAll" || id == "collapseAll") out[id] = row.value("enabled").toBool();
        }
        return out;
    }
};

TEST_F(ReaderMenuTest, TheReadingItemsFollowWhatTheReaderHasOpen) {
    const auto account = makeAccount("me@example.test");
    writeAccounts({account});
    givePassword(account);
    writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    auto root = message(2, "INBOX", account.id, {"\\Seen"}, "Plans");
    auto reply = message(1, "INBOX", account.id, {"\\Seen"}, "Re: Plans");
    reply.inReplyTo = root.messageID;
    reply.references = std::vector<std::string>{*root.messageID};
    prepareSession = [](FakeSession& session) {
        session.bodies[2] = rawMessage("Plans", "Shall we?");
        session.bodies[1] = rawMessage("Re: Plans", "Yes.\r\n\r\n> Shall we?");
    };
    auto& s = start();
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &s));
    MailCommands commands(object, [](const QVariantMap&) {});
    ReaderCommands reader(object);
    MainWindowWiring::setMenus(commands, reader, [](const QString&) {});
    auto& menu = *static_cast<MessageMenuItems*>(commands.messageItems());
    commands.setWindowActive(true);
    s.setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    s.setMessages({reply, root});

    struct Case {
        bool conversations;
        std::map<std::string, bool> expected;
    };
    // No reader pane has rendered the messages here, so none is known to hold quoted text.
    const std::vector<Case> cases = {
        // The reply alone, conversation view off: nothing to expand or collapse.
        {false, {{"toggleQuoted", false}, {"expandAll", false}, {"collapseAll", false}}},
        // The two-message conversation open.
        {true, {{"toggleQuoted", false}, {"expandAll", true}, {"collapseAll", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.conversations ? "conversation view" : "single messages");
        s.setConversationView(c.conversations);
        s.setSelectedMessageID(std::nullopt);
        settle();
        s.setSelectedMessageID(reply.id());
        settle();
        EXPECT_EQ(enabled(menu), c.expected);
        EXPECT_EQ(reader.canExpandAll(), c.expected.at("expandAll"));
        EXPECT_EQ(reader.canToggleQuoted(), c.expected.at("toggleQuoted"));
    }
    // Another window in front: none of them.
    commands.setWindowActive(false);
    for (const auto& [id, on] : enabled(menu)) EXPECT_FALSE(on) << id;
}

}  // namespace
}  // namespace corvane::testing
