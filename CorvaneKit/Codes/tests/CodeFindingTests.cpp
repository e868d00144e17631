#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <unordered_set>

#include "Codes/CodeCardQueue.h"
#include "Codes/CodeFinding.h"

namespace corvane {
namespace {

using std::chrono::seconds;

const Date t0{seconds(1'800'000'000)};

CodeFinding codeFinding(std::string code, std::int64_t score = 7, std::optional<std::string> domain = "bank.com",
                        Date issued = t0, Date expires = t0 + seconds(600)) {
    return CodeFinding{CodeFinding::Code{std::move(code)}, score, false, true, std::move(domain), issued, expires, false};
}

CodeFinding linkFinding(std::string_view url, std::optional<std::string> domain = "bank.com") {
    return CodeFinding{CodeFinding::Link{SignInLink{*URLComponents::parse(url), "Sign in"}, true}, 6, false, true,
                       std::move(domain), t0, t0 + seconds(900), false};
}

TEST(CodeFindingRecord, DisplayCode) {
    struct Case {
        const char* code;
        const char* shown;
    };
    const Case cases[] = {{"123456", "123 456"}, {"000123", "000 123"}, {"1234567", "123 4567"},
                          {"12345678", "1234 5678"}, {"12345", "12345"}, {"123456789", "123456789"},
                          {"１２３４５６", "１２３４５６"}, {"٠١٢٣٤٥", "٠١٢٣٤٥"}, {"123 456", "123 456"},
                          {"A1B2C3", "A1B2C3"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(codeFinding(c.code).displayCode(), c.shown) << c.code;
    EXPECT_EQ(linkFinding("https://bank.com/login").displayCode(), "");
}

TEST(CodeFindingRecord, ConfidenceExpiryAndUse) {
    EXPECT_DOUBLE_EQ(codeFinding("1", 4).confidence(), 0.5);
    EXPECT_DOUBLE_EQ(codeFinding("1", 12).confidence(), 1.0);
    EXPECT_DOUBLE_EQ(codeFinding("1", -3).confidence(), 0.0);

    const CodeFinding f = codeFinding("123456");
    EXPECT_TRUE(f.isUsable(f.expiresAt - seconds(1)));
    EXPECT_TRUE(f.isExpired(f.expiresAt));
    EXPECT_FALSE(f.isUsable(f.expiresAt));
    EXPECT_DOUBLE_EQ(f.remaining(f.expiresAt + seconds(5)), 0.0);
    EXPECT_DOUBLE_EQ(f.remaining(f.expiresAt - seconds(5)), 5.0);
    EXPECT_FALSE(codeFinding("123456", 3).isUsable(t0));

    CodeFinding ambiguous = codeFinding("123456", 10);
    ambiguous.ambiguous = true;
    EXPECT_FALSE(ambiguous.isUsable(t0));
}

TEST(CodeFindingRecord, EqualityAndHashCoverEveryField) {
    const CodeFinding a = codeFinding("123456");
    CodeFinding b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<CodeFinding>{}(a), std::hash<CodeFinding>{}(b));
    b.expiryFromText = true;
    EXPECT_NE(a, b);
    std::unordered_set<CodeFinding> set{a, b, linkFinding("https://bank.com/login")};
    EXPECT_EQ(set.size(), 3u);
}

TEST(CodeFindingRecord, LogFormNeverShowsTheCode) {
    EXPECT_EQ(codeFinding("483920").description(), "CodeFinding(code(6 chars), score: 7)");
    CodeFinding ambiguous = codeFinding("483920", 5);
    ambiguous.ambiguous = true;
    EXPECT_EQ(ambiguous.description(), "CodeFinding(code(6 chars), score: 5, ambiguous)");
    EXPECT_EQ(linkFinding("https://Bank.com/login?token=secret").description(),
              "CodeFinding(link(Bank.com, trusted: true), score: 6)");
    EXPECT_EQ(linkFinding("https:/login?token=secret").description(),
              "CodeFinding(link(?, trusted: true), score: 6)");
}

TEST(CodeCardQueue, AdmitsUsableFindingsOncePerSenderDomain) {
    CodeCardQueue<std::string> queue;
    using Outcome = CodeCardQueue<std::string>::Outcome;
    EXPECT_EQ(queue.enqueue(codeFinding("111111", 3), "low", t0), Outcome::rejected());
    EXPECT_EQ(queue.enqueue(codeFinding("111111"), "a", t0), Outcome::added());
    EXPECT_EQ(queue.enqueue(codeFinding("111111"), "a2", t0), Outcome::duplicate("a"));
    // A newer code from the same domain replaces the card and goes to the end.
    EXPECT_EQ(queue.enqueue(codeFinding("222222", 7, "shop.com"), "s", t0), Outcome::added());
    EXPECT_EQ(queue.enqueue(codeFinding("333333", 7, "bank.com", t0 + seconds(10), t0 + seconds(600)), "b", t0),
              Outcome::replaced("a"));
    ASSERT_EQ(queue.entries.size(), 2u);
    EXPECT_EQ(queue.entries.back().id, "b");
    // An older code from that domain is turned away.
    EXPECT_EQ(queue.enqueue(codeFinding("444444", 7, "bank.com", t0, t0 + seconds(600)), "old", t0),
              Outcome::rejected());
    EXPECT_EQ(queue.newest()->id, "b");
    // Without a domain, different codes each get a card.
    EXPECT_EQ(queue.enqueue(codeFinding("555555", 7, std::nullopt), "n1", t0), Outcome::added());
    EXPECT_EQ(queue.enqueue(codeFinding("666666", 7, std::nullopt), "n2", t0), Outcome::added());
    // Links are keyed by host and path, not by query.
    EXPECT_EQ(queue.enqueue(linkFinding("https://x.org/login?t=1", std::nullopt), "l1", t0), Outcome::added());
    EXPECT_EQ(queue.enqueue(linkFinding("https://x.org/login?t=2", std::nullopt), "l2", t0), Outcome::duplicate("l1"));
}

TEST(CodeCardQueue, ExpiryAndRemoval) {
    CodeCardQueue<std::string> queue;
    EXPECT_EQ(queue.nextExpiry(), std::nullopt);
    queue.enqueue(codeFinding("111111", 7, "a.com", t0, t0 + seconds(100)), "a", t0);
    queue.enqueue(codeFinding("222222", 7, "b.com", t0, t0 + seconds(50)), "b", t0);
    queue.enqueue(codeFinding("333333", 7, "c.com", t0, t0 + seconds(200)), "c", t0);
    EXPECT_EQ(queue.nextExpiry(), t0 + seconds(50));
    EXPECT_EQ(queue.removeExpired(t0 + seconds(100)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(queue.finding("c")->code(), "333333");
    EXPECT_EQ(queue.remove("c")->code(), "333333");
    EXPECT_EQ(queue.remove("c"), std::nullopt);
    EXPECT_EQ(queue.newest(), std::nullopt);
    // An expired finding is rejected on offer, and expired entries leave first.
    EXPECT_EQ(queue.enqueue(codeFinding("444444", 7, "d.com", t0, t0 + seconds(10)), "d", t0 + seconds(10)),
              CodeCardQueue<std::string>::Outcome::rejected());
}

}  // namespace
}  // namespace corvane
