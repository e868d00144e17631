#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Accounts/LocalJSONStore.h"
#include "Organize/ProfileBook.h"
#include "Platform/Logger.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

MailProfile profile(std::string name, std::vector<Uuid> accounts, bool includeInAll = true,
                    std::int64_t colour = 0) {
    MailProfile made;
    made.id = Uuid::random();
    made.name = std::move(name);
    made.accountIDs = std::move(accounts);
    made.includeInAll = includeInAll;
    made.colorIndex = colour;
    return made;
}

class ProfileBookTest : public ::testing::Test {
protected:
    const Uuid a_ = Uuid::random(), b_ = Uuid::random(), c_ = Uuid::random(), d_ = Uuid::random();
};

TEST_F(ProfileBookTest, OrderedAndVisibleAccounts) {
    ProfileBook book;
    book.accountOrder = {b_, a_, b_};  // the second B is ignored
    EXPECT_EQ(book.ordered({a_, c_, b_, d_}), (std::vector<Uuid>{b_, a_, c_, d_}));
    EXPECT_EQ(book.ordered({c_, a_, c_}), (std::vector<Uuid>{a_, c_, c_}));  // repeats kept

    book.accountOrder = {};
    const MailProfile work = profile("Work", {a_, b_});
    const MailProfile personal = profile("Private", {c_, b_}, false);
    const MailProfile empty = profile("Empty", {});
    book.profiles = {work, personal, empty};
    const std::vector<Uuid> all{a_, b_, c_, d_};
    EXPECT_EQ(book.visibleAccounts(all, std::nullopt), (std::vector<Uuid>{a_, b_, d_}));
    EXPECT_EQ(book.visibleAccounts(all, personal.id), (std::vector<Uuid>{b_, c_}));  // the user's order
    EXPECT_EQ(book.visibleAccounts(all, empty.id), std::vector<Uuid>{});
    EXPECT_EQ(book.visibleAccounts(all, Uuid::random()), all);

    book.selectProfile(work.id);
    EXPECT_EQ(book.visibleAccounts(all), (std::vector<Uuid>{a_, b_}));
    EXPECT_EQ(book.total(std::nullopt, all, {{a_, 2}, {c_, 5}, {d_, 7}}), 9);  // C is left out of All
    EXPECT_EQ(book.profilesContaining(b_), (std::vector<MailProfile>{work, personal}));
}

TEST_F(ProfileBookTest, SelectionShortcutsBadgesAndInboxes) {
    ProfileBook book;
    const MailProfile p1 = profile("One", {}), p2 = profile("Two", {}), p3 = profile("Three", {});
    book.profiles = {p1, p2, p3};
    EXPECT_EQ(book.profileID(0), std::optional<std::optional<Uuid>>(std::optional<Uuid>()));
    EXPECT_EQ(book.profileID(3), std::optional<std::optional<Uuid>>(p3.id));
    for (const std::int64_t none : {4, 10, -1}) EXPECT_FALSE(book.profileID(none)) << none;

    book.selectProfile(Uuid::random());
    EXPECT_FALSE(book.selectedProfileID);
    book.selectProfile(p2.id);
    ASSERT_TRUE(book.selectedProfile());
    EXPECT_EQ(book.selectedProfile()->name, "Two");
    book.deleteProfile(p2.id);
    EXPECT_FALSE(book.selectedProfileID);
    EXPECT_EQ(book.profiles.size(), 2u);

    book.badges[a_.string()] = AccountBadge{};
    EXPECT_FALSE(book.badge(a_));  // stored, but with no part
    book.setBadge(AccountBadge("star", std::nullopt, std::nullopt), a_);
    EXPECT_EQ(book.badge(a_)->symbol, "star");
    book.setBadge(AccountBadge{}, a_);
    EXPECT_FALSE(book.badges.contains(a_.string()));

    for (const auto& [count, shows] :
         std::vector<std::pair<int, bool>>{{1, false}, {2, true}, {5, true}, {6, false}})
        EXPECT_EQ(book.showsAccountInboxesFor(count), shows) << count;
    book.showsAccountInboxes = true;
    EXPECT_FALSE(book.showsAccountInboxesFor(1));
    EXPECT_TRUE(book.showsAccountInboxesFor(8));

    SidebarExpansion expansion;
    EXPECT_TRUE(expansion.isAccountExpanded(a_, 5, std::nullopt));
    EXPECT_FALSE(expansion.isAccountExpanded(a_, 6, std::nullopt));
    EXPECT_TRUE(expansion.isAccountExpanded(a_, 6, a_));
    EXPECT_FALSE(expansion.isAccountExpanded(b_, 6, a_));
    expansion.setAccount(b_, true);
    expansion.setAccounts({a_}, false);
    EXPECT_TRUE(expansion.isAccountExpanded(b_, 6, a_));
    EXPECT_FALSE(expansion.isAccountExpanded(a_, 1, a_));
    EXPECT_TRUE(expansion.isSectionExpanded("favorites"));
    expansion.setSection("favorites", false);
    EXPECT_FALSE(expansion.isSectionExpanded("favorites"));
}

TEST_F(ProfileBookTest, FavouritesSaveColoursAndPrune) {
    ProfileBook book;
    book.favoriteOrder = {UnifiedFolder::trash, UnifiedFolder::flagged, UnifiedFolder::trash};
    const std::vector<UnifiedFolder> effective{
        UnifiedFolder::trash, UnifiedFolder::flagged, UnifiedFolder::snoozed, UnifiedFolder::drafts,
        UnifiedFolder::sent,  UnifiedFolder::archive, UnifiedFolder::allMail, UnifiedFolder::junk};
    EXPECT_EQ(book.effectiveFavoriteOrder(), effective);
    book.setFavorite(UnifiedFolder::flagged, true);
    EXPECT_EQ(book.unifiedFolders({UnifiedFolder::flagged, UnifiedFolder::junk, UnifiedFolder::trash}),
              (std::vector<UnifiedFolder>{UnifiedFolder::trash, UnifiedFolder::junk}));
    EXPECT_TRUE(book.unifiedFolders({}).empty());

    // Colours: the first free slot, or the count modulo 24 when all are used.
    for (std::int64_t colour = 0; colour < 24; ++colour)
        book.profiles.push_back(profile("P", {}, true, colour));
    EXPECT_EQ(book.makeProfile("New", {}).colorIndex, 0);
    book.profiles = {profile("A", {}, true, 0), profile("B", {}, true, 1), profile("C", {}, true, 25),
                     profile("D", {}, true, -1)};
    const MailProfile made = book.makeProfile(" New ", {a_, a_});
    EXPECT_EQ(made.colorIndex, 2);
    EXPECT_EQ(made.name, " New ");
    EXPECT_EQ(made.accountIDs, (std::vector<Uuid>{a_, a_}));

    book.profiles.clear();
    book.save(made);
    ASSERT_EQ(book.profiles.size(), 1u);
    EXPECT_EQ(book.profiles[0].accountIDs, std::vector<Uuid>{a_});
    MailProfile renamed = book.profiles[0];
    renamed.name = "Renamed";
    book.save(renamed);
    book.save(profile("Other", {b_}));
    ASSERT_EQ(book.profiles.size(), 2u);
    EXPECT_EQ(book.profiles[0].name, "Renamed");
    book.setAccount(b_, renamed.id, true);
    book.setAccount(b_, renamed.id, true);
    EXPECT_EQ(book.profiles[0].accountIDs, (std::vector<Uuid>{a_, b_}));

    // Pruning: nothing dangling changes nothing; a removed account is forgotten everywhere.
    book.accountOrder = {b_, a_};
    book.setBadge(AccountBadge("star", std::nullopt, std::nullopt), b_);
    book.expansion.setAccount(b_, false);
    book.expansion.setSection("accounts", false);
    book.selectProfile(book.profiles[1].id);
    const ProfileBook before = book;
    EXPECT_FALSE(book.prune({a_, b_}));
    EXPECT_EQ(book, before);
    EXPECT_TRUE(book.prune({a_}));
    EXPECT_EQ(book.accountOrder, std::vector<Uuid>{a_});
    EXPECT_EQ(book.profiles[0].accountIDs, std::vector<Uuid>{a_});
    EXPECT_TRUE(book.profiles[1].accountIDs.empty());  // the profile stays
    EXPECT_TRUE(book.badges.empty());
    EXPECT_TRUE(book.expansion.accounts.empty());
    EXPECT_FALSE(book.expansion.isSectionExpanded("accounts"));
    EXPECT_EQ(book.selectedProfileID, book.profiles[1].id);
}

TEST_F(ProfileBookTest, JsonForm) {
    ProfileBook book;
    EXPECT_EQ(
        encodeJson(book).value_or(""),
        R"({"accountOrder":[],"badges":{},"expansion":{"accounts":{},"sections":{}},"favoriteOrder":[],)"
        R"("hiddenFavorites":[],"profiles":[],"version":1})");
    book.hiddenFavorites = {UnifiedFolder::trash, UnifiedFolder::allMail, UnifiedFolder::flagged};
    book.favoriteOrder = {UnifiedFolder::junk, UnifiedFolder::junk};
    book.profiles = {profile("Work", {a_})};
    book.selectedProfileID = book.profiles[0].id;
    book.accountOrder = {b_, a_};
    book.setBadge(AccountBadge(std::nullopt, "\U0001F680", "W"), a_);
    book.expansion.setAccount(a_, false);
    book.expansion.setSection("inboxes", true);
    book.showsAccountInboxes = false;
    book.version = 7;  // kept as read
    const auto coded = encodeJson(book);
    ASSERT_TRUE(coded);
    EXPECT_NE(coded->find(R"("hiddenFavorites":["allMail","flagged","trash"])"), std::string::npos) << *coded;
    EXPECT_NE(coded->find(R"("favoriteOrder":["junk","junk"])"), std::string::npos) << *coded;
    const auto decoded = decodeJson<ProfileBook>(*coded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, book);
    EXPECT_EQ(std::hash<ProfileBook>{}(*decoded), std::hash<ProfileBook>{}(book));

    const auto read = decodeJson<ProfileBook>(R"({"hiddenFavorites":["junk","Junk","spam"],)"
                                              R"("favoriteOrder":["trash","flagged","trash","x"],)"
                                              R"("selectedProfileID":")" +
                                              Uuid::random().string() +
                                              R"(","version":"one","showsAccountInboxes":"yes"})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->hiddenFavorites, std::set<UnifiedFolder>{UnifiedFolder::junk});
    EXPECT_EQ(read->favoriteOrder, (std::vector<UnifiedFolder>{UnifiedFolder::trash, UnifiedFolder::flagged,
                                                               UnifiedFolder::trash}));
    EXPECT_FALSE(read->selectedProfileID);  // names no profile
    EXPECT_EQ(read->version, 1);
    EXPECT_FALSE(read->showsAccountInboxes);
    EXPECT_EQ(decodeJson<ProfileBook>("{}"), ProfileBook{});
    EXPECT_FALSE(decodeJson<ProfileBook>("[]"));
}

// One damaged entry must not cost the user every profile (and, with the next save, the file):
// the readable entries stay, the loader keeps a copy of the bytes, and the log says where the
// damage was without quoting the file.
TEST_F(ProfileBookTest, DamagedEntriesAreDroppedOneByOneAndTheFileIsKeptAside) {
    testing::ScratchFolder folder;
    asio::io_context context;
    const auto file = folder / "Profiles.json";
    const std::string work = profile("Work", {a_}).id.string();
    testing::writeText(file,
                       R"({"schemaVersion":1,"version":1,"profiles":[{"id":")" + work +
                           R"(","name":"Work","accountIDs":[")" + a_.string() +
                           R"(","secret-account-text"]},{"name":"Private-Secret"},)"
                           R"({"id":")" +
                           b_.string() +
                           R"(","name":"Home"}],)"
                           R"("accountOrder":[")" +
                           b_.string() + R"(",42,")" + a_.string() +
                           R"("],)"
                           R"("badges":{")" +
                           a_.string() +
                           R"(":{"symbol":"star"},"x":{"emoji":7}},)"
                           R"("expansion":{"accounts":{"k":true,"j":"open"},"sections":{"inboxes":false}}})");
    const LocalJSONStore<ProfileBook> store(file, context.get_executor());
    const Logger::Capture capture;
    const auto loaded = store.loadChecked();
    ASSERT_TRUE(loaded.isRecovered());
    const ProfileBook book = *loaded.value();
    ASSERT_EQ(book.profiles.size(), 2u);
    EXPECT_EQ(book.profiles[0].name, "Work");
    EXPECT_EQ(book.profiles[0].accountIDs, std::vector<Uuid>{a_});
    EXPECT_EQ(book.profiles[1].name, "Home");
    EXPECT_EQ(book.accountOrder, (std::vector<Uuid>{b_, a_}));
    EXPECT_EQ(book.badges.size(), 1u);
    EXPECT_EQ(book.expansion.accounts, (std::map<std::string, bool>{{"k", true}}));
    EXPECT_EQ(book.expansion.sections, (std::map<std::string, bool>{{"inboxes", false}}));

    ASSERT_TRUE(loaded.problem() && loaded.problem()->backup);
    EXPECT_EQ(testing::readText(*loaded.problem()->backup), testing::readText(file));
    EXPECT_TRUE(capture.contains("ProfileBook: dropped profiles[1]"));
    EXPECT_TRUE(capture.contains("ProfileBook: dropped accountOrder[1]"));
    EXPECT_TRUE(capture.contains("Profiles.json: 5 entries couldn't be read"));
    EXPECT_FALSE(capture.contains("Secret") || capture.contains("secret") || capture.contains("open"));
    ASSERT_TRUE(store.save(book));  // the copy made, saving over the original is allowed
}

}  // namespace
}  // namespace corvane
