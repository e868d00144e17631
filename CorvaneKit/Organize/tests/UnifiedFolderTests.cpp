#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "Organize/UnifiedFolderResolver.h"

namespace corvane {
namespace {

Mailbox mailbox(std::string path, std::optional<SpecialUse> use, std::vector<std::string> attributes = {},
                std::int64_t unread = 0, std::int64_t total = 0) {
    return Mailbox(std::move(path), "/", std::move(attributes), use, unread, total);
}

MessageSummary message(std::uint32_t uid, std::int64_t day, std::vector<std::string> flags = {}) {
    MessageSummary made;
    made.uid = uid;
    made.mailbox = "INBOX";
    made.date = Date(std::chrono::hours(24 * day));
    made.flags = std::move(flags);
    return made;
}

TEST(UnifiedFolder, RawValues) {
    EXPECT_EQ(UnifiedFolder::fromRawValue("allMail"), UnifiedFolder::allMail);
    EXPECT_FALSE(UnifiedFolder::fromRawValue("allmail"));
    EXPECT_FALSE(UnifiedFolder::fromRawValue("Flagged"));
    ASSERT_EQ(UnifiedFolder::allCases().size(), 8u);
    for (const UnifiedFolder kind : UnifiedFolder::allCases())
        EXPECT_EQ(UnifiedFolder::fromRawValue(kind.rawValue()), kind);
    EXPECT_EQ(UnifiedFolder(UnifiedFolder::allMail).specialUse(), SpecialUse::all);
    EXPECT_FALSE(UnifiedFolder(UnifiedFolder::snoozed).specialUse());
    EXPECT_EQ(UnifiedFolder(UnifiedFolder::allMail).title(), "All Mail");
    EXPECT_EQ(UnifiedFolder(UnifiedFolder::junk).symbol(), "xmark.bin");
}

TEST(UnifiedFolderResolver, SourcesAvailabilityAndCounts) {
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    const UnifiedFolderResolver::MailboxLists lists{
        {a,
         {mailbox("INBOX", SpecialUse::inbox), mailbox("Drafts", SpecialUse::drafts, {"\\NoSelect"}),
          mailbox("Sent", SpecialUse::sent), mailbox("Sent2", SpecialUse::sent),
          mailbox("Starred", SpecialUse::flagged, {}, 3, 12), mailbox("Junk", SpecialUse::junk, {}, 4, 40)}},
        {b,
         {mailbox("INBOX", SpecialUse::inbox, {"\\Noselect"}, 9, 90),
          mailbox("Drafts", SpecialUse::drafts, {}, 1, 5), mailbox("Spam", SpecialUse::junk, {}, 2, 20)}},
        {c, {mailbox("Archive", std::nullopt)}},
    };
    using S = UnifiedFolderSource;
    EXPECT_EQ(UnifiedFolderResolver::sources(UnifiedFolder::flagged, lists, {a, b, c}),
              (std::vector<S>{{a, "Starred", false}, {b, "INBOX", true}}));  // even an unselectable inbox
    EXPECT_EQ(UnifiedFolderResolver::sources(UnifiedFolder::drafts, lists, {a, b}),
              (std::vector<S>{{b, "Drafts", false}}));
    EXPECT_EQ(UnifiedFolderResolver::sources(UnifiedFolder::sent, lists, {b, a}),
              (std::vector<S>{{a, "Sent", false}}));
    EXPECT_TRUE(
        UnifiedFolderResolver::sources(UnifiedFolder::archive, lists, {c}).empty());  // names don't count
    EXPECT_TRUE(UnifiedFolderResolver::sources(UnifiedFolder::snoozed, lists, {a}).empty());

    EXPECT_EQ(UnifiedFolderResolver::availableFolders(lists, {a, b}),
              (std::set<UnifiedFolder>{UnifiedFolder::flagged, UnifiedFolder::snoozed, UnifiedFolder::drafts,
                                       UnifiedFolder::sent, UnifiedFolder::junk}));
    EXPECT_EQ(UnifiedFolderResolver::availableFolders({}, {a}),
              (std::set<UnifiedFolder>{UnifiedFolder::flagged, UnifiedFolder::snoozed}));
    EXPECT_TRUE(UnifiedFolderResolver::availableFolders(lists, {}).empty());

    EXPECT_EQ(UnifiedFolderResolver::count(UnifiedFolder::flagged, lists, {a, b}),
              12);  // B's inbox adds nothing
    EXPECT_EQ(UnifiedFolderResolver::count(UnifiedFolder::drafts, lists, {a, b}), 5);
    EXPECT_EQ(UnifiedFolderResolver::count(UnifiedFolder::junk, lists, {a, b}), 6);  // unread, not total
    EXPECT_EQ(UnifiedFolderResolver::count(UnifiedFolder::sent, lists, {a, b}), 0);
}

TEST(UnifiedFolderResolver, MergedMessages) {
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    const UnifiedFolderSource inboxOfA{a, "INBOX", true};
    const UnifiedFolderSource flaggedOfB{b, "Starred", false};
    const UnifiedFolderSource missing{c, "Starred", false};
    const std::map<UnifiedFolderSource, std::vector<MessageSummary>> loaded{
        {inboxOfA, {message(1, 3, {"\\flagged"}), message(2, 4), message(3, 5, {"\\FLAGGED", "\\Deleted"})}},
        {flaggedOfB, {message(7, 3), message(8, 1)}},
    };
    const auto merged = UnifiedFolderResolver::messages(loaded, {missing, flaggedOfB, inboxOfA});
    ASSERT_EQ(merged.size(), 3u);
    // Same date: the account earlier in the order first (C has no list but keeps its place).
    EXPECT_EQ(merged[0].uid, 7u);
    EXPECT_EQ(merged[0].accountID, b);
    EXPECT_EQ(merged[1].uid, 1u);
    EXPECT_EQ(merged[1].accountID, a);
    EXPECT_EQ(merged[2].uid, 8u);
    EXPECT_TRUE(UnifiedFolderResolver::messages(loaded, {}).empty());
}

}  // namespace
}  // namespace corvane
