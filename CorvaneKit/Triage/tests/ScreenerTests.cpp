/*
 * Checks how mail is sorted into inbox, screening, promotions or blocked. A Screener combines a
 * decision book, the user's own addresses, a set of grandfathered senders and a VIP list;
 * withConversations returns a screener that also knows the message ids of mail already let in. The
 * grandfathered set has to be worked out first, because it affects which messages count as
 * conversations. Further tests apply the same verdicts to whole threads, to lists of blocked
 * messages and to waiting mail grouped by sender.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Triage/Screener.h"

namespace corvane {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

const Date kOn = *iso8601::parse("2026-06-01T08:00:00Z");
const Date kLater = kOn + hours(24);

// An empty sender leaves `from` empty, which stands for a message without a From address. The
// default date is a day after screening began, so such mail is not let in for its age.
MessageSummary mail(std::string sender, Date date = kLater,
                    std::optional<std::string> messageID = std::nullopt,
                    std::optional<std::string> inReplyTo = std::nullopt,
                    std::optional<std::vector<std::string>> references = std::nullopt) {
    MessageSummary m;
    if (!sender.empty()) m.from = {MailAddress{"Someone", sender}};
    m.date = date;
    m.messageID = std::move(messageID);
    m.inReplyTo = std::move(inReplyTo);
    m.references = std::move(references);
    return m;
}

// One sender for each kind of decision and one who is merely known, with screening on since kOn.
// Many expected verdicts below rest on these four addresses.
ScreenerBook enabledBook() {
    ScreenerBook book;
    book.enabledSince = kOn;
    book.setDecision(ScreenerDecision::allowed, "friend@people.example", kOn);
    book.setDecision(ScreenerDecision::blocked, "spam@ads.example", kOn);
    book.setDecision(ScreenerDecision::promotions, "deals@shop.example", kOn);
    book.allowNew({"colleague@work.example"});
    return book;
}

// The own addresses contain capitals and a text that is no address, so building a Screener has to
// normalise the first and cope with the second. They also supply the own domains home.example and
// work.example that the reply test relies on.
Screener screener(ScreenerBook book = enabledBook()) {
    return Screener(std::move(book), {"Me@Home.Example", "me@work.example", "junk text"},
                    {"old@corp.example"}, VIPList(std::vector<std::string>{"boss@corp.example"}));
}

TEST(Screener, SenderVerdicts) {
    const Screener s = screener();
    // A stored decision comes before the date: the blocked sender stays blocked for mail an hour
    // older than kOn. For undecided senders the date limit is exact: a second before kOn goes to
    // the inbox, kOn itself to screening. Mail without a usable address has no sender to decide on
    // and goes to the inbox.
    const struct {
        const char* name;
        MessageSummary message;
        ScreenerVerdict verdict;
    } cases[] = {
        {"no From address", mail(""), ScreenerVerdict::inbox},
        {"address that does not normalise", mail("undisclosed-recipients"), ScreenerVerdict::inbox},
        {"allowed", mail("Friend@People.example"), ScreenerVerdict::inbox},
        {"blocked", mail("spam@ads.example"), ScreenerVerdict::blocked},
        {"promotions", mail("deals@shop.example"), ScreenerVerdict::promotions},
        {"a second before screening began", mail("new@stranger.example", kOn - seconds(1)),
         ScreenerVerdict::inbox},
        {"exactly when screening began", mail("new@stranger.example", kOn), ScreenerVerdict::screening},
        {"own address in other case", mail("ME@home.example"), ScreenerVerdict::inbox},
        {"known", mail("colleague@work.example"), ScreenerVerdict::inbox},
        {"grandfathered", mail("old@corp.example"), ScreenerVerdict::inbox},
        {"VIP", mail("<Boss@Corp.example>"), ScreenerVerdict::inbox},
        {"blocked even when old", mail("spam@ads.example", kOn - hours(1)), ScreenerVerdict::blocked},
        {"first-time sender", mail("new@stranger.example"), ScreenerVerdict::screening},
    };
    for (const auto& c : cases) EXPECT_EQ(s.verdict(c.message), c.verdict) << c.name;
}

TEST(Screener, ScreeningOffLetsEveryUndecidedSenderIn) {
    ScreenerBook book = enabledBook();
    // Clearing the start only lets undecided senders in; the stored decisions still apply.
    book.enabledSince.reset();
    // This address is on the VIP list in screener(), so the verdict below shows that a decision
    // outranks VIP status.
    book.setDecision(ScreenerDecision::promotions, "boss@corp.example", kOn);  // a VIP too
    const Screener s = screener(book);
    EXPECT_EQ(s.verdict(mail("new@stranger.example")), ScreenerVerdict::inbox);
    EXPECT_EQ(s.verdict(mail("boss@corp.example")), ScreenerVerdict::promotions);
    EXPECT_EQ(s.verdict(mail("spam@ads.example")), ScreenerVerdict::blocked);
    const std::vector<MessageSummary> corpus{mail("new@stranger.example", kOn - hours(1))};
    // Without a start no mail counts as older, so nobody is grandfathered, although this message
    // is an hour before kOn.
    EXPECT_TRUE(Screener::grandfatheredSenders(corpus, book).empty());
    EXPECT_TRUE(s.pending(corpus).empty());
}

TEST(Screener, GrandfatheredSendersAreThoseOfOlderMail) {
    // Just the first message meets both conditions, being older than kOn and having a usable
    // address, and it is stored normalised. The second is dated exactly kOn, which is not older;
    // the last two are old enough but give no address.
    const std::vector<MessageSummary> corpus{mail(" Early@Bird.example", kOn - seconds(1)),
                                             mail("ontime@x.example", kOn), mail("", kOn - hours(2)),
                                             mail("bad", kOn - hours(2))};
    EXPECT_EQ(Screener::grandfatheredSenders(corpus, enabledBook()),
              (std::unordered_set<std::string>{"early@bird.example"}));
}

// The store reads its inboxes where they are: a sender grandfathered by one list lets its mail in
// another through, and every list's conversations count.
TEST(Screener, ACorpusInSeveralListsCountsAsOne) {
    // One second before kOn, which is what grandfathers this sender.
    const std::vector<MessageSummary> older{mail("early@bird.example", kOn - seconds(1), "<e-1@bird.example>")};
    const std::vector<MessageSummary> newer{mail("friend@people.example", kLater, "<thread-1@people.example>"),
                                            mail("early@bird.example", kLater, "<e-2@bird.example>"),
                                            mail("new@stranger.example", kLater, "<waiting-1@stranger.example>")};
    std::vector<MessageSummary> joined = older;
    joined.insert(joined.end(), newer.begin(), newer.end());
    // The entries point to the vectors above, so those must outlive every use of `lists`.
    const std::vector<const std::vector<MessageSummary>*> lists{&older, &newer};

    const auto grandfathered = Screener::grandfatheredSenders(lists, enabledBook());
    EXPECT_EQ(grandfathered, (std::unordered_set<std::string>{"early@bird.example"}));
    EXPECT_EQ(grandfathered, Screener::grandfatheredSenders(joined, enabledBook()));

    const Screener base(enabledBook(), {"me@home.example"}, grandfathered, VIPList{});
    const Screener fromLists = base.withConversations(lists);
    EXPECT_EQ(fromLists.conversationIDs,
              (std::unordered_set<std::string>{"<e-1@bird.example>", "<thread-1@people.example>", "<e-2@bird.example>"}));
    EXPECT_EQ(fromLists, base.withConversations(joined));
}

TEST(Screener, RepliesToKnownConversationsAndOwnDomainsGetIn) {
    const std::vector<MessageSummary> corpus{
        mail("friend@people.example", kLater, "<Thread-1@People.example>"),
        mail("", kLater, "<anon-1@x.example>"),                                // no sender: let through
        mail("spam@ads.example", kLater, "<spam-1@ads.example>"),              // blocked: does not count
        mail("new@stranger.example", kLater, "<waiting-1@stranger.example>"),  // screened: does not count
        // A new sender let in only through its reference adds nothing of its own.
        mail("other@stranger.example", kLater, "<chain-1@stranger.example>", "<thread-1@people.example>"),
    };
    const Screener s = screener().withConversations(corpus);
    EXPECT_EQ(s.conversationIDs,
              (std::unordered_set<std::string>{"<thread-1@people.example>", "<anon-1@x.example>"}));

    // The sender is new and undecided in each case, so the reference alone decides. An own domain
    // matches as a whole or after a dot: mail.home.example belongs to home.example,
    // otherhome.example does not. Blank references count as none.
    const struct {
        const char* name;
        MessageSummary message;
        ScreenerVerdict verdict;
    } cases[] = {
        {"reply in other case with spaces",
         mail("x@new.example", kLater, std::nullopt, std::nullopt,
              std::vector<std::string>{" <THREAD-1@people.example>\n"}),
         ScreenerVerdict::inbox},
        {"reply to a blocked sender's message",
         mail("x@new.example", kLater, std::nullopt, "<spam-1@ads.example>"), ScreenerVerdict::screening},
        {"reply to a screened message",
         mail("x@new.example", kLater, std::nullopt, "<waiting-1@stranger.example>"),
         ScreenerVerdict::screening},
        {"reply to a message let in through its reference",
         mail("x@new.example", kLater, std::nullopt, "<chain-1@stranger.example>"),
         ScreenerVerdict::screening},
        {"reference under a subdomain of an own domain",
         mail("x@new.example", kLater, std::nullopt, "<abc@mail.home.example>"), ScreenerVerdict::inbox},
        {"reference under the own domain itself",
         mail("x@new.example", kLater, std::nullopt, "<abc@WORK.example>"), ScreenerVerdict::inbox},
        {"same letters without the dot",
         mail("x@new.example", kLater, std::nullopt, "<abc@otherhome.example>"), ScreenerVerdict::screening},
        {"reference without an at sign is its own domain",
         mail("x@new.example", kLater, std::nullopt, "<home.example>"), ScreenerVerdict::inbox},
        {"blank references",
         mail("x@new.example", kLater, std::nullopt, " ", std::vector<std::string>{"", "\n"}),
         ScreenerVerdict::screening},
        {"no references", mail("x@new.example"), ScreenerVerdict::screening},
    };
    for (const auto& c : cases) EXPECT_EQ(s.verdict(c.message), c.verdict) << c.name;
}

TEST(Screener, ThreadVerdictTakesTheMostVisibleMessage) {
    const Screener s = screener();
    const MessageSummary screened = mail("new@stranger.example");
    const MessageSummary blocked = mail("spam@ads.example");
    // From most to least visible the verdicts run inbox, promotions, screening, blocked, and the
    // thread takes the most visible one found, wherever it stands in the list: blocked, promotions
    // and screened together give promotions.
    EXPECT_EQ(s.verdictForThread({screened, mail("friend@people.example")}), ScreenerVerdict::inbox);
    EXPECT_EQ(s.verdictForThread({blocked, screened}), ScreenerVerdict::screening);
    EXPECT_EQ(s.verdictForThread({blocked, mail("deals@shop.example"), screened}),
              ScreenerVerdict::promotions);
    EXPECT_EQ(s.verdictForThread({blocked, blocked}), ScreenerVerdict::blocked);
    // With no message to raise it, an empty thread gets the least visible verdict.
    EXPECT_EQ(s.verdictForThread({}), ScreenerVerdict::blocked);
    // The filter keeps the order and keeps duplicates: the same blocked message given twice comes
    // back twice.
    EXPECT_EQ(s.blockedMessages({screened, blocked, mail("friend@people.example"), blocked}),
              (std::vector<MessageSummary>{blocked, blocked}));
}

TEST(Screener, PendingSendersGroupedAndNewestFirst) {
    const Screener s = screener();
    MessageSummary annFirst = mail("Ann@New.example", kLater + hours(1), "<1@x>");
    // `senders` is a copy, so the edited list has to be assigned back. The different display name
    // later shows which message a group takes its sender from.
    std::vector<MailAddress> senders = annFirst.from.addresses();
    senders.front().name = "Ann Early";
    annFirst.from = senders;
    const MessageSummary annLatest = mail("ann@new.example", kLater + hours(5), "<2@x>");
    const MessageSummary annOlder = mail("ANN@new.example", kLater, "<3@x>");
    const MessageSummary bea = mail("bea@new.example", kLater + hours(5), "<4@x>");
    const MessageSummary cal = mail("cal@new.example", kLater + hours(6), "<5@x>");
    // Ann's three spellings must end up in one group, and the allowed and blocked senders must not
    // appear, which leaves three groups from seven messages.
    const auto pending = s.pending(
        {annFirst, mail("friend@people.example"), annLatest, bea, mail("spam@ads.example"), annOlder, cal});
    ASSERT_EQ(pending.size(), 3u);
    // Cal leads with a latest date of +6 h; Bea and Ann tie at +5 h.
    EXPECT_EQ(pending[0].id(), "cal@new.example");
    // Equal latest dates: the greater id first.
    EXPECT_EQ(pending[1].id(), "bea@new.example");
    EXPECT_EQ(pending[2].id(), "ann@new.example");
    // The sender comes from the first message in the input (+1 h, "Ann Early"), not from the
    // newest. Messages keep their input order, here +1 h, +5 h, +0 h, so latestDate has to look
    // for the maximum and cannot take the first or last.
    EXPECT_EQ(pending[2].sender, annFirst.from.front());
    EXPECT_EQ(pending[2].messages, (std::vector<MessageSummary>{annFirst, annLatest, annOlder}));
    EXPECT_EQ(pending[2].latestDate(), kLater + hours(5));
    // A group without messages has no date to report and gives the smallest one.
    EXPECT_EQ(Screener::Pending{}.latestDate(), Date::min());
}

}  // namespace
}  // namespace corvane
