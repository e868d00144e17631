#include "Accounts/CacheEvictionRun.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "Accounts/MailCache.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;
using std::chrono::minutes;
using testing::plantFile;
using testing::setModified;

const Uuid kAnn = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const Uuid kBob = *Uuid::parse("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");

// Saves killed before their rename leave temporaries that nothing lists, counts or evicts; each
// eviction sweeps the stale ones of the accounts it looks at before it lists their bodies.
TEST(CacheEvictionRun, SweepsTheAccountsStaleTemporariesFirstThenRemovesThePlannedBodies) {
    const testing::ScratchFolder root;
    asio::io_context context;
    const auto cache = MailCache::create(root.path(), context.get_executor());
    const Date now = dateFromSecondsSince1970(1800000000);
    const fs::path inbox = root.path() / kAnn.string() / "bodies" / "INBOX";
    for (std::uint32_t uid = 1; uid <= 3; ++uid) {
        cache->saveBody(std::string(3000, 'm'), kAnn, "INBOX", 7, uid);
        setModified(inbox / ("7-" + std::to_string(uid) + ".eml"), now - hours(4 - uid));  // 1 is the oldest
    }
    const fs::path staleBody = inbox / ".7-4.eml.tmp-0123456789ABCDEF";
    const fs::path staleList = root.path() / kAnn.string() / ".mailboxes.json.tmp-00000000DEADBEEF";
    const fs::path fresh = inbox / ".7-5.eml.tmp-FEDCBA9876543210";
    const fs::path otherAccount =
        root.path() / kBob.string() / "bodies" / "X" / ".1-1.eml.tmp-AAAAAAAAAAAAAAAA";
    plantFile(staleBody, now - hours(3));
    plantFile(staleList, now - hours(3));
    plantFile(fresh, now - minutes(1));  // a save may still be writing it
    plantFile(otherAccount, now - hours(3));

    // Without a limit no body goes, but the sweep runs all the same.
    const auto unlimited =
        CacheEvictionRun::perform(*cache, {kAnn}, {}, {}, std::nullopt, BodyAccessLog{}, now);
    EXPECT_TRUE(unlimited.evicted.empty());
    EXPECT_EQ(unlimited.remaining.size(), 3u);
    EXPECT_FALSE(fs::exists(staleBody));
    EXPECT_FALSE(fs::exists(staleList));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(otherAccount));  // not an account of this run

    std::int64_t total = 0;
    for (const CachedBody& body : cache->cachedBodies(kAnn)) total += body.bytes;
    const auto run = CacheEvictionRun::perform(*cache, {kAnn}, {}, {}, total - 1, BodyAccessLog{}, now);
    ASSERT_EQ(run.evicted.size(), 1u);
    EXPECT_EQ(run.evicted[0].uid, 1u);
    EXPECT_FALSE(fs::exists(inbox / "7-1.eml"));
    std::vector<std::uint32_t> remaining;
    for (const BodyKey& key : run.remaining) remaining.push_back(key.uid);
    std::sort(remaining.begin(), remaining.end());
    EXPECT_EQ(remaining, (std::vector<std::uint32_t>{2, 3}));
    EXPECT_TRUE(fs::exists(fresh));
}

// What the reader shows stays, however long ago it was last used: the next oldest goes instead.
TEST(CacheEvictionRun, KeepsTheBodiesTheCallerNamesWhateverTheirLastUse) {
    const testing::ScratchFolder root;
    asio::io_context context;
    const auto cache = MailCache::create(root.path(), context.get_executor());
    const Date now = dateFromSecondsSince1970(1800000000);
    const fs::path inbox = root.path() / kAnn.string() / "bodies" / "INBOX";
    for (std::uint32_t uid = 1; uid <= 3; ++uid) {
        cache->saveBody(std::string(3000, 'm'), kAnn, "INBOX", 7, uid);
        setModified(inbox / ("7-" + std::to_string(uid) + ".eml"), now - hours(4 - uid));
    }
    std::int64_t total = 0;
    for (const CachedBody& body : cache->cachedBodies(kAnn)) total += body.bytes;
    const auto run = CacheEvictionRun::perform(*cache, {kAnn}, {}, {}, total - 1, BodyAccessLog{}, now,
                                               {BodyKey{kAnn, "INBOX", 1}});
    ASSERT_EQ(run.evicted.size(), 1u);
    EXPECT_EQ(run.evicted[0].uid, 2u);
    EXPECT_TRUE(fs::exists(inbox / "7-1.eml"));
}

}  // namespace
}  // namespace corvane
