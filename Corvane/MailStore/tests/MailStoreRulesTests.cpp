// The rules on new inbox mail (what counts as new, one server step per kind, the activity log),
// the rule editor's side of the store and applying one rule to the inboxes.
#include "Accounts/LocalJSONStore.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/tests/StoreHarness.h"
#include "Organize/RuleBook.h"

namespace corvane::testing {
namespace {

// Builds an enabled-by-default rule with a single condition, "subject contains". Each call draws
// new random ids, so two calls with the same arguments are two different rules to the store; to
// save over a rule, keep the returned object and change that.
MailRule rule(std::string name, std::string subjectContains, std::vector<RuleAction> actions) {
    MailRule made;
    made.id = Uuid::random();
    made.name = std::move(name);
    made.conditions.conditions = {
        MailCondition(Uuid::random(), ConditionField::subject, ConditionOperator::contains, std::move(subjectContains))};
    made.actions = std::move(actions);
    return made;
}

class MailStoreRules : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        startSignedIn({account});
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive),
                                         folder("Lists/News", std::nullopt), folder("Trash", SpecialUse::trash)});
    }
    MailboxRef inbox() const { return {account.id, "INBOX"}; }
    // The cast is unchecked and the pointer is dereferenced at once, so the account must have a
    // session and the harness must have made it as a FakeSession.
    FakeSession& session() { return static_cast<FakeSession&>(*store->session(account.id)); }
    // Keeps the call order, so comparing the result checks the sequence as well as the content.
    // Calls of other kinds are left out.
    std::vector<std::string> serverSteps() {
        std::vector<std::string> steps;
        for (const auto& call : session().calls)
            if (call.starts_with("store") || call.starts_with("move") || call.starts_with("sync") ||
                call == "mailboxes")
                steps.push_back(call);
        return steps;
    }
    const RuleBook& book() { return store->organizer().rules; }
    std::vector<std::uint32_t> uids(const std::vector<MessageSummary>& list) {
        std::vector<std::uint32_t> found;
        for (const auto& message : list) found.push_back(message.uid);
        return found;
    }
    MailAccount account;
};

TEST_F(MailStoreRules, NewMailGoesThroughTheRulesWithFlagsBeforeMovesAndOneMovePerDestination) {
    // The move is listed before the mark-read action, so the order expected below comes from the
    // store and not from the rule.
    store->saveRule(rule("News", "News", {RuleAction{RuleAction::MoveTo{"Lists/News"}}, RuleAction{RuleAction::MarkRead{}}}));
    store->saveRule(rule("Bills", "Invoice", {RuleAction{RuleAction::Archive{}}, RuleAction{RuleAction::Flag{}}}));
    // "News 0" matches the first rule too, yet must stay put: it was in the inbox before this
    // sync.
    const std::vector<MessageSummary> before{message(1, "INBOX", std::nullopt, {}, "News 0")};
    std::vector<MessageSummary> now = before;
    now.push_back(message(2, "INBOX", std::nullopt, {}, "News 1"));
    now.push_back(message(3, "INBOX", std::nullopt, {}, "Invoice"));
    now.push_back(message(4, "INBOX", std::nullopt, {"\\SEEN"}, "News 2"));    // already read: no \Seen store
    now.push_back(message(5, "INBOX", std::nullopt, {"\\Draft"}, "News 3"));   // drafts never count
    now.push_back(message(6, "INBOX", std::nullopt, {}, "Other"));
    store->setInboxLists(account.id, now);
    store->setSelectedMailbox(inbox());
    settle();
    // Set only after settling, so work started by the selection can't replace the list later.
    // Clearing the calls then leaves just the steps the rules cause.
    store->setMessages(now);
    session().calls.clear();

    // Both UIDVALIDITY values are 7 and the highest UID in the earlier window is 1, so UIDs 2 to 6
    // lie above the mark. Without the draft 5, the rules see 2, 3, 4 and 6.
    const auto notify = store->runRules(inbox(), CachedMailbox{7, before, {}}, 7, now);
    EXPECT_EQ(uids(notify), (std::vector<std::uint32_t>{6})) << "moved and read mail raises no banner";
    // Checked before settling: 2, 3 and 4 leave the shown messages and the inbox list at once,
    // without waiting for the server's moves.
    EXPECT_EQ(uids(store->messages()), (std::vector<std::uint32_t>{1, 5, 6}));
    EXPECT_EQ(uids(store->inboxLists().at(account.id)), (std::vector<std::uint32_t>{1, 5, 6}));
    settle();
    auto steps = serverSteps();
    // Must be an ASSERT, since the sort below starts at the fifth element and needs at least four
    // steps.
    ASSERT_EQ(steps.size(), 6u);
    // The inbox is the selection, so its refresh runs beside the folder refresh.
    std::sort(steps.begin() + 4, steps.end());
    // Flags are stored first because a moved message is no longer in INBOX under its old UID. UIDs
    // 2 and 4 share one move, but only 2 needs \Seen: the "\\SEEN" on 4 counts in any letter case.
    EXPECT_EQ(steps, (std::vector<std::string>{"store INBOX +\\Seen 2", "store INBOX +\\Flagged 3", "move INBOX Archive 3",
                                               "move INBOX Lists/News 2 4", "mailboxes", "sync INBOX"}));
    EXPECT_EQ(book().processed.size(), 4u) << "every new message but the draft is remembered, matched or not";

    // The same mail again (a later sync with the same high-water mark) runs nothing.
    session().calls.clear();
    store->runRules(inbox(), CachedMailbox{7, now, {}}, 7, now);
    settle();
    EXPECT_TRUE(serverSteps().empty());
}

TEST_F(MailStoreRules, AMissingDestinationIsNotedAndARefusalIsLoggedOnceWhileTheRefreshesStillRun) {
    // Replaces the fixture's folders, leaving the archive action without a destination while
    // mark-read can still be tried.
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    store->saveRule(rule("Bills", "Invoice", {RuleAction{RuleAction::Archive{}}, RuleAction{RuleAction::MarkRead{}}}));
    session().storeFailure = refusal("no flags today");
    session().calls.clear();
    const std::vector<MessageSummary> before{message(1, "INBOX", std::nullopt)};
    const std::vector<MessageSummary> now{message(1, "INBOX", std::nullopt), message(2, "INBOX", std::nullopt, {}, "Invoice")};
    store->runRules(inbox(), CachedMailbox{7, before, {}}, 7, now);
    settle();
    // The refused store is sent once and the inbox still syncs after it. With no move made, no
    // folder refresh appears.
    EXPECT_EQ(serverSteps(), (std::vector<std::string>{"store INBOX +\\Seen 2", "sync INBOX"}));
    ASSERT_GE(book().activity.size(), 3u);
    // The newest entry is at index 0: the refusal is known only after the server answers, so it
    // stands above the note about the missing folder.
    EXPECT_TRUE(book().activity[0].summary.starts_with("The server refused a rule action: ")) << book().activity[0].summary;
    EXPECT_EQ(book().activity[1].summary, "Not moved: this account has no Archive folder");
    EXPECT_EQ(book().activity[1].subject, "Invoice");
}

TEST_F(MailStoreRules, RulesRunOnlyOverMailAboveTheHighWaterMarkOfTheSameMailbox) {
    // Messages made without a subject match "Hello", as the preview test below also relies on, so
    // an empty result here is due to the mark and not to the condition.
    store->saveRule(rule("All", "Hello", {RuleAction{RuleAction::Trash{}}}));
    const std::vector<MessageSummary> now{message(3, "INBOX", std::nullopt), message(9, "INBOX", std::nullopt)};
    struct Case {
        const char* name;
        std::optional<CachedMailbox> previous;
    };
    // With no earlier window there is no mark. UIDVALIDITY 6 against 7 makes the old UID 1
    // incomparable, though 3 and 9 are higher. In the last case the mark is 9, so UID 3 isn't new
    // even though the earlier window lacks it.
    const std::vector<Case> cases{
        {"first sync", std::nullopt},
        {"new UIDVALIDITY", CachedMailbox{6, {message(1, "INBOX", std::nullopt)}, {}}},
        {"nothing above the mark", CachedMailbox{7, {message(9, "INBOX", std::nullopt)}, {}}},
    };
    for (const auto& item : cases) {
        session().calls.clear();
        store->runRules(inbox(), item.previous, 7, now);
        settle();
        EXPECT_TRUE(serverSteps().empty()) << item.name;
        EXPECT_TRUE(book().processed.empty()) << item.name;
    }
}

// Rules.json is read when the organizer is made, so mail of the very first sync after start is
// handed to the rules, never passed over as "arrived before the rules loaded".
TEST_F(MailStoreRules, MailOfTheFirstSyncAfterStartMeetsTheStoredRules) {
    store.reset();
    settle();
    RuleBook stored;
    stored.rules.push_back(rule("Bills", "Invoice", {RuleAction{RuleAction::Trash{}}}));
    LocalJSONStore<RuleBook>(support() / "Rules.json", context.get_executor()).saveAsync(stored);
    // The save is asynchronous; the file has to be written before start() makes the organizer that
    // reads it.
    settle();
    createdSessions.clear();
    start();
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Trash", SpecialUse::trash)});
    const std::vector<MessageSummary> now{message(1, "INBOX", std::nullopt), message(2, "INBOX", std::nullopt, {}, "Invoice")};
    // Goes in through handleNewMessages rather than runRules, covering the step from a sync to the
    // rules. The earlier window holds UID 1 alone, so only 2 is new.
    store->handleNewMessages(inbox(), CachedMailbox{7, {now[0]}, {}}, 7, now, 2);
    settle();
    EXPECT_EQ(callsStarting(session(), "move"), (std::vector<std::string>{"move INBOX Trash 2"}));
}

TEST_F(MailStoreRules, EditingPreviewAndApplyingOneRuleToTheInbox) {
    // Saving keeps a known rule's place and appends a new one.
    auto first = rule("First", "a", {RuleAction{RuleAction::Trash{}}});
    const auto second = rule("Second", "b", {RuleAction{RuleAction::Trash{}}});
    store->saveRule(first);
    store->saveRule(second);
    // The id is unchanged, so this save replaces the entry at index 0 instead of adding a third.
    first.name = "First again";
    store->saveRule(first);
    ASSERT_EQ(book().rules.size(), 2u);
    EXPECT_EQ(book().rules[0].name, "First again");
    store->organizer().setRuleEnabled(second.id, false);
    EXPECT_FALSE(book().rules[1].isEnabled);
    store->beginRule(std::nullopt);
    ASSERT_TRUE(store->organizer().editingRule);
    EXPECT_EQ(store->organizer().editingRule->name, "New Rule");

    // Folder choices: no inbox, no duplicates by path, file-browser order.
    const auto other = makeAccount("two@example.test");
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Box10", std::nullopt),
                                     folder("Box2", std::nullopt), folder("Archive", SpecialUse::archive)});
    std::vector<std::string> labels;
    for (const auto& choice : store->ruleFolderChoices()) labels.push_back(choice.label);
    // Digits compare as numbers: plain text order would put Box10 before Box2.
    EXPECT_EQ(labels, (std::vector<std::string>{"Archive", "Box2", "Box10"}));

    // A disabled rule previews and applies as if on; deleted mail never counts.
    auto disabled = rule("Hello rule", "Hello", {RuleAction{RuleAction::Archive{}}});
    disabled.isEnabled = false;
    // The lower-case "\\deleted" still counts as the deleted flag, so just one of the two matching
    // messages is left.
    store->setInboxLists(account.id, {message(1, "INBOX", std::nullopt), message(2, "INBOX", std::nullopt, {"\\deleted"})});
    EXPECT_EQ(store->previewRule(disabled), 1);
    session().calls.clear();
    store->applyRuleToInbox(disabled);
    // The toast is there before settling, so its count comes from the local match and not from the
    // server's reply.
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "\u201CHello rule\u201D applied to 1 message");
    settle();
    EXPECT_EQ(callsStarting(session(), "move"), (std::vector<std::string>{"move INBOX Archive 1"}));
    store->applyRuleToInbox(rule("Nothing", "zzz", {RuleAction{RuleAction::Trash{}}}));
    EXPECT_EQ(store->toast()->text, "Nothing in your Inbox matches \u201CNothing\u201D");
}

}  // namespace
}  // namespace corvane::testing
