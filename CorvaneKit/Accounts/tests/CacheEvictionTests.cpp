#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "Accounts/BodyAccessLog.h"
#include "Accounts/CacheEviction.h"
#include "Accounts/EvictionProtection.h"
#include "Accounts/MailCache.h"
#include "Accounts/StorageFormat.h"
#include "Accounts/StorageLimit.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

using std::chrono::seconds;

const Uuid kAnn = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Uuid kBob = *Uuid::parse("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");
const Date kEpoch = *iso8601::parse("2025-01-01T00:00:00Z");

CachedBody body(std::uint32_t uid, std::int64_t bytes, int storedSecond, const Uuid& account = kAnn,
                std::string mailbox = "INBOX") {
    return CachedBody{account, std::move(mailbox), 1, uid, bytes, kEpoch + seconds(storedSecond)};
}

std::vector<std::uint32_t> uids(const std::vector<CachedBody>& bodies) {
    std::vector<std::uint32_t> out;
    for (const CachedBody& b : bodies) out.push_back(b.uid);
    return out;
}

const auto byStored = [](const CachedBody& b) { return b.stored; };
const auto none = [](const CachedBody&) { return false; };

TEST(CacheEviction, EvictsLeastRecentlyUsedDownToNinetyPercent) {
    // 10 bodies of 100 bytes, stored at seconds 0..9: 1000 bytes in all.
    std::vector<CachedBody> bodies;
    for (std::uint32_t uid = 1; uid <= 10; ++uid) bodies.push_back(body(uid, 100, static_cast<int>(uid)));

    EXPECT_TRUE(CacheEviction::plan(bodies, std::nullopt, byStored, none).empty());  // no limit
    EXPECT_TRUE(CacheEviction::plan(bodies, 1000, byStored, none).empty());          // at the limit
    // One byte over: down to at most 899 (90 % of 999).
    EXPECT_EQ(uids(CacheEviction::plan(bodies, 999, byStored, none)), (std::vector<std::uint32_t>{1, 2}));
    // 500 limit: target 450, so the six oldest go (1000 - 600 = 400).
    EXPECT_EQ(uids(CacheEviction::plan(bodies, 500, byStored, none)), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));

    // Protected bodies count towards the total but are never chosen.
    const auto oddProtected = [](const CachedBody& b) { return b.uid % 2 == 1; };
    EXPECT_EQ(uids(CacheEviction::plan(bodies, 500, byStored, oddProtected)),
              (std::vector<std::uint32_t>{2, 4, 6, 8, 10}));
    const auto all = [](const CachedBody&) { return true; };
    EXPECT_TRUE(CacheEviction::plan(bodies, 1, byStored, all).empty());

    // Equal last use: the larger body first.
    const std::vector<CachedBody> ties{body(1, 10, 0), body(2, 300, 0), body(3, 20, 5)};
    EXPECT_EQ(uids(CacheEviction::plan(ties, 300, byStored, none)), (std::vector<std::uint32_t>{2}));
}

TEST(CacheEviction, TargetsAndTheOneGigabyteCase) {
    EXPECT_EQ(CacheEviction::target(*StorageLimit(StorageLimit::mb512).bytes()), 483183820);
    EXPECT_EQ(CacheEviction::target(*StorageLimit(StorageLimit::gb1).bytes()), 966367641);
    EXPECT_EQ(CacheEviction::target(*StorageLimit(StorageLimit::gb2).bytes()), 1932735283);
    EXPECT_EQ(CacheEviction::target(*StorageLimit(StorageLimit::gb5).bytes()), 4831838208);

    std::vector<CachedBody> bodies;
    for (std::uint32_t uid = 1; uid <= 110; ++uid) bodies.push_back(body(uid, 10'000'000, static_cast<int>(uid)));
    const auto chosen = CacheEviction::plan(bodies, StorageLimit(StorageLimit::gb1).bytes(), byStored, none);
    std::int64_t remaining = 1'100'000'000;
    for (const CachedBody& b : chosen) remaining -= b.bytes;
    EXPECT_LE(remaining, 966367641);
    EXPECT_GT(remaining + 10'000'000, 966367641);  // not one body more than needed
}

TEST(CacheEviction, LastUseAndDueTimes) {
    BodyAccessLog log;
    const CachedBody neverOpened = body(1, 1, 100);
    const CachedBody openedLater = body(2, 1, 100);
    const CachedBody storedAgain = body(3, 1, 500);
    log.record(openedLater.key(), kEpoch + seconds(200));
    log.record(storedAgain.key(), kEpoch + seconds(300));
    EXPECT_EQ(CacheEviction::lastUsed(neverOpened, log), kEpoch + seconds(100));
    EXPECT_EQ(CacheEviction::lastUsed(openedLater, log), kEpoch + seconds(200));
    EXPECT_EQ(CacheEviction::lastUsed(storedAgain, log), kEpoch + seconds(500));

    EXPECT_TRUE(CacheEviction::isDue(std::nullopt, kEpoch));
    EXPECT_FALSE(CacheEviction::isDue(kEpoch, kEpoch + seconds(3599)));
    EXPECT_TRUE(CacheEviction::isDue(kEpoch, kEpoch + seconds(3600)));
    EXPECT_TRUE(CacheEviction::isDue(kEpoch + seconds(10), kEpoch));  // clock set back
}

TEST(BodyAccessLog, RecordsForgetsAndRetains) {
    BodyAccessLog log;
    const BodyKey a{kAnn, "INBOX", 1};
    const BodyKey b{kAnn, "Archive", 2};
    const BodyKey c{kBob, "INBOX", 1};
    EXPECT_EQ(a.token(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F\x1FINBOX\x1F" "1");
    for (const BodyKey& key : {a, b, c}) log.record(key, kEpoch);
    log.record(a, kEpoch + seconds(5));
    EXPECT_EQ(log.lastOpened(a), kEpoch + seconds(5));
    EXPECT_EQ(log.opened.size(), 3u);

    BodyAccessLog copy = log;
    copy.forgetAccount(kAnn);
    EXPECT_EQ(copy.opened.size(), 1u);
    EXPECT_TRUE(copy.lastOpened(c));
    copy = log;
    copy.forget({b, BodyKey{kBob, "none", 9}});
    EXPECT_FALSE(copy.lastOpened(b));
    EXPECT_EQ(copy.opened.size(), 2u);
    copy.retain({c});
    EXPECT_EQ(copy.opened.size(), 1u);
    copy.retain({});
    EXPECT_TRUE(copy.opened.empty());

    const auto text = encodeJson(log);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with("{\"opened\":{\"0A1B2C3D"));
    EXPECT_EQ(decodeJson<BodyAccessLog>(*text), log);
    EXPECT_FALSE(decodeJson<BodyAccessLog>("{}"));
    EXPECT_FALSE(decodeJson<BodyAccessLog>(R"({"opened":{"x":5}})"));

    // Two bodies of one message under different UIDVALIDITY values share a key.
    CachedBody first = body(7, 1, 0);
    CachedBody second = first;
    second.uidValidity = 2;
    EXPECT_NE(first, second);
    EXPECT_EQ(first.key(), second.key());
}

class EvictionProtectionTest : public ::testing::Test {
protected:
    testing::ScratchFolder folder_;
    asio::io_context context_;
    std::shared_ptr<MailCache> cache_ = MailCache::create(folder_ / "Cache", context_.get_executor());
};

TEST_F(EvictionProtectionTest, ProtectsDraftMailboxesFlaggedDraftsAndPiles) {
    const auto summary = [](std::uint32_t uid, std::vector<std::string> flags) {
        MessageSummary s;
        s.uid = uid;
        s.mailbox = "INBOX";
        s.flags = std::move(flags);
        return s;
    };
    cache_->saveMessages(CachedMailbox{1,
                                       {summary(1, {"\\flagged"}), summary(2, {"\\DRAFT"}), summary(3, {"\\Seen"}),
                                        summary(4, {})},
                                       kEpoch},
                         kAnn, "INBOX");
    cache_->saveMessages(CachedMailbox{1, {summary(1, {"\\Flagged"})}, kEpoch}, kBob, "INBOX");
    const std::vector<CachedBody> bodies{body(1, 1, 0),
                                         body(2, 1, 0),
                                         body(3, 1, 0),
                                         body(4, 1, 0),
                                         body(5, 1, 0, kAnn, "Drafts"),
                                         body(6, 1, 0, kAnn, "Piled"),
                                         body(1, 1, 0, kBob)};
    const std::map<std::string, PileEntry> piles{
        {"<a>", PileEntry{.accountID = kAnn, .mailbox = "Piled", .uid = 6}},
        {"<b>", PileEntry{.accountID = kAnn, .mailbox = "Piled", .uid = std::nullopt}},   // no UID: nothing
        {"<c>", PileEntry{.accountID = kAnn, .mailbox = "Nowhere", .uid = 9}},            // no cached body there: nothing
    };
    // Bob is not among the accounts looked at: his flagged message is not read.
    const EvictionProtection protection =
        EvictionProtection::build({kAnn}, *cache_, bodies, {{kAnn, "Drafts"}}, piles);
    std::vector<bool> protectedBodies;
    for (const CachedBody& b : bodies) protectedBodies.push_back(protection.protects(b));
    EXPECT_EQ(protectedBodies, (std::vector<bool>{true, true, false, false, true, true, false}));
    EXPECT_EQ(protection.keys.size(), 3u);
    EXPECT_EQ(protection.draftMailboxes,
              std::unordered_set<std::string>{EvictionProtection::mailboxToken(kAnn, "Drafts")});
    EXPECT_EQ(EvictionProtection::mailboxToken(kAnn, "Drafts"), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F\x1F" "Drafts");

    // Without readable summaries nothing is protected by flags.
    EXPECT_TRUE(EvictionProtection::build({kAnn}, *cache_, {body(1, 1, 0, kAnn, "Other")}, {}, {}).keys.empty());
}

TEST(StorageLimit, CasesTitlesAndRawValues) {
    std::vector<std::string> titles;
    for (const StorageLimit limit : StorageLimit::allCases()) titles.emplace_back(limit.title());
    EXPECT_EQ(titles, (std::vector<std::string>{"512 MB", "1 GB", "2 GB", "5 GB", "No Limit"}));
    EXPECT_EQ(StorageLimit::defaultLimit(), StorageLimit::gb2);
    EXPECT_EQ(StorageLimit::fromRawValue(5368709120), StorageLimit::gb5);
    EXPECT_EQ(StorageLimit::fromRawValue(0), StorageLimit::unlimited);
    EXPECT_EQ(StorageLimit::fromRawValue(1'000'000'000), std::nullopt);
    EXPECT_EQ(StorageLimit(StorageLimit::unlimited).bytes(), std::nullopt);
    EXPECT_EQ(StorageLimit(StorageLimit::mb512).bytes(), 536870912);
    EXPECT_EQ(encodeJson(StorageLimit(StorageLimit::gb1)), "1073741824");
    EXPECT_FALSE(decodeJson<StorageLimit>("12"));
}

TEST(StorageFormat, DecimalUnitsFromKilobytesToGigabytes) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "Zero KB"},          {1, "1 KB"},          {1'499, "1 KB"},          {999'499, "999 KB"},
        {999'999, "1 MB"},       {1'500'000, "1.5 MB"}, {2'000'000, "2 MB"},     {1'234'567'890, "1.23 GB"},
        {5'000'000'000, "5 GB"}, {-2'000, "-2 KB"},     {2'500'000'000'000, "2,500 GB"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(StorageFormat::bytes(count), text) << count;
}

}  // namespace
}  // namespace corvane
