#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Accounts/AtRestProtection.h"
#include "Accounts/MailCache.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

using testing::plantFile;
using testing::readText;
using testing::writeText;
namespace fs = std::filesystem;

const Uuid kAccount = *Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
const Date kUpdated = dateFromSecondsSince1970(1741064767.5);

MessageSummary summary(std::uint32_t uid, std::vector<std::string> flags = {}) {
    MessageSummary s;
    s.uid = uid;
    s.mailbox = "INBOX";
    s.subject = "Hello";
    s.date = kUpdated;
    s.flags = std::move(flags);
    return s;
}

class MailCacheTest : public ::testing::Test {
protected:
    void run(std::function<asio::awaitable<void>()> body) {
        bool done = false;
        auto task = [&]() -> asio::awaitable<void> {
            co_await body();
            done = true;
        };
        asio::co_spawn(context_, task, asio::detached);
        context_.run();
        context_.restart();
        EXPECT_TRUE(done);
    }

    fs::path accountFolder() const { return cache_->root() / "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"; }

    testing::ScratchFolder folder_;
    asio::io_context context_;
    std::shared_ptr<MailCache> cache_ = MailCache::create(folder_ / "Cache", context_.get_executor());
};

TEST(MailCacheNames, EscapesEveryByteButLettersDigitsUnderscoreAndDash) {
    const std::pair<const char*, const char*> cases[] = {
        {"INBOX", "INBOX"},
        {"Sent Items", "Sent%20Items"},
        {"INBOX.Archive", "INBOX%2EArchive"},
        {"Entwürfe", "Entw%C3%BCrfe"},
        {"[Gmail]/All Mail", "%5BGmail%5D%2FAll%20Mail"},
        {"a_b-c%", "a_b-c%25"},
        {"", "_"},
        {"_", "_"},
        {"..", "%2E%2E"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(MailCache::escapedName(path), name) << path;
}

TEST_F(MailCacheTest, MailboxFilesRoundTripAndReadAllOrNothing) {
    EXPECT_EQ(cache_->loadMailboxes(kAccount), std::nullopt);
    EXPECT_EQ(cache_->loadMessages(kAccount, "INBOX"), std::nullopt);

    const std::vector<Mailbox> mailboxes{Mailbox("INBOX", "/", {}, SpecialUse::inbox, 2, 10),
                                         Mailbox("Archive/2024", "/", {"\\Archive"}, std::nullopt, 0, 5)};
    cache_->saveMailboxes(mailboxes, kAccount);
    EXPECT_EQ(cache_->loadMailboxes(kAccount), mailboxes);
    EXPECT_NE(readText(accountFolder() / "mailboxes.json")->find("Archive\\/2024"), std::string::npos);

    const CachedMailbox inbox{7, {summary(1), summary(2)}, kUpdated};
    cache_->saveMessages(inbox, kAccount, "INBOX");
    EXPECT_EQ(cache_->loadMessages(kAccount, "INBOX"), inbox);
    const std::string text = *readText(accountFolder() / "mailbox-INBOX.json");
    EXPECT_NE(text.find("\"updated\":1741064767.5"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);

    // The empty path and "_" share a file.
    cache_->saveMessages(CachedMailbox{1, {}, kUpdated}, kAccount, "");
    EXPECT_TRUE(fs::exists(accountFolder() / "mailbox-_.json"));
    EXPECT_EQ(cache_->loadMessages(kAccount, "_"), (CachedMailbox{1, {}, kUpdated}));

    // Damaged in any way: nothing, and the file stays until the next save.
    const fs::path file = accountFolder() / "mailbox-INBOX.json";
    for (const char* bad : {R"({"uidValidity":7,"messages":[]})", R"({"uidValidity":-1,"messages":[],"updated":0})",
                            R"({"uidValidity":4294967296,"messages":[],"updated":0})", "[]"}) {
        writeText(file, bad);
        EXPECT_EQ(cache_->loadMessages(kAccount, "INBOX"), std::nullopt) << bad;
        EXPECT_TRUE(cache_->cachedSummaries(kAccount, "INBOX").empty());
    }
    std::string oneBad = text;
    oneBad.replace(oneBad.find("\"uid\":2"), 7, "\"uid\":-2");
    writeText(file, oneBad);
    EXPECT_EQ(cache_->loadMessages(kAccount, "INBOX"), std::nullopt);
    EXPECT_EQ(readText(file), oneBad);

    writeText(accountFolder() / "mailboxes.json", "[]");
    EXPECT_EQ(cache_->loadMailboxes(kAccount), std::vector<Mailbox>{});
}

TEST_F(MailCacheTest, BodiesAreKeptPerUidValidity) {
    cache_->saveBody("seven", kAccount, "[Gmail]/All Mail", 7, 42);
    cache_->saveBody("eight", kAccount, "[Gmail]/All Mail", 8, 42);
    EXPECT_TRUE(fs::exists(accountFolder() / "bodies" / "%5BGmail%5D%2FAll%20Mail" / "7-42.eml"));
    EXPECT_EQ(cache_->loadBody(kAccount, "[Gmail]/All Mail", 7, 42), "seven");
    EXPECT_EQ(cache_->loadBody(kAccount, "[Gmail]/All Mail", 8, 42), "eight");
    EXPECT_EQ(cache_->loadBody(kAccount, "[Gmail]/All Mail", 9, 42), std::nullopt);

    cache_->removeAccount(kAccount);
    EXPECT_FALSE(fs::exists(accountFolder()));
    cache_->removeAccount(kAccount);  // nothing there: no complaint
}

TEST_F(MailCacheTest, WritesNarrowTheFoldersUpToTheRoot) {
    const fs::path bodies = accountFolder() / "bodies";
    fs::create_directories(bodies / "INBOX");
    for (const fs::path& f : {cache_->root(), accountFolder(), bodies, bodies / "INBOX"}) ::chmod(f.c_str(), 0755);
    cache_->saveMessages(CachedMailbox{1, {}, kUpdated}, kAccount, "INBOX");
    EXPECT_EQ(testing::modeOf(cache_->root()), 0700u);
    EXPECT_EQ(testing::modeOf(accountFolder()), 0700u);
    EXPECT_EQ(testing::modeOf(bodies), 0755u);  // not on the JSON file's way up

    cache_->saveBody("x", kAccount, "INBOX", 1, 1);
    EXPECT_EQ(testing::modeOf(bodies), 0700u);
    EXPECT_EQ(testing::modeOf(bodies / "INBOX"), 0700u);
    EXPECT_EQ(testing::modeOf(folder_.path()), 0700u);  // above the root: untouched (mkdtemp's 0700)
}

TEST_F(MailCacheTest, QueuedFormsSeeEarlierJobs) {
    run([&]() -> asio::awaitable<void> {
        co_await cache_->flush();
        const CachedMailbox inbox{3, {summary(5)}, kUpdated};
        cache_->saveMessagesAsync(inbox, kAccount, "INBOX");
        const auto loaded = co_await cache_->loadMessagesAsync(kAccount, "INBOX");
        EXPECT_EQ(loaded, inbox);
        cache_->saveMailboxesAsync({Mailbox("INBOX", "/", {}, SpecialUse::inbox, 0, 1)}, kAccount);
        const auto mailboxes = co_await cache_->loadMailboxesAsync(kAccount);
        EXPECT_EQ(mailboxes ? mailboxes->size() : 0u, 1u);
        cache_->saveBodyAsync("raw", kAccount, "INBOX", 3, 5);
        const auto body = co_await cache_->loadBodyAsync(kAccount, "INBOX", 3, 5);
        EXPECT_EQ(body, "raw");
        cache_->removeAccountAsync(kAccount);
        co_await cache_->flush();
        EXPECT_FALSE(fs::exists(accountFolder()));
    });
}

TEST_F(MailCacheTest, StorageListsMeasuresAndRemovesBodies) {
    EXPECT_EQ(cache_->usage(kAccount), CacheUsage{});
    EXPECT_TRUE(cache_->cachedBodies(kAccount).empty());

    cache_->saveMessages(CachedMailbox{7, {summary(42)}, kUpdated}, kAccount, "INBOX");
    cache_->saveBody(std::string(5000, 'x'), kAccount, "INBOX", 7, 42);
    cache_->saveBody("y", kAccount, "", 1, 2);
    const fs::path inbox = accountFolder() / "bodies" / "INBOX";
    for (const char* stray : {"7-42.eml.tmp", "42.eml", "7-42-1.eml", "x-42.eml", "7-42.EML", "--7--43.eml"})
        writeText(inbox / stray, "s");
    writeText(accountFolder() / "bodies" / "stray.eml", "s");
    writeText(accountFolder() / "store.sqlite", std::string(100, 'd'));
    fs::create_directories(accountFolder() / "bodies" / "50%zz%41");
    writeText(accountFolder() / "bodies" / "50%zz%41" / "1-1.eml", "p");
    // A known modification time.
    const struct timeval times[2] = {{1700000000, 0}, {1700000000, 0}};
    ::utimes((inbox / "7-42.eml").c_str(), times);

    std::vector<CachedBody> bodies = cache_->cachedBodies(kAccount);
    std::sort(bodies.begin(), bodies.end(), [](const CachedBody& a, const CachedBody& b) {
        return std::tie(a.mailbox, a.uid) < std::tie(b.mailbox, b.uid);
    });
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0].mailbox, "");
    EXPECT_EQ(bodies[1].mailbox, "50%zzA");
    EXPECT_EQ(bodies[2].key(), (BodyKey{kAccount, "INBOX", 42}));
    EXPECT_EQ(bodies[2].uidValidity, 7u);
    EXPECT_GE(bodies[2].bytes, 5000);
    EXPECT_EQ(bodies[2].stored, dateFromSecondsSince1970(1700000000));
    EXPECT_EQ(bodies[3].uid, 43u);  // empty pieces are dropped
    EXPECT_EQ(bodies[3].uidValidity, 7u);

    const CacheUsage usage = cache_->usage(kAccount);
    EXPECT_GT(usage.index, 0);
    EXPECT_GE(usage.bodies, 5000);
    EXPECT_EQ(usage.total(), usage.index + usage.bodies);

    cache_->removeBodies({bodies[2], bodies[2]});  // the second one is gone already
    EXPECT_FALSE(fs::exists(inbox / "7-42.eml"));
    EXPECT_TRUE(fs::is_directory(inbox));
    cache_->removeAllBodies(kAccount);
    EXPECT_FALSE(fs::exists(accountFolder() / "bodies"));
    EXPECT_EQ(cache_->cachedSummaries(kAccount, "INBOX").size(), 1u);
    EXPECT_EQ(cache_->usage(kAccount).bodies, 0);

    cache_->removeAccount(kAccount);
    EXPECT_EQ(cache_->usage(kAccount), CacheUsage{});
    EXPECT_TRUE(cache_->cachedSummaries(kAccount, "INBOX").empty());
}

// A cache of thousands of bodies is stated and removed over several threads: every file is listed
// once with its own size, a linked folder or file is passed over, and exactly the named bodies go.
TEST_F(MailCacheTest, ThousandsOfBodiesAreListedAndRemovedExactly) {
    constexpr std::uint32_t count = 2400;
    for (std::uint32_t uid = 1; uid <= count; ++uid)
        cache_->saveBody(std::string(uid, 'b'), kAccount, uid % 2 ? "INBOX" : "Archive", 3, uid);
    const fs::path bodies = accountFolder() / "bodies";
    fs::create_symlink(bodies / "INBOX", bodies / "Linked");
    fs::create_symlink(bodies / "INBOX" / "3-1.eml", bodies / "Archive" / "3-9999.eml");

    std::vector<CachedBody> listed = cache_->cachedBodies(kAccount);
    ASSERT_EQ(listed.size(), count);
    std::sort(listed.begin(), listed.end(), [](const CachedBody& a, const CachedBody& b) { return a.uid < b.uid; });
    for (std::uint32_t uid = 1; uid <= count; ++uid) {
        const CachedBody& body = listed[uid - 1];
        ASSERT_EQ(body.uid, uid);
        EXPECT_EQ(body.mailbox, uid % 2 ? "INBOX" : "Archive");
        EXPECT_GE(body.bytes, static_cast<std::int64_t>(uid));
    }

    std::vector<CachedBody> doomed;
    for (const CachedBody& body : listed)
        if (body.uid % 3 != 0) doomed.push_back(body);
    cache_->removeBodies(doomed);
    const std::vector<CachedBody> left = cache_->cachedBodies(kAccount);
    EXPECT_EQ(left.size(), count / 3);
    EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](const CachedBody& body) { return body.uid % 3 == 0; }));
    EXPECT_TRUE(fs::is_symlink(bodies / "Archive" / "3-9999.eml"));
}

// A link planted for the bodies folder, or for a mailbox folder within it, leads listing and
// eviction nowhere: the files it points at are neither listed nor removed.
TEST_F(MailCacheTest, LinkedBodiesFoldersAreNotFollowed) {
    const fs::path outside = folder_ / "Elsewhere";
    fs::create_directories(outside / "INBOX");
    for (std::uint32_t uid = 1; uid <= 600; ++uid) writeText(outside / "INBOX" / ("3-" + std::to_string(uid) + ".eml"), "o");
    const std::vector<CachedBody> named = [] {
        std::vector<CachedBody> bodies;
        for (std::uint32_t uid = 1; uid <= 600; ++uid)
            bodies.push_back(CachedBody{kAccount, "INBOX", 3, uid, 1, CachedBody::distantPast()});
        return bodies;
    }();
    struct Case {
        const char* name;
        fs::path link;
        fs::path target;
    };
    const fs::path bodies = accountFolder() / "bodies";
    for (const Case& c : {Case{"bodies folder", bodies, outside}, Case{"mailbox folder", bodies / "INBOX", outside / "INBOX"}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(bodies);
        fs::create_directories(c.link.parent_path());
        fs::create_directory_symlink(c.target, c.link);
        EXPECT_TRUE(cache_->cachedBodies(kAccount).empty());
        cache_->removeBodies(named);
        std::size_t left = 0;
        for (const auto& entry : fs::directory_iterator(outside / "INBOX")) left += entry.is_regular_file();
        EXPECT_EQ(left, 600u);
    }
}

// A link planted for the account folder, its bodies folder or a mailbox folder within it leads
// no write outside the cache: bodies, mailbox lists and summaries are refused rather than written
// where the link points, and what stands there stays untouched.
TEST_F(MailCacheTest, WritesRefuseLinkedFolders) {
    const fs::path outside = folder_ / "Elsewhere";
    struct Case {
        const char* name;
        fs::path link;
    };
    const fs::path account = accountFolder();
    for (const Case& c : {Case{"account folder", account}, Case{"bodies folder", account / "bodies"},
                          Case{"mailbox folder", account / "bodies" / "INBOX"}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(account);
        fs::remove_all(outside);
        fs::create_directories(outside);
        fs::create_directories(c.link.parent_path());
        fs::create_directory_symlink(outside, c.link);

        cache_->saveBody("raw message", kAccount, "INBOX", 3, 1);
        cache_->saveMessages(CachedMailbox{3, {summary(1)}, kUpdated}, kAccount, "INBOX");
        cache_->saveMailboxes({Mailbox("INBOX", std::nullopt, {}, std::nullopt, 0, 0)}, kAccount);
        bool flushed = false;
        cache_->saveBodyAsync("raw message", kAccount, "INBOX", 3, 2);
        run([&]() -> asio::awaitable<void> {
            co_await cache_->flush();
            flushed = true;
        });
        EXPECT_TRUE(flushed);

        EXPECT_TRUE(fs::is_empty(outside));
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(cache_->loadBody(kAccount, "INBOX", 3, 1), std::nullopt);
    }
    // Unlinked, the same writes land in the cache.
    fs::remove_all(account);
    cache_->saveBody("raw message", kAccount, "INBOX", 3, 1);
    cache_->saveMessages(CachedMailbox{3, {summary(1)}, kUpdated}, kAccount, "INBOX");
    EXPECT_EQ(cache_->loadBody(kAccount, "INBOX", 3, 1), "raw message");
    EXPECT_EQ(cache_->cachedSummaries(kAccount, "INBOX").size(), 1u);
}

// A body save killed before its rename leaves ".<name>.tmp-<hex>" beside the bodies. Such files
// hold no cached message and eviction never removes them, so they must not count against the
// limit; the sweep before an eviction (one account) and at start (the whole root) removes them
// once they are stale.
TEST_F(MailCacheTest, LeftoverTemporariesAreNotCountedAndAreSweptWhenStale) {
    const Date now = dateFromSecondsSince1970(1800000000);
    const auto writeAged = [&](const fs::path& file, std::chrono::minutes age) {
        plantFile(file, now - age, std::string(64 * 1024, 't'));
    };
    cache_->saveMessages(CachedMailbox{7, {summary(42)}, kUpdated}, kAccount, "INBOX");
    cache_->saveBody(std::string(5000, 'x'), kAccount, "INBOX", 7, 42);
    const CacheUsage clean = cache_->usage(kAccount);

    const fs::path inbox = accountFolder() / "bodies" / "INBOX";
    const fs::path staleBody = inbox / ".7-43.eml.tmp-0123456789ABCDEF";
    const fs::path freshBody = inbox / ".7-44.eml.tmp-FEDCBA9876543210";
    const fs::path staleIndex = accountFolder() / ".mailbox-INBOX.json.tmp-00000000DEADBEEF";
    const fs::path otherAccount = cache_->root() / "0F0F0F0F-0000-4000-8000-000000000000" / "bodies" / "X" /
                                  ".1-1.eml.tmp-AAAAAAAAAAAAAAAA";
    writeAged(staleBody, std::chrono::minutes(60));
    writeAged(freshBody, std::chrono::minutes(1));
    writeAged(staleIndex, std::chrono::minutes(60));
    writeAged(otherAccount, std::chrono::minutes(60));

    EXPECT_EQ(cache_->usage(kAccount), clean);
    EXPECT_EQ(cache_->cachedBodies(kAccount).size(), 1u);

    cache_->removeStaleTemporaries(kAccount, now);
    EXPECT_FALSE(fs::exists(staleBody));
    EXPECT_FALSE(fs::exists(staleIndex));
    EXPECT_TRUE(fs::exists(freshBody));  // a save may still be writing it
    EXPECT_TRUE(fs::exists(otherAccount));
    EXPECT_EQ(cache_->loadBody(kAccount, "INBOX", 7, 42), std::string(5000, 'x'));
    EXPECT_EQ(cache_->cachedSummaries(kAccount, "INBOX").size(), 1u);

    EXPECT_EQ(cache_->removeStaleTemporaries(now + std::chrono::hours(1)), 2u);
    EXPECT_FALSE(fs::exists(freshBody));
    EXPECT_FALSE(fs::exists(otherAccount));
    EXPECT_EQ(cache_->usage(kAccount), clean);
}

TEST_F(MailCacheTest, HardeningNarrowsFilesAndMarksTheRoot) {
    cache_->saveBody("x", kAccount, "INBOX", 1, 1);
    const fs::path body = accountFolder() / "bodies" / "INBOX" / "1-1.eml";
    const fs::path other = accountFolder() / "other";
    const fs::path tight = accountFolder() / "tight";
    writeText(other, "");
    writeText(tight, "");
    ::chmod(body.c_str(), 0644);
    ::chmod(other.c_str(), 0640);
    ::chmod(tight.c_str(), 0600);
    ::chmod(accountFolder().c_str(), 0755);
    EXPECT_EQ(AtRestProtection::tightenFiles(cache_->root()), 2);
    EXPECT_EQ(testing::modeOf(body), 0600u);
    EXPECT_EQ(testing::modeOf(other), 0600u);
    EXPECT_EQ(AtRestProtection::tightenFiles(folder_ / "nowhere"), 0);

    EXPECT_EQ(AtRestProtection::isExcludedFromBackup(cache_->root()), false);
    cache_->hardenAtRest();
    EXPECT_EQ(testing::modeOf(accountFolder()), 0700u);
    EXPECT_EQ(AtRestProtection::isExcludedFromBackup(cache_->root()), true);
    EXPECT_TRUE(readText(cache_->root() / "CACHEDIR.TAG")->starts_with("Signature: 8a477f597d28d172789f06886806bc55"));
    EXPECT_EQ(AtRestProtection::isExcludedFromBackup(folder_ / "nowhere"), std::nullopt);
    EXPECT_FALSE(AtRestProtection::excludeFromBackup(body));

    EXPECT_TRUE(AtRestProtection::shouldExcludeFromBackup("Cache"));
    EXPECT_TRUE(AtRestProtection::shouldExcludeFromBackup("Logos"));
    EXPECT_FALSE(AtRestProtection::shouldExcludeFromBackup("cache"));
    EXPECT_FALSE(AtRestProtection::shouldExcludeFromBackup("Outbox"));
}

}  // namespace
}  // namespace corvane
