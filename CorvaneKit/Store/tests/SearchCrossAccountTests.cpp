#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Store/MessageLibrary.h"
#include "Store/SearchQuery.h"
#include "StoreTestSupport.h"

namespace corvane {
namespace {

using testing::TempFolder;

MailAccount account(std::string email, std::string name) {
    return MailAccount(Uuid::random(), std::move(email), std::move(name), "user", ServerSettings(),
                       ServerSettings(), false);
}

// Message `uid` of account number `index` is dated index + 3 * uid seconds after a base, so the
// accounts' messages interleave; every message has the word "invoice" and the account's word.
MessageSummary accountMessage(std::size_t index, std::uint32_t uid, const std::string& word) {
    return testing::summary(uid, 1'700'000'000.0 + static_cast<double>(index) + 3.0 * uid, "invoice " + word);
}

class CrossAccountSearchTest : public testing::PoolTest {
protected:
    CrossAccountSearchTest() {
        library = MessageLibrary::create(folder.path(), executor());
        accounts = {account("ann@work.example", "Office WORK Mail"), account("ann@home.example", "Ann Home"),
                    account("me@café.example", "Crème"), account("boss@small.example", "Small Biz")};
        const std::vector<std::string> words{"work", "home", "cafe", "biz"};
        for (std::size_t index = 0; index < accounts.size(); ++index) {
            MailboxSyncWrite write;
            write.mailbox = "INBOX";
            write.uidValidity = 1;
            for (std::uint32_t uid = 1; uid <= 40; ++uid)
                write.messages.push_back(accountMessage(index, uid, words[index]));
            write.serverCount = 40;
            // Queued, not awaited: the search must still see it.
            library->applySyncWrite(std::move(write), accounts[index].id);
        }
    }

    std::vector<MessageSummary> search(std::string_view typed, std::int64_t limit = 1000) {
        return await(library->search(SearchQuery::parse(typed), accounts, limit));
    }

    std::set<Uuid> accountsIn(const std::vector<MessageSummary>& found) const {
        std::set<Uuid> ids;
        for (const MessageSummary& message : found) ids.insert(message.accountID.value_or(Uuid()));
        return ids;
    }

    TempFolder folder;
    std::shared_ptr<MessageLibrary> library;
    std::vector<MailAccount> accounts;
};

TEST_F(CrossAccountSearchTest, MergesEveryStoreNewestFirstUpToTheLimit) {
    const std::vector<MessageSummary> all = search("invoice");
    ASSERT_EQ(all.size(), 160u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), MessageLibrary::newestFirst));
    for (const MessageSummary& message : all) {
        const auto owner = std::find_if(accounts.begin(), accounts.end(),
                                        [&](const MailAccount& a) { return message.accountID == a.id; });
        ASSERT_NE(owner, accounts.end());
        EXPECT_EQ(message.date, accountMessage(owner - accounts.begin(), message.uid, "").date);
    }

    const std::vector<MessageSummary> newest = search("invoice", 10);
    EXPECT_EQ(newest, std::vector<MessageSummary>(all.begin(), all.begin() + 10));
    EXPECT_EQ(search("invoice", 0), std::vector<MessageSummary>{});
}

TEST_F(CrossAccountSearchTest, AccountTermsChooseTheStores) {
    const Uuid work = accounts[0].id, home = accounts[1].id, cafe = accounts[2].id, biz = accounts[3].id;
    struct Case {
        std::string typed;
        std::set<Uuid> searched;
    };
    const std::vector<Case> cases{
        {"invoice account:work", {work}},
        {"invoice account:WORK account:home", {work, home}},
        {"invoice -account:work", {home, cafe, biz}},
        {"invoice account:work -account:office", {}},
        {"invoice account:cafe", {cafe}},  // accents ignored
        {"invoice account:CRÈME", {cafe}},
        {"invoice account:all", {work, home, cafe, biz}},
        {"invoice account:Everywhere", {work, home, cafe, biz}},
        {"invoice -account:all", {work, home, cafe}},  // an ordinary term: "Small" holds "all"
        {"invoice profile:work", {work, home, cafe, biz}},
    };
    for (const Case& c : cases) EXPECT_EQ(accountsIn(search(c.typed)), c.searched) << c.typed;
}

TEST_F(CrossAccountSearchTest, NothingToSearch) {
    EXPECT_TRUE(await(library->search(SearchQuery{}, accounts, 100)).empty());
    EXPECT_TRUE(await(library->search(SearchQuery::parse("invoice"), {}, 100)).empty());

    auto fresh = MessageLibrary::create(folder / "other", executor());
    EXPECT_TRUE(await(fresh->search(SearchQuery{}, accounts, 100)).empty());
    EXPECT_EQ(fresh->openCount(), 0);  // a query without terms opens no store

    await(library->removeStore(accounts[0].id));
    EXPECT_EQ(accountsIn(search("invoice account:work account:home")), std::set<Uuid>{accounts[1].id});
    EXPECT_TRUE(search("invoice account:work").empty());
    EXPECT_EQ(library->lastError(accounts[0].id), std::nullopt);
}

TEST_F(CrossAccountSearchTest, AFailingStoreLeavesTheOthersAndRecordsItsError) {
    std::shared_ptr<MessageStore> broken = await(library->store(accounts[1].id));
    await(broken->close());
    const std::vector<MessageSummary> found = search("invoice");
    EXPECT_EQ(accountsIn(found), (std::set<Uuid>{accounts[0].id, accounts[2].id, accounts[3].id}));
    EXPECT_EQ(found.size(), 120u);
    EXPECT_EQ(library->lastError(accounts[1].id), "SQLite error 21: store closed");
}

TEST(NewestFirst, DateThenUIDThenID) {
    const Uuid a = Uuid::parse("00000000-0000-0000-0000-00000000000A").value();
    const Uuid b = Uuid::parse("00000000-0000-0000-0000-00000000000B").value();
    auto message = [](double seconds, std::uint32_t uid, std::optional<Uuid> owner, std::string mailbox = "INBOX") {
        MessageSummary m = testing::summary(uid, seconds, "x", std::move(mailbox));
        m.accountID = owner;
        return m;
    };
    struct Case {
        MessageSummary first, second;
        bool firstBefore, secondBefore;
    };
    const std::vector<Case> cases{
        {message(20, 1, b), message(10, 9, a), true, false},           // later date first
        {message(10, 9, b), message(10, 1, a), true, false},           // then the higher UID
        {message(10, 5, a), message(10, 5, b), true, false},           // then the smaller id
        {message(10, 5, a, "Caf\u00e9"), message(10, 5, a, "Cafe\u0301"), false, false},  // equivalent ids
        {message(10, 5, a), message(10, 5, a), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageLibrary::newestFirst(c.first, c.second), c.firstBefore);
        EXPECT_EQ(MessageLibrary::newestFirst(c.second, c.first), c.secondBefore);
    }
}

}  // namespace
}  // namespace corvane
