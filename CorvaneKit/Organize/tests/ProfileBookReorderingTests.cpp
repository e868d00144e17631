#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Organize/ProfileBook.h"
#include "Organize/SidebarOrder.h"

namespace corvane {
namespace {

std::vector<std::string> keys(const char* letters) {
    std::vector<std::string> out;
    for (const char* c = letters; *c; ++c) out.emplace_back(1, *c);
    return out;
}

TEST(SidebarOrder, MovedItems) {
    const struct {
        std::set<std::size_t> offsets;
        std::size_t destination;
        const char* expected;
    } cases[] = {
        {{0}, 3, "BCAD"}, {{3}, 0, "DABC"},    {{1, 2}, 4, "ADBC"}, {{1}, 1, "ABCD"},
        {{1}, 2, "ABCD"}, {{0, 3}, 2, "BADC"}, {{0}, 99, "BCDA"},  // past the end: the end
        {{}, 0, "ABCD"},  {{7}, 0, "ABCD"},                        // an offset outside is ignored
    };
    for (const auto& c : cases) {
        EXPECT_EQ(movedItems(keys("ABCD"), c.offsets, c.destination), keys(c.expected)) << c.expected;
        SidebarOrder order{keys("XYZ")};
        order.move(keys("ABCD"), c.offsets, c.destination);
        EXPECT_EQ(order.ids, keys(c.expected));  // only the displayed keys remain
    }
}

TEST(SidebarOrder, OrderedAndJson) {
    const auto self = [](const std::string& key) { return key; };
    EXPECT_EQ(SidebarOrder::ordered(keys("CAB"), {}, self), keys("CAB"));
    EXPECT_EQ(SidebarOrder::ordered(keys("ABC"), keys("BAB"), self), keys("BAC"));
    EXPECT_EQ(SidebarOrder::ordered(keys("EDCBA"), keys("XBQ"), self), keys("BEDCA"));
    EXPECT_EQ(SidebarOrder::ordered(keys("ABAB"), keys("B"), self), keys("BBAA"));  // equal keys keep order

    EXPECT_EQ(encodeJson(SidebarOrder{{"toReply", "pin:X"}}).value_or(""), R"({"ids":["toReply","pin:X"]})");
    EXPECT_EQ(decodeJson<SidebarOrder>(R"({"ids":["a"]})"), SidebarOrder{{"a"}});
    EXPECT_FALSE(decodeJson<SidebarOrder>("{}"));
    EXPECT_FALSE(decodeJson<SidebarOrder>(R"({"ids":[1]})"));
}

class ProfileBookReordering : public ::testing::Test {
protected:
    ProfileBookReordering() {
        for (const char* name : {"P", "Q", "R", "S"}) {
            MailProfile made;
            made.id = Uuid::random();
            made.name = name;
            book_.profiles.push_back(made);
        }
    }
    std::string names() const {
        std::string out;
        for (const MailProfile& each : book_.profiles) out += each.name;
        return out;
    }
    const Uuid& id(std::size_t index) const { return book_.profiles[index].id; }

    ProfileBook book_;
    const Uuid a_ = Uuid::random(), b_ = Uuid::random(), c_ = Uuid::random(), d_ = Uuid::random();
};

TEST_F(ProfileBookReordering, Profiles) {
    book_.moveProfile(id(0), id(2));
    EXPECT_EQ(names(), "QRPS");
    book_.moveProfile(id(3), id(0));
    EXPECT_EQ(names(), "SQRP");
    book_.moveProfile(id(1), id(1));
    book_.moveProfile(Uuid::random(), id(1));
    book_.moveProfile(id(1), Uuid::random());
    EXPECT_EQ(names(), "SQRP");
    book_.moveProfiles({0, 1}, 4);
    EXPECT_EQ(names(), "RPSQ");
    book_.moveProfiles({4}, 0);  // out of range
    book_.moveProfiles({0}, 5);
    EXPECT_EQ(names(), "RPSQ");
}

TEST_F(ProfileBookReordering, AccountsInsideAFilteredList) {
    book_.accountOrder = {a_, b_, c_, d_};
    book_.profiles[0].accountIDs = {a_, c_, d_};
    book_.profiles[1].accountIDs = {d_, b_, a_};
    const Uuid gone = Uuid::random();
    book_.profiles[2].accountIDs = {gone, c_};
    const std::vector<Uuid> all{a_, b_, c_, d_};
    // D to the top of the list of one profile [A, C, D]: B, not shown, keeps its slot.
    book_.moveAccounts({a_, c_, d_}, all, {2}, 0);
    EXPECT_EQ(book_.accountOrder, (std::vector<Uuid>{d_, b_, a_, c_}));
    EXPECT_EQ(book_.profiles[0].accountIDs, (std::vector<Uuid>{d_, a_, c_}));
    EXPECT_EQ(book_.profiles[1].accountIDs, (std::vector<Uuid>{d_, b_, a_}));
    EXPECT_EQ(book_.profiles[2].accountIDs, (std::vector<Uuid>{c_, gone}));  // unknown ones after

    // accountOrder becomes exactly the given accounts: stale entries go, new ones join.
    const Uuid added = Uuid::random();
    book_.accountOrder.push_back(gone);
    book_.moveAccounts({d_, b_}, {a_, b_, c_, d_, added}, {1}, 0);
    EXPECT_EQ(book_.accountOrder, (std::vector<Uuid>{b_, d_, a_, c_, added}));

    const std::vector<Uuid> shown{b_, d_, a_};
    const std::vector<Uuid> before = book_.accountOrder;
    book_.moveAccount(b_, -1, shown, all);
    book_.moveAccount(a_, 1, shown, all);
    book_.moveAccount(c_, 1, shown, all);  // not shown
    EXPECT_EQ(book_.accountOrder, before);
    book_.moveAccount(b_, 2, shown, all);
    EXPECT_EQ(book_.accountOrder, (std::vector<Uuid>{d_, a_, b_, c_}));  // B last of the shown, C stays
    book_.moveAccount(b_, -1, {d_, a_, b_}, all);
    EXPECT_EQ(book_.accountOrder, (std::vector<Uuid>{d_, b_, a_, c_}));
}

TEST_F(ProfileBookReordering, FavouritesKeepTheSlotsOfHiddenKinds) {
    book_.hiddenFavorites = {UnifiedFolder::snoozed};
    const std::vector<UnifiedFolder> shown{UnifiedFolder::flagged, UnifiedFolder::drafts,
                                           UnifiedFolder::sent};
    book_.moveFavorites(shown, {2}, 0);
    EXPECT_EQ(book_.favoriteOrder, (std::vector<UnifiedFolder>{UnifiedFolder::sent, UnifiedFolder::snoozed,
                                                               UnifiedFolder::flagged, UnifiedFolder::drafts,
                                                               UnifiedFolder::archive, UnifiedFolder::allMail,
                                                               UnifiedFolder::junk, UnifiedFolder::trash}));
    const auto before = book_.favoriteOrder;
    book_.moveFavorites(shown, {3}, 0);
    EXPECT_EQ(book_.favoriteOrder, before);
}

}  // namespace
}  // namespace corvane
