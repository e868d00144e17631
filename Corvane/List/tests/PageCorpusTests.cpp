// The list pages' name and the summary of the store's mail that tells a page when to build its
// contents again: which store changes move it, and which leave a page's build alone.
#include "List/qt/PageCorpus.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Kit/tests/QtTestApp.h"
#include "List/core/ListPage.h"
#include "List/core/PageCorpusKey.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

TEST(ListPages, OnlyTheExactNameGivesAPage) {
    struct Case {
        const char* raw;
        std::optional<ListPage> page;
    };
    for (const auto& [raw, page] : {Case{"subscriptions", ListPage::subscriptions}, Case{"attachments", ListPage::attachments},
                                    Case{"Attachments", std::nullopt}, Case{"attachments ", std::nullopt},
                                    Case{"", std::nullopt}, Case{"subscription", std::nullopt}}) {
        EXPECT_EQ(ListPages::from(raw), page) << '"' << raw << '"';
        if (page) {
            EXPECT_EQ(ListPages::rawValue(*page), raw);
        }
    }
}

class PageCorpusTest : public StoreHarness {
protected:
    MailAccount work = makeAccount("work@example.test");
    MailAccount home = makeAccount("home@example.test");

    void SetUp() override { test::qtApp(); }

    MailStore& startWith(const std::vector<MailAccount>& accounts) {
        writeAccounts(accounts);
        for (const auto& account : accounts) {
            givePassword(account);
            writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
        }
        auto& store = start();
        settle();
        return store;
    }
    static std::vector<MessageSummary> inbox(const MailAccount& account, std::uint32_t newest, std::uint32_t count) {
        std::vector<MessageSummary> list;
        for (std::uint32_t uid = newest; uid > newest - count; --uid) list.push_back(message(uid, "INBOX", account.id, {"\\Seen"}));
        return list;
    }
};

TEST_F(PageCorpusTest, WithoutAccountsOnlyTheLoadedListCounts) {
    auto& store = startWith({});
    store.setMessages({message(2, "INBOX", std::nullopt), message(1, "INBOX", std::nullopt)});
    const auto key = PageCorpusKey::of(store);
    EXPECT_TRUE(key.counts.empty());
    EXPECT_TRUE(key.newest.empty());
    EXPECT_TRUE(key.scope.empty());
    EXPECT_EQ(key.messages, 2);
}

TEST_F(PageCorpusTest, EachAccountGivesItsInboxListsLengthAndNewestInTheStoresOrder) {
    auto& store = startWith({work, home});
    store.setInboxLists(home.id, inbox(home, 40, 3));
    const auto key = PageCorpusKey::of(store);
    // The work account has no inbox list yet: 0 and 0.
    EXPECT_EQ(key.counts, (std::vector<std::int64_t>{0, 3}));
    EXPECT_EQ(key.newest, (std::vector<std::uint32_t>{0, 40}));
    EXPECT_EQ(key.scope, (std::vector<Uuid>{work.id, home.id}));
    store.setInboxLists(work.id, {});
    EXPECT_EQ(PageCorpusKey::of(store).newest, (std::vector<std::uint32_t>{0, 40}));
    EXPECT_EQ(PageCorpusKey::of(store).hash(), PageCorpusKey::of(store).hash());
}

// A page watching the store builds again exactly when the summary changes.
TEST_F(PageCorpusTest, APageBuildsAgainForNewMailAndProfilesButNotForAReadMark) {
    auto& store = startWith({work, home});
    store.setInboxLists(work.id, inbox(work, 10, 5));
    store.setInboxLists(home.id, inbox(home, 20, 5));
    settle();
    PageCorpus corpus;
    corpus.setStore(&store);
    QSignalSpy rebuilds(&corpus, &PageCorpus::rebuild);
    const auto before = *corpus.key();

    // Marking a message read: same messages, same key.
    auto read = inbox(work, 10, 5);
    read[2].flags = {};
    store.setInboxLists(work.id, read);
    store.setInboxLists(work.id, inbox(work, 10, 5));
    settle();
    EXPECT_EQ(rebuilds.count(), 0);

    // A new message at the top of one account's inbox list: its newest and count change, once.
    store.setInboxLists(work.id, inbox(work, 11, 6));
    settle();
    EXPECT_EQ(rebuilds.count(), 1);
    EXPECT_EQ(corpus.key()->newest, (std::vector<std::uint32_t>{11, 20}));
    EXPECT_EQ(corpus.key()->counts, (std::vector<std::int64_t>{6, 5}));
    EXPECT_EQ(corpus.key()->scope, before.scope);

    // Another profile: only the accounts in view change, and the page builds again.
    store.profileCenter().update([&](ProfileBook& book) {
        MailProfile solo = book.makeProfile("Home", {home.id});
        book.save(solo);
        book.selectProfile(solo.id);
    });
    settle();
    EXPECT_EQ(rebuilds.count(), 2);
    EXPECT_EQ(corpus.key()->scope, (std::vector<Uuid>{home.id}));
    EXPECT_EQ(corpus.key()->newest, (std::vector<std::uint32_t>{11, 20}));
    EXPECT_EQ(corpus.revision(), 3);
}

}  // namespace
}  // namespace corvane
