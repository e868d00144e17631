// The follow-up check when no server answers: what is reminded, marked and written.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "Accounts/MailCache.h"
#include "HelperTestSupport.h"

using namespace corvane;
using namespace corvane::helpertest;
using namespace std::chrono_literals;

namespace {

// Builds an entry sent 72 hours before it falls due. It has three recipients, one more than the
// reminder names, so the shortening of the list can be seen.
FollowUp followUp(const MailAccount& account, std::string messageID, Date due, bool notified = false) {
    return FollowUp{std::move(messageID),
                    account.id,
                    "Quarterly plan",
                    {"bob@example.test", "carol@example.test", "dan@example.test"},
                    due - 72h,
                    due,
                    notified};
}

// Makes a new store on the same file for each call, so a load after a pass doesn't go through an
// object the test used earlier.
LocalJSONStore<FollowUpBook> store(HelperHarness& h) {
    return LocalJSONStore<FollowUpBook>(h.support() / "FollowUps.json", h.context.get_executor());
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// One entry is past due but already notified, the other falls due in an hour. Neither calls for
// work, for two different reasons.
TEST(HelperFollowUps, NothingDueAsksForNothingAndWritesNothing) {
    HelperHarness h;
    const auto account = localAccount(9);
    h.writeAccounts({account});
    h.setSecret(account, "secret");
    const Date now = h.clock->now();
    ASSERT_TRUE(store(h).save(
        FollowUpBook({followUp(account, "<a@x>", now - 1h, true), followUp(account, "<b@x>", now + 1h)})));
    const std::string before = fileText(h.support() / "FollowUps.json");

    EXPECT_DOUBLE_EQ(h.tick(), 60);
    // The password is not even looked up unless some entry needs its inbox checked.
    EXPECT_EQ(h.secretReads, 0);
    EXPECT_EQ(fileText(h.support() / "FollowUps.json"), before);
}

TEST(HelperFollowUps, AnUnansweredFollowUpIsRemindedOnce) {
    HelperHarness h;
    const auto account = localAccount(9);
    h.writeAccounts({account});  // no keyring item: the inbox can't be checked, so no reply is seen
    const Date now = h.clock->now();
    ASSERT_TRUE(store(h).save(FollowUpBook({followUp(account, "<a@x>", now - 1min)})));

    h.tick();
    // The lookup is tried once and finds nothing. The reminder is still given: an inbox that can't
    // be checked counts as no reply seen.
    EXPECT_EQ(h.secretReads, 1);
    const auto notices = h.notices->added();
    ASSERT_EQ(notices.size(), 1u);
    // Account and message ID together form the identifier, so the same message ID under two
    // accounts gives two notices.
    EXPECT_EQ(notices[0].identifier, "followup-" + account.id.string() + "-<a@x>");
    EXPECT_EQ(notices[0].title, "No reply yet");
    EXPECT_EQ(notices[0].subtitle, "Quarterly plan");
    EXPECT_TRUE(notices[0].body.starts_with("Sent to bob@example.test, carol@example.test on "))
        << notices[0].body;
    EXPECT_TRUE(notices[0].body.ends_with("2024. Time to follow up?")) << notices[0].body;
    EXPECT_EQ(notices[0].sound, std::optional<std::string>("default"));
    EXPECT_EQ(notices[0].link, std::nullopt);
    // The mark is read back from the file, so it would outlast a restart of the helper.
    EXPECT_TRUE(store(h).load()->items.at("<a@x>").notified);

    // Emptied so that the check below sees only what the second pass adds. The entry is still past
    // due then, and just its mark holds the reminder back.
    h.notices->clear();
    h.tick();
    EXPECT_TRUE(h.notices->added().empty());
}

// No reminder is shown, but each entry is marked all the same, so it doesn't come up as new work
// on every later pass.
TEST(HelperFollowUps, SilencedOrOrphanedFollowUpsAreMarkedWithoutANotice) {
    struct Case {
        const char* name;
        const char* switchOff;  // a setting set to false, or none
        bool accountRemoved;
    };
    for (const auto& c : std::vector<Case>{{"follow-up notices off", "followUpNotifications", false},
                                           {"notifications off", "notificationsEnabled", false},
                                           {"account removed", nullptr, true}}) {
        SCOPED_TRACE(c.name);
        HelperHarness h;
        const auto account = localAccount(9);
        h.writeAccounts({account});
        if (c.switchOff) {
            ASSERT_TRUE(h.defaults->set(c.switchOff, false));
        }
        auto entry = followUp(account, "<a@x>", h.clock->now() - 1min);
        // An account ID that is not in the written accounts stands for a removed account.
        if (c.accountRemoved) entry.accountID = Uuid::random();
        ASSERT_TRUE(store(h).save(FollowUpBook({entry})));

        h.tick();
        EXPECT_TRUE(h.notices->added().empty());
        EXPECT_TRUE(store(h).load()->items.at("<a@x>").notified);
        // Switched-off notices don't skip the inbox check: the password is still looked up once.
        // An entry without an account has no password to look up.
        EXPECT_EQ(h.secretReads, c.accountRemoved ? 0 : 1);
    }
}

// With the server out of reach, the app's cached copy of the inbox still shows the replies.
TEST(HelperFollowUps, TheCachedInboxStandsInForAServerOutOfReach) {
    HelperHarness h;
    const auto account = localAccount(9);  // nothing listens on its IMAP port
    h.writeAccounts({account});
    // The password is there this time, so the check fails at the server and not at the keyring.
    h.setSecret(account, "secret");
    const Date now = h.clock->now();
    // Both entries are due and belong to the same account; they differ only in whether the cache
    // holds an answer.
    ASSERT_TRUE(store(h).save(FollowUpBook(
        {followUp(account, "<asked@x>", now - 1min), followUp(account, "<other@x>", now - 1min)})));
    MessageSummary reply;
    reply.uid = 3;
    reply.mailbox = "Inbox";
    reply.subject = "Re: Quarterly plan";
    reply.from = {MailAddress(std::nullopt, "bob@example.test")};
    reply.messageID = "<reply@x>";
    // This ties the reply to the first entry. The subject and the sender would fit both, so they
    // can't be what tells the two apart.
    reply.inReplyTo = "<asked@x>";
    auto cache = MailCache::create(h.support() / "Cache", h.context.get_executor());
    cache->saveMailboxes({Mailbox("Inbox", std::string("/"), {}, SpecialUse::inbox, 0, 0)}, account.id);
    cache->saveMessages(CachedMailbox{1, {reply}, now}, account.id, "Inbox");

    h.tick();
    const auto book = store(h).load();
    // An answered entry is removed from the book, while an unanswered one stays and is marked.
    EXPECT_FALSE(book->items.contains("<asked@x>"));
    EXPECT_TRUE(book->items.at("<other@x>").notified);
    const auto notices = h.notices->added();
    // One notice for two due entries: the answered one ends without a word to the user.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].identifier, "followup-" + account.id.string() + "-<other@x>");
}
