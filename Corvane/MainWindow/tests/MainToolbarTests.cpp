/*
 * Checks the main toolbar's commands, hints and search chips, and the texts of the window's
 * alerts, over the harness's store. Each look at an item builds the toolbar's list anew, so it
 * shows the selection, the loaded message and the key map of that moment. Commands run through
 * trigger(), and their effect is read from the store, from the recorded drafts, or from a
 * WindowAlerts built on the same store. Searches and message bodies load in the background, so
 * most checks on them follow a settle().
 */
#include "MainWindow/qt/MainToolbar.h"

#include <gtest/gtest.h>

#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/WindowAlerts.h"
#include "MainWindow/tests/MainWindowHarness.h"

namespace corvane::testing {
namespace {

class MainToolbarTest : public MainWindowHarness {
protected:
    void SetUp() override {
        MainWindowHarness::SetUp();
        keymaps = std::make_unique<KeymapStore>(defaults);
        toolbar = std::make_unique<MainToolbar>(*object, *keymaps, [this](const QVariantMap& d) { drafts.push_back(d); });
    }
    void TearDown() override {
        // The toolbar was built on the harness's store object and on `keymaps`, so it is released
        // before the harness is taken down.
        toolbar.reset();
        MainWindowHarness::TearDown();
    }
    MainToolbar::Item item(const QString& id) const {
        for (const auto& i : toolbar->build())
            if (i.id == id) return i;
        // An unknown id fails the test but doesn't end it; the caller goes on with an empty item.
        ADD_FAILURE() << id.toStdString();
        return {};
    }
    // The ids come in the toolbar's order, so comparing the whole list checks the order as well as
    // the states.
    std::vector<QString> enabled() const {
        std::vector<QString> ids;
        for (const auto& i : toolbar->build())
            if (i.enabled) ids.push_back(i.id);
        return ids;
    }

    std::unique_ptr<KeymapStore> keymaps;
    std::unique_ptr<MainToolbar> toolbar;
    std::vector<QVariantMap> drafts;
};

TEST_F(MainToolbarTest, CommandsAreEnabledByTheSelectionAndTheReaderAndNineShowByDefault) {
    std::vector<QString> shown;
    for (const auto& i : toolbar->build())
        if (i.shownByDefault) shown.push_back(i.id);
    EXPECT_EQ(shown, (std::vector<QString>{"archive", "delete", "move", "label", "snooze", "read", "reply", "replyAll",
                                           "forward"}));

    // Nothing is selected yet, so only the commands that need no message are enabled.
    EXPECT_EQ(enabled(), (std::vector<QString>{"refresh", "commands"}));
    // Reads the state through byID() instead of build(), so that both ways of asking are checked.
    const auto archiveEnabled = [&] { return toolbar->byID().value("archive").toMap().value("enabled").toBool(); };
    EXPECT_FALSE(archiveEnabled());
    EXPECT_EQ(item("read").title, "Mark as Unread");
    EXPECT_EQ(item("star").title, "Star");
    toolbar->trigger("archive");  // disabled: nothing happens
    EXPECT_EQ(store->messages().size(), 3u);

    std::dynamic_pointer_cast<FakeSession>(store->session(account.id))->bodies[2] = rawMessage("Second", "Body");
    store->setSelectedMessageID(idOf(2));
    // Checked before settle(), while the body is still loading: archive and the like need only the
    // selection, whereas reply, replyAll and forward are missing from the list.
    EXPECT_EQ(enabled(), (std::vector<QString>{"archive", "delete", "move", "label", "snooze", "read", "star", "pin", "replyLater", "refresh", "commands"}))
        << "reply waits for the message; no Junk mailbox, no junk";
    EXPECT_EQ(item("read").title, "Mark as Read");
    EXPECT_TRUE(archiveEnabled()) << "what the menus read follows the selection";
    EXPECT_EQ(item("label").title, "Copy to Folder…");
    settle();
    EXPECT_TRUE(item("reply").enabled);
    toolbar->trigger("forward");
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0].value("subject").toString(), "Fwd: Second");

    toolbar->trigger("archive");
    EXPECT_FALSE(listed(2));
}

TEST_F(MainToolbarTest, HintsFollowTheKeyMapElseTheMenuKey) {
    EXPECT_EQ(item("archive").hint, "E");
    EXPECT_EQ(item("snooze").hint, "H");
    keymaps->select(KeymapPreset::appleMail);
    // With no single key bound, the hint falls back to the action's menu shortcut. The expected
    // text comes from ShortcutAction, so the test doesn't spell out the key.
    EXPECT_EQ(item("archive").hint, QString::fromStdString(*ShortcutAction(ShortcutAction::archive).menuShortcutText()));
    EXPECT_EQ(item("snooze").hint, "") << "snooze has no menu key";
    // Index 4 is snooze, after archive, delete, move and label. Without a hint the tooltip is the
    // title alone.
    const auto tooltip = toolbar->items()[4].toMap().value("tooltip").toString();
    EXPECT_EQ(tooltip, "Snooze…");
}

TEST_F(MainToolbarTest, InTrashTheDeleteCommandDeletesForGoodAfterAsking) {
    store->setSelectedMailbox(MailboxRef{account.id, "Trash"});
    settle();
    auto first = message(7, "Trash", std::nullopt, {}, "");
    // With neither sender nor subject, the question has to leave out its "from" part and put "(no
    // subject)" in the subject's place.
    first.from.clear();
    store->setMessages({first});
    store->setSelectedMessageID(first.id());
    EXPECT_EQ(item("delete").title, "Delete Permanently…");
    EXPECT_EQ(item("delete").hint, "");
    toolbar->trigger("delete");
    // Built only after the command ran, and it still shows the question: the request waits in the
    // store, so alerts that missed the change find it.
    WindowAlerts alerts(*object);
    ASSERT_TRUE(alerts.permanentShown());
    EXPECT_EQ(alerts.permanentTitle(), "Delete 1 Message Permanently?");
    EXPECT_EQ(alerts.permanentButtons(), QStringList{"Delete"});
    EXPECT_EQ(alerts.permanentChoices().value("focusIndex").toInt(), -1) << "the keys start on Cancel";
    EXPECT_EQ(alerts.permanentMessage(),
              "The message is already in Trash. Deleting it removes it from the server for good; this can't be "
              "undone.\n\n“\u2068(no subject)\u2069”");
    alerts.cancelPermanent();
    EXPECT_FALSE(alerts.permanentShown());
}

TEST_F(MainToolbarTest, TheSearchFieldShowsEveryTokenAsARemovableChipAndEscapeEndsTextAndTokens) {
    int told = 0;
    // Counts the signals, to show that one is sent for each change of the chips and none for other
    // changes in the store.
    QObject::connect(toolbar.get(), &MainToolbar::searchTokensChanged, [&] { ++told; });
    const auto chips = [&] {
        std::vector<QString> titles;
        for (const auto& chip : toolbar->searchTokens()) titles.push_back(chip.toMap().value("title").toString());
        return titles;
    };
    // The space after "has:attachment" finishes that operator, so it becomes a chip. "from:carol"
    // ends the text and may still be growing, so it stays in the field until the trailing space
    // below finishes it too.
    toolbar->setSearchText("has:attachment from:carol");
    settle();
    EXPECT_EQ(chips(), (std::vector<QString>{"Has Attachment"})) << "the finished operator is a chip, never hidden";
    EXPECT_EQ(toolbar->searchTokens()[0].toMap().value("symbol").toString(), "paperclip");
    EXPECT_EQ(toolbar->searchText(), "from:carol");
    EXPECT_EQ(told, 1);

    toolbar->setSearchText("from:carol ");
    settle();
    EXPECT_EQ(chips(), (std::vector<QString>{"Has Attachment", "From carol"}));
    EXPECT_EQ(toolbar->searchText(), "");
    EXPECT_EQ(told, 2);
    store->setSelectedMessageID(idOf(2));
    settle();
    EXPECT_EQ(told, 2) << "other changes of the store leave the chips as they are";

    toolbar->removeSearchToken(0);
    settle();
    EXPECT_EQ(chips(), (std::vector<QString>{"From carol"}));
    // Only one chip is left, so index 3 is past the end, as it can be when a click arrives after
    // the list has shrunk.
    toolbar->removeSearchToken(3);
    EXPECT_EQ(chips(), (std::vector<QString>{"From carol"})) << "a stale index removes nothing";
    EXPECT_TRUE(store->isSearchActive());

    toolbar->setSearchText("invoice");
    // Called before the new text has settled, with one chip still set. The settle() that follows
    // gives a search still under way its chance to come back, and it must not.
    toolbar->endSearch();
    settle();
    EXPECT_TRUE(chips().empty());
    EXPECT_EQ(toolbar->searchText(), "");
    EXPECT_FALSE(store->isSearchActive());
    EXPECT_FALSE(store->activeSearchQuery().has_value());
}

// These texts come from static functions that take only the conversation or the request, so no
// store or fixture is needed.
TEST(WindowAlertTexts, NameTheConversationAndItsSize) {
    MessageThread one;
    one.messages = {message(1, "INBOX", std::nullopt, {}, "")};
    EXPECT_EQ(WindowAlerts::trashMessage(one), "“\u2068(no subject)\u2069” will move to Trash. You can undo for a few seconds.");
    MessageThread three;
    three.messages = {message(3, "INBOX", std::nullopt, {}, "Plans"), message(2, "INBOX", std::nullopt, {}, "Plans"),
                      message(1, "INBOX", std::nullopt, {}, "Plans")};
    // The count leaves out the message whose subject is quoted: three messages give "the other 2".
    EXPECT_EQ(WindowAlerts::trashMessage(three),
              "“\u2068Plans\u2069” and the other 2 messages in the conversation will move to Trash. You can undo for a few seconds.");

    PermanentDeleteRequest request;
    // The reason picks the opening sentence; the Trash test above shows the one for a message that
    // is already there.
    request.reason = PermanentDeleteRequest::Reason::noTrashMailbox;
    request.message = message(1, "INBOX", std::nullopt, {}, "Plans");
    // The display name is empty, so the text names the sender by address.
    request.message.from = {MailAddress(std::string_view(""), "ann@example.test")};
    // Four copies of one message will do, since the text uses only their number. More than one
    // message is what adds the closing paragraph about the conversation.
    request.conversation = {request.message, request.message, request.message, request.message};
    EXPECT_EQ(WindowAlerts::permanentMessage(request),
              "This account has no Trash mailbox, so the message can't be moved to Trash. Deleting it removes it from "
              "the server for good; this can't be undone.\n\n“\u2068Plans\u2069” from \u2068ann@example.test\u2069\n\nThis conversation has 4 "
              "messages. Only the selected one is deleted unless you choose the whole conversation.");
}

TEST_F(MainToolbarTest, TheErrorAlertClearsTheMessageWhenDismissed) {
    WindowAlerts alerts(*object);
    store->setErrorMessage("The server said no.");
    EXPECT_TRUE(alerts.errorShown());
    EXPECT_EQ(alerts.errorText(), "The server said no.");
    // The alert keeps no text of its own: dismissing it clears the store's message, which is what
    // the last check reads.
    alerts.dismissError();
    EXPECT_FALSE(store->errorMessage());
}

}  // namespace
}  // namespace corvane::testing
