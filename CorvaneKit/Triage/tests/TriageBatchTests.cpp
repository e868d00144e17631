// The batch must give exactly what the screener and the smart tabs give message by message.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Support/Text.h"
#include "Triage/TriageBatch.h"

namespace corvane {
namespace {

using std::chrono::hours;

const Date kOn = *iso8601::parse("2026-06-01T08:00:00Z");

// Senders in several spellings of the same address, some that do not normalise, people with
// decisions, known ones, VIPs, the user, bulk senders and first-timers.
const char* const kSenders[] = {"",
                                "undisclosed-recipients",
                                "friend@people.example",
                                "Friend@People.Example",
                                "spam@ads.example",
                                "deals@shop.example",
                                "colleague@work.example",
                                "<Boss@Corp.example>",
                                "me@home.example",
                                "old@corp.example",
                                "OLD@corp.example",
                                "new@stranger.example",
                                " other@stranger.example ",
                                "billing@stripe.com",
                                "news@em.shop.example",
                                "noreply@github.com",
                                "person@example12.com",
                                "ann@mail.example"};
const char* const kSubjects[] = {"Hello",          "Your order has shipped", "50% OFF everything",
                                 "Re: Lunch",      "Invoice 2026-118",       "Überprüfung der Zahlen",
                                 "This week in C", "Reçu de paiement",       "Weekly DIGEST"};

std::vector<MessageSummary> mailbox(std::uint32_t seed, std::size_t count) {
    std::mt19937 random(seed);
    std::vector<MessageSummary> messages;
    std::vector<std::string> ids;
    for (std::uint32_t uid = 1; uid <= count; ++uid) {
        MessageSummary m;
        m.uid = uid;
        const std::string sender = kSenders[random() % std::size(kSenders)];
        if (!sender.empty()) m.from = {MailAddress{std::nullopt, sender}};
        // Strangers write only since screening began; the others before and after.
        const bool stranger = sender.find("stranger") != std::string::npos;
        m.date = kOn + hours(static_cast<int>(random() % 48) - (stranger ? 0 : 24));
        m.subject = kSubjects[random() % std::size(kSubjects)];
        if (random() % 6 != 0) {
            const std::string id = "<Id-" + std::to_string(uid) + "@x.example>";
            m.messageID = random() % 5 == 0 ? " " + id + "\n" : id;
            ids.push_back(id);
        }
        if (!ids.empty() && random() % 2 == 0) {
            std::string parent = ids[random() % ids.size()];
            if (random() % 3 == 0) parent = text::asciiUppercased(parent);
            switch (random() % 4) {
                case 0: m.inReplyTo = parent; break;
                case 1: m.references = std::vector<std::string>{"", parent}; break;
                case 2: m.inReplyTo = "<abc@mail.home.example>"; break;
                default: m.inReplyTo = "<abc@nowhere.example>"; break;
            }
        }
        switch (random() % 4) {
            case 0:
                m.listInfo = ListHeaders({.listUnsubscribe = "<https://x.example/u>"});
                break;
            case 1:
                m.listInfo = ListHeaders({.listID = "<dev.lists.example>", .precedence = "bulk"});
                break;
            default: break;
        }
        messages.push_back(std::move(m));
    }
    return messages;
}

TEST(TriageBatch, GivesTheScreenersAndTheSmartTabsAnswers) {
    ScreenerBook book;
    book.enabledSince = kOn;
    book.setDecision(ScreenerDecision::allowed, "friend@people.example", kOn);
    book.setDecision(ScreenerDecision::blocked, "spam@ads.example", kOn);
    book.setDecision(ScreenerDecision::promotions, "deals@shop.example", kOn);
    book.allowNew({"colleague@work.example"});
    const VIPList vips(std::vector<std::string>{"boss@corp.example"});
    TabOverrides overrides;
    overrides.set(InboxTab::updates, "x@example12.com", true);
    overrides.set(InboxTab::promotions, "ann@mail.example", false);
    const auto promotions = book.promotionSenders();

    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        const std::vector<MessageSummary> further = mailbox(seed * 100, 40);
        const std::vector<MessageSummary> messages = mailbox(seed, 300);
        std::vector<MessageSummary> corpus = further;
        corpus.insert(corpus.end(), messages.begin(), messages.end());
        const Screener learnt =
            Screener(book, {"me@home.example"}, Screener::grandfatheredSenders(corpus, book), vips)
                .withConversations(corpus);
        const Screener plain(book, {"me@home.example"}, {}, vips);
        const Screener withoutConversations(book, {"me@home.example"}, Screener::grandfatheredSenders(corpus, book), vips);

        // Learning from the corpus, and a screener that learnt it already.
        TriageBatch learning(plain, overrides, vips, promotions, {further, messages});
        TriageBatch taught(learnt, overrides, vips, promotions);
        std::size_t screened = 0;
        std::size_t inThroughConversation = 0;
        for (const MessageSummary& message : messages) {
            const ScreenerVerdict expected = learnt.verdict(message);
            screened += expected == ScreenerVerdict::screening;
            inThroughConversation += expected == ScreenerVerdict::inbox &&
                                     withoutConversations.verdict(message) == ScreenerVerdict::screening;
            EXPECT_EQ(learning.verdict(message), expected) << seed << " uid " << message.uid;
            EXPECT_EQ(taught.verdict(message), expected) << seed << " uid " << message.uid;
            EXPECT_EQ(learning.tab(message), SmartTabClassifier::tab(message, overrides, vips, promotions))
                << seed << " uid " << message.uid;
        }
        EXPECT_GT(screened, 0u) << seed;
        EXPECT_GT(inThroughConversation, 0u) << seed;
        for (std::size_t begin = 0; begin + 3 <= messages.size(); begin += 3) {
            const std::vector<MessageSummary> thread(messages.begin() + static_cast<std::ptrdiff_t>(begin),
                                                     messages.begin() + static_cast<std::ptrdiff_t>(begin + 3));
            EXPECT_EQ(learning.verdictForThread(thread), learnt.verdictForThread(thread)) << begin;
            EXPECT_EQ(learning.tabForMessages(thread),
                      SmartTabClassifier::tabForMessages(thread, overrides, vips, promotions))
                << begin;
        }
        EXPECT_EQ(learning.verdictForThread({}), ScreenerVerdict::blocked);
        EXPECT_EQ(learning.tabForMessages({}), InboxTab::primary);
    }
}

// Senders kept from one batch to the next give each batch the answers of its own screener and
// tab lists, whichever changed in between, and each batch learns from its own corpus alone.
TEST(TriageBatch, KeptSendersFollowTheBooksAndCorpusOfEachBatch) {
    ScreenerBook on;
    on.enabledSince = kOn;
    ScreenerBook blocking = on;
    blocking.setDecision(ScreenerDecision::blocked, "ann@mail.example", kOn);
    blocking.setDecision(ScreenerDecision::promotions, "x@example12.com", kOn);
    const VIPList none;
    const VIPList vip(std::vector<std::string>{"ann@mail.example"});
    TabOverrides moved;
    moved.set(InboxTab::updates, "x@example12.com", true);
    struct Step {
        const ScreenerBook* book;
        const VIPList* vips;
        TabOverrides overrides;
        bool withCorpus;
    };
    const std::vector<Step> steps = {{&on, &none, {}, true},    {&blocking, &none, {}, true}, {&blocking, &vip, {}, false},
                                     {&on, &vip, moved, true},  {&on, &none, {}, false},      {&on, &none, {}, true}};
    const std::vector<MessageSummary> further = mailbox(500, 40);
    const std::vector<MessageSummary> messages = mailbox(5, 300);
    TriageSenders kept;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        std::vector<MessageSummary> corpus;
        if (step.withCorpus) {
            corpus = further;
            corpus.insert(corpus.end(), messages.begin(), messages.end());
        }
        const auto promotions = step.book->promotionSenders();
        const Screener plain(*step.book, {"me@home.example"}, {}, *step.vips);
        const Screener learnt =
            Screener(*step.book, {"me@home.example"}, Screener::grandfatheredSenders(corpus, *step.book), *step.vips)
                .withConversations(corpus);
        std::vector<std::span<const MessageSummary>> parts;
        if (step.withCorpus) parts = {further, messages};
        TriageBatch batch(plain, step.overrides, *step.vips, promotions, parts, &kept);
        for (const MessageSummary& message : messages) {
            EXPECT_EQ(batch.verdict(message), learnt.verdict(message)) << i << " uid " << message.uid;
            EXPECT_EQ(batch.tab(message), SmartTabClassifier::tab(message, step.overrides, *step.vips, promotions))
                << i << " uid " << message.uid;
        }
        EXPECT_GT(kept.size(), 0u);
    }
}

TEST(TriageBatch, ScreeningOffLearnsNoGrandfatheredSenders) {
    ScreenerBook book;
    book.setDecision(ScreenerDecision::blocked, "spam@ads.example", kOn);
    const Screener plain(book, {}, {}, {});
    const std::vector<MessageSummary> corpus = mailbox(7, 100);
    TriageBatch batch(plain, {}, {}, {}, {corpus});
    for (const MessageSummary& message : corpus) EXPECT_EQ(batch.verdict(message), plain.verdict(message));
}

}  // namespace
}  // namespace corvane
