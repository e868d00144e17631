/*
 * Feeds key presses straight to a KeyboardController's handle(), without real key events, and
 * checks what they do to the store. The fixture replaces the controller's services with recorders:
 * reply drafts collect in a vector, beeps in a counter, and the clock is a field that the tests
 * move by hand. handle() returns true for a key that was taken and false for one that should
 * travel on to menus, fields or dialogs. Loading goes on in the background, so a test calls
 * settle() when it needs the result and leaves it out when it wants to see the state in between.
 */
#include "MainWindow/qt/KeyboardController.h"

#include <gtest/gtest.h>

#include "Kit/core/QuickReplyCenter.h"
#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/WindowAlerts.h"
#include "MainWindow/tests/MainWindowHarness.h"

namespace corvane::testing {
namespace {

using Press = KeyboardController::KeyPress;

class KeyboardControllerTest : public MainWindowHarness {
protected:
    void SetUp() override {
        MainWindowHarness::SetUp();
        keymaps = std::make_unique<KeymapStore>(defaults);
        KeyboardController::Services services;
        services.openCompose = [this](const QVariantMap& draft) { drafts.push_back(draft); };
        services.beep = [this] { ++beeps; };
        // Time stands still unless a test adds to `now`, so the two-key timeout is tested without
        // waiting.
        services.now = [this] { return now; };
        controller = std::make_unique<KeyboardController>(*object, *keymaps, services);
    }
    void TearDown() override {
        // The controller was built on the harness's store object and on `keymaps`, so it goes
        // before the harness takes its part down.
        controller.reset();
        MainWindowHarness::TearDown();
    }
    bool type(const QString& text, bool held = false) {
        Press press;
        press.text = text;
        press.autoRepeat = held;
        return controller->handle(press);
    }

    std::unique_ptr<KeymapStore> keymaps;
    std::unique_ptr<KeyboardController> controller;
    std::vector<QVariantMap> drafts;
    int beeps = 0;
    KeyResolver::TimePoint now{};
};

TEST_F(KeyboardControllerTest, AHeldKeyMovesThroughTheListButArchivesOnlyOncePerPress) {
    // From message 1 the plain press goes to 2 and the held one to 3, so the final check covers
    // both moves.
    store->setSelectedMessageID(idOf(1));
    EXPECT_TRUE(type("j"));
    EXPECT_TRUE(type("j", true));
    EXPECT_EQ(store->selectedMessageID(), idOf(3)) << "a held move key keeps moving";

    EXPECT_TRUE(type("e", true)) << "taken, so it reaches nothing else";
    EXPECT_TRUE(listed(3)) << "an auto-repeated archive key archives nothing";
    EXPECT_TRUE(type("e"));
    EXPECT_FALSE(listed(3));
    ASSERT_TRUE(store->selectedMessageID());
    type("#", true);
    EXPECT_FALSE(store->requests().deleteConfirmRequest) << "nor does a held delete key ask";
}

TEST_F(KeyboardControllerTest, KeysForTextMenusAndDialogsGoThroughUntouched) {
    store->setSelectedMessageID(idOf(1));
    struct Case {
        const char* name;
        Press press;
        bool sheetOpen;
    };
    // Message 1 is selected, so a bare "e" would archive it. Each of the first four cases adds a
    // single condition that must stop that; the last two have no action to run.
    const std::vector<Case> cases{
        {"with Ctrl", {.text = "e", .commandOrControl = true}, false},
        {"typed into a field", {.text = "e", .editingText = true}, false},
        {"with the keys outside the list and the reader, or a menu open", {.text = "e", .elsewhere = true}, false},
        {"under an open dialog", {.text = "e"}, true},
        {"a key without text", {.text = ""}, false},
        {"a key bound to nothing", {.text = "x"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on each pass, so that the open dialog of the fourth case doesn't carry over into the
        // cases after it.
        controller->setSheetOpen(c.sheetOpen);
        EXPECT_FALSE(controller->handle(c.press));
        EXPECT_TRUE(listed(1));
    }
    controller->setSheetOpen(false);

    // The shortcut sheet: its key opens it, other actions wait, Escape closes it.
    EXPECT_TRUE(type("?"));
    EXPECT_TRUE(controller->showCheatSheet());
    type("e");
    EXPECT_TRUE(listed(1));
    // Escape arrives as a flag with empty text, so it has to be recognised before the rule that
    // lets keys without text through.
    EXPECT_TRUE(controller->handle({.text = "", .escape = true}));
    EXPECT_FALSE(controller->showCheatSheet());
}

TEST_F(KeyboardControllerTest, ATwoKeySequenceTakesItsSecondKeyWithinASecond) {
    store->setSelectedMailbox(MailboxRef{account.id, "Archive"});
    settle();
    EXPECT_TRUE(type("g")) << "the first key waits";
    // Two seconds outlast the waiting "g", so "i" is judged alone and refused. The later pair
    // starts afresh with a new "g", and its 900 milliseconds are within the limit.
    now += std::chrono::seconds(2);
    EXPECT_FALSE(type("i")) << "too late: i alone means nothing";
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{account.id, "Archive"}));

    EXPECT_TRUE(type("g"));
    now += std::chrono::milliseconds(900);
    EXPECT_TRUE(type("i"));
    EXPECT_NE(store->selectedMailbox(), (MailboxRef{account.id, "Archive"}));
}

TEST_F(KeyboardControllerTest, TheDeleteQuestionActsOnTheConversationItNames) {
    // The key handler and the alerts share nothing but the store: "#" leaves a request there, and
    // the alerts read their text and their target from it.
    WindowAlerts alerts(*object);
    store->setSelectedMessageID(idOf(2));
    EXPECT_TRUE(type("#"));
    ASSERT_TRUE(alerts.trashShown());
    // U+2068 and U+2069 isolate the subject's writing direction, so a right-to-left subject can't
    // reorder the sentence around it. They are invisible but part of the string; the toast's text
    // has none.
    EXPECT_EQ(alerts.trashMessage(), "“\u2068Second\u2069” will move to Trash. You can undo for a few seconds.");

    store->setSelectedMessageID(idOf(3));  // the selection moves while the question is up
    alerts.confirmTrash();
    EXPECT_FALSE(alerts.trashShown());
    EXPECT_FALSE(listed(2));
    EXPECT_TRUE(listed(3));
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Moved to Trash “Second”");
}

TEST_F(KeyboardControllerTest, ReplyKeysOpenAComposeWindowOnceTheMessageHasLoaded) {
    // The body is put on the server before the message is selected, since selecting it starts the
    // load.
    std::dynamic_pointer_cast<FakeSession>(store->session(account.id))->bodies[2] = rawMessage("Second", "Body line");
    store->setSelectedMessageID(idOf(2));
    type("r");
    EXPECT_TRUE(drafts.empty()) << "still loading";
    settle();
    type("r");
    type("R");
    // Three keys but two drafts: the press made during loading is dropped, not kept for later.
    // drafts[0] therefore comes from the second "r", and drafts[1] from "R".
    ASSERT_EQ(drafts.size(), 2u);
    EXPECT_EQ(drafts[0].value("subject").toString(), "Re: Second");
    // Addressed as the loaded message's own headers say.
    EXPECT_EQ(drafts[0].value("to").toString(), "a@example.test");
    EXPECT_TRUE(drafts[0].value("body").toString().contains("> Body line"));
    EXPECT_EQ(drafts[0].value("inReplyTo").toString(), "<x@example.test>");
    // The answer goes out from the message's account and stays in its thread.
    EXPECT_EQ(drafts[0].value("accountID").toString(), QString::fromStdString(account.id.string()));
    EXPECT_EQ(drafts[0].value("replyUID").toUInt(), 2u);
    EXPECT_EQ(drafts[0].value("references").toStringList().back(), "<x@example.test>");

    // The controller that already exists follows the new layout at once; it needn't be built
    // again.
    keymaps->select(KeymapPreset::appleMail);
    EXPECT_FALSE(type("r")) << "Apple Mail's layout binds no single keys";
}

TEST_F(KeyboardControllerTest, ReplyKeysGoToTheReplyBoxOnScreenInsteadOfAWindow) {
    std::dynamic_pointer_cast<FakeSession>(store->session(account.id))->bodies[2] = rawMessage("Second", "Body line");
    store->setSelectedMessageID(idOf(2));
    settle();
    // This center is shared by the whole process. The box marked visible here has to be cleared
    // again, or reply keys in later tests would go to it instead of opening a draft.
    auto& center = QuickReplyCenter::shared();
    center.setVisible(-1, "box");
    // The counter may already have moved in an earlier test, so the check compares against this
    // value: two keys, two more requests.
    const int before = center.focusRequest();
    // The order matters: focusAll() tells what the last key asked for, so "r" has to come after
    // "R" for the check below to show that it was reset.
    type("R");
    type("r");
    center.clearVisible(-1);
    EXPECT_TRUE(drafts.empty());
    EXPECT_EQ(center.focusRequest(), before + 2);
    EXPECT_FALSE(center.focusAll()) << "the last key asked for a reply to the sender";
}

}  // namespace
}  // namespace corvane::testing
