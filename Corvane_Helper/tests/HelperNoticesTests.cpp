// The helper's notices: returned snoozes, the bookkeeping after a send, and taps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include "HelperTestSupport.h"
#include "SMTPStandIn.h"
#include "Triage/NotificationSettings.h"
#include "Triage/ScreenerBook.h"

using namespace corvane;
using namespace corvane::helpertest;
using namespace std::chrono_literals;

namespace {

// The mailbox name has a slash and a space on purpose, to show how the notice's link escapes them.
// An empty uid stands for a message whose UID isn't known.
SnoozeEntry entry(std::string messageID, Date until, std::string sender = "Carol",
                  std::string subject = "Lunch", std::optional<std::uint32_t> uid = 7) {
    SnoozeEntry e;
    e.messageID = std::move(messageID);
    e.until = until;
    e.mailbox = "Lists/Dev news";
    e.uid = uid;
    e.subject = std::move(subject);
    e.sender = std::move(sender);
    return e;
}

// The book is keyed by message ID, so of two entries with the same ID the later one would win. A
// failed ASSERT here returns from this function only; the calling test goes on.
void writeSnoozes(HelperHarness& h, const MailAccount& account, std::vector<SnoozeEntry> entries) {
    SnoozeBook book;
    // std::move is only a cast, so the message ID is still intact when it is used as the key; the
    // entry is emptied by the assignment afterwards.
    for (auto& e : entries) book.entries[e.messageID] = std::move(e);
    ASSERT_TRUE(h.snoozes().write(book, account.id));
}

// Whole seconds since the epoch, the form in which the return time appears in a snooze notice's
// identifier.
std::int64_t seconds(Date date) {
    return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
}

// Stores the settings as the bytes of their encoded text. The copy is needed because the encoder
// gives characters and the defaults are given std::byte.
void storeSettings(HelperHarness& h, const NotificationSettings& settings) {
    const std::string text = *settings.encoded();
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    ASSERT_TRUE(h.defaults->set(NotificationSettings::defaultsKey, bytes));
}

}  // namespace

// Five snoozes are over and one is not. By return time the order is a (9 s ago), b and c (5 s), d
// (2 s), e (1 s), so a, b and c get the notices. The entries are written in nearly the reverse
// order, which shows that the helper sorts them.
TEST(HelperSnoozeNotices, AtMostThreePerAccountForTheEarliestReturns) {
    HelperHarness h;
    const auto account = localAccount(9);
    h.writeAccounts({account});
    const Date now = h.clock->now();
    writeSnoozes(h, account,
                 {entry("<e@x>", now - 1s), entry("<d@x>", now - 2s), entry("<c@x>", now - 5s),
                  entry("<b@x>", now - 5s), entry("<a@x>", now - 9s), entry("<later@x>", now + 1h)});

    h.tick();
    const auto notices = h.notices->added();
    ASSERT_EQ(notices.size(), 3u);
    const std::string id = account.id.string();
    // The return time is part of the identifier, so the same message snoozed again until another
    // time gets a notice of its own.
    EXPECT_EQ(notices[0].identifier, "snooze-" + id + "-<a@x>-" + std::to_string(seconds(now - 9s)));
    // b and c came back at the same moment, and c was listed first; the tie is settled in the
    // order of the message IDs.
    EXPECT_EQ(notices[1].identifier, "snooze-" + id + "-<b@x>-" + std::to_string(seconds(now - 5s)));
    EXPECT_EQ(notices[2].identifier, "snooze-" + id + "-<c@x>-" + std::to_string(seconds(now - 5s)));
    EXPECT_EQ(notices[0].title, "Snoozed: Carol");
    EXPECT_EQ(notices[0].subtitle, "Lunch");
    EXPECT_EQ(notices[0].body, "Back in your inbox (alice@example.test).");
    EXPECT_EQ(notices[0].threadIdentifier, id);
    EXPECT_EQ(notices[0].sound, std::optional<std::string>("default"));
    // The slash inside the mailbox name becomes %2F and the space %20. Left as it is, the slash
    // would split the name into two parts of the link's path.
    EXPECT_EQ(notices[0].link, "corvane://message/" + id + "/Lists%2FDev%20news/7");
    // Permission is asked for once for the three notices, not once for each.
    EXPECT_EQ(h.notices->authorizations(), 1);

    const auto book = h.snoozes().loadBook(account.id);
    // d and e are marked although they got no notice. Otherwise the limit would only delay them,
    // and the next pass would announce them.
    for (const auto* key : {"<a@x>", "<b@x>", "<c@x>", "<d@x>", "<e@x>"})
        EXPECT_TRUE(book->entries.at(key).notified);
    EXPECT_FALSE(book->entries.at("<later@x>").notified);

    // A second pass finds the five returns marked, so it adds no notice and doesn't ask for
    // permission again.
    h.notices->clear();
    h.tick();
    EXPECT_TRUE(h.notices->added().empty());
    EXPECT_EQ(h.notices->authorizations(), 1);
}

TEST(HelperSnoozeNotices, TextsForMissingSenderSubjectAndUID) {
    HelperHarness h;
    const auto account = localAccount(9);
    h.writeAccounts({account});
    writeSnoozes(h, account, {entry("<a@x>", h.clock->now() - 1s, "", "", std::nullopt)});

    h.tick();
    const auto notices = h.notices->added();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].title, "Snoozed: message");
    EXPECT_EQ(notices[0].subtitle, "(no subject)");
    // The link ends in the message's UID, so without one there is nothing to open and the notice
    // carries no link.
    EXPECT_EQ(notices[0].link, std::nullopt);
}

// A return that was silenced is settled for good: switching the notices on again must not bring up
// old returns.
TEST(HelperSnoozeNotices, SilencedReturnsAreMarkedAndNeverAnnouncedLater) {
    struct Case {
        const char* name;
        // Runs after the account and the snooze are written and before the pass, so the setting is
        // in force when the return is handled.
        std::function<void(HelperHarness&, const MailAccount&)> silence;
    };
    const std::vector<Case> cases = {
        {"notifications switched off",
         [](HelperHarness& h, const MailAccount&) {
             ASSERT_TRUE(h.defaults->set("notificationsEnabled", false));
         }},
        {"account's notifications off",
         [](HelperHarness& h, const MailAccount& a) {
             NotificationSettings settings;
             // Turns off this one account and leaves the general switch alone.
             settings.updateAccount(a.id, [](AccountNotificationSettings& s) { s.enabled = false; });
             storeSettings(h, settings);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HelperHarness h;
        const auto account = localAccount(9);
        h.writeAccounts({account});
        writeSnoozes(h, account, {entry("<a@x>", h.clock->now() - 1s)});
        c.silence(h, account);

        h.tick();
        EXPECT_TRUE(h.notices->added().empty());
        EXPECT_TRUE(h.snoozes().loadBook(account.id)->entries.at("<a@x>").notified);

        // Both settings are cleared in either case, though each case sets just one of them. So
        // remove has to report success for a key that isn't there as well.
        ASSERT_TRUE(h.defaults->remove("notificationsEnabled"));
        ASSERT_TRUE(h.defaults->remove(NotificationSettings::defaultsKey));
        h.tick();
        // Nothing silences the helper now; only the mark from the first pass keeps the return
        // quiet.
        EXPECT_TRUE(h.notices->added().empty());
    }
}

// A book that can't be decoded must not be taken for an empty one, or the next write would wipe
// out the user's snoozes.
TEST(HelperSnoozeNotices, AnUndecodableBookIsNeitherReadNorWritten) {
    HelperHarness h;
    const auto account = localAccount(9);
    h.writeAccounts({account});
    // The test writes this file itself, past the snooze store, so it has to know the path and
    // create the directory.
    const auto file = h.support() / "Snoozes" / (account.id.string() + ".json");
    std::filesystem::create_directories(file.parent_path());
    { std::ofstream(file) << "{\"entries\": 5}"; }

    h.tick();
    EXPECT_TRUE(h.notices->added().empty());
    std::ifstream in(file);
    // The text must be the same to the byte: the pass neither repaired nor replaced it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"entries\": 5}");
}

// A tap opens the notice's own link if it has a usable one; with no link, or with text that isn't
// a link, it opens the inbox.
TEST(HelperNoticeTap, OpensTheNoticeLinkOrTheInbox) {
    struct Case {
        std::optional<std::string> link;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {"corvane://message/ABC/INBOX/7", "corvane://message/ABC/INBOX/7"},
        {std::nullopt, "corvane://inbox"},
        {"not a link at all", "corvane://inbox"},
        {"", "corvane://inbox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link.value_or("(none)"));
        HelperHarness h;
        h.engine().start();
        h.notices->activate(c.link);
        // Runs the work that is ready before the opener is looked at.
        h.clock->runReady();
        // Comparing the whole list also shows that one tap opens exactly one link.
        EXPECT_EQ(h.opener->opened, std::vector<std::string>{c.opened});
    }
}

TEST(HelperAfterSend, RecordsKnownSendersAFollowUpAndTheSentNotice) {
    SMTPStandIn smtp;
    HelperHarness h;
    const auto account = localAccount(smtp.port());
    h.writeAccounts({account});
    h.setSecret(account, "secret");
    ScreenerBook screener;
    // The screener is on since a day ago and starts with no known senders, so the addresses found
    // after the pass come from this send.
    screener.enabledSince = h.clock->now() - 24h;
    ASSERT_TRUE(
        LocalJSONStore<ScreenerBook>(h.support() / "Screener.json", h.context.get_executor()).save(screener));

    auto item = outboxItem(account, h.clock->now() - 1s);
    item.cc = "carol@example.test";
    // Written with a display name, unlike the Cc, to show that just the bare address is recorded.
    item.bcc = "Dan <dan@example.test>";
    item.followUpDays = 3;
    item.isScheduled = true;
    h.writeOutbox(Outbox{{item}});

    h.tick();
    ASSERT_EQ(smtp.messages().size(), 1u);
    const auto known =
        LocalJSONStore<ScreenerBook>(h.support() / "Screener.json", h.context.get_executor()).load();
    // The set has no order; the follow-up's recipients below are a list, and there the order To,
    // Cc, Bcc counts.
    EXPECT_EQ(known->known, (std::unordered_set<std::string>{"bob@example.test", "carol@example.test",
                                                             "dan@example.test"}));

    const auto followUps =
        LocalJSONStore<FollowUpBook>(h.support() / "FollowUps.json", h.context.get_executor()).load();
    ASSERT_EQ(followUps->items.size(), 1u);
    const FollowUp& followUp = followUps->items.begin()->second;
    EXPECT_EQ(followUp.recipients,
              (std::vector<std::string>{"bob@example.test", "carol@example.test", "dan@example.test"}));
    EXPECT_EQ(followUp.accountID, account.id);
    // The harness's clock stands still during the pass, so the send time can be compared exactly.
    EXPECT_EQ(followUp.sent, h.clock->now());
    EXPECT_GE(followUp.due - followUp.sent, 71h);  // three calendar days, whatever the clock changes
    EXPECT_LE(followUp.due - followUp.sent, 73h);
    EXPECT_FALSE(followUp.notified);

    const auto notices = h.notices->added();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].identifier, "sent-" + item.id.string());
    EXPECT_EQ(notices[0].title, "Sent \u201CHello\u201D");
    EXPECT_EQ(notices[0].subtitle, "alice@example.test");
    EXPECT_EQ(notices[0].body, "Corvane sent it while it was closed.");
    // Good news comes silently, while a failure notice plays the default sound.
    EXPECT_EQ(notices[0].sound, std::nullopt);
    EXPECT_EQ(notices[0].link, std::nullopt);
}

// The two rules are independent: the number of days decides about the follow-up, and being
// scheduled decides about the notice. Zero days count as none, just like a missing value.
TEST(HelperAfterSend, NoFollowUpWithoutDaysAndNoNoticeForAnImmediateSend) {
    struct Case {
        std::optional<std::int64_t> followUpDays;
        bool isScheduled;
        bool followUp;
        std::size_t notices;
    };
    for (const auto& c :
         std::vector<Case>{{std::nullopt, true, false, 1}, {0, true, false, 1}, {2, false, true, 0}}) {
        // A missing number of days is printed as -1, so that its trace can be told from the case
        // with 0.
        SCOPED_TRACE(::testing::Message() << c.followUpDays.value_or(-1) << " " << c.isScheduled);
        SMTPStandIn smtp;
        HelperHarness h;
        const auto account = localAccount(smtp.port());
        h.writeAccounts({account});
        h.setSecret(account, "secret");
        // Due at this very moment, not before it: an item whose time equals the clock's is already
        // sent.
        auto item = outboxItem(account, h.clock->now());
        item.followUpDays = c.followUpDays;
        item.isScheduled = c.isScheduled;
        h.writeOutbox(Outbox{{item}});

        h.tick();
        EXPECT_EQ(smtp.messages().size(), 1u);
        // Without a follow-up the file isn't even created, so its existence alone tells the cases
        // apart.
        EXPECT_EQ(std::filesystem::exists(h.support() / "FollowUps.json"), c.followUp);
        EXPECT_EQ(h.notices->added().size(), c.notices);
    }
}
