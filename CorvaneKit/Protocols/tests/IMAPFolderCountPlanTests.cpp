/*
 * Checks the three steps of folder counting on small hand-made lists: choosing which folders to
 * count, merging fresh counts with remembered ones, and reading listings and counts out of a mixed
 * run of server replies. The steps are tested apart, each with its own input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Protocols/FolderCountPlan.h"

using namespace corvane;

namespace {

Mailbox box(std::string path, std::vector<std::string> attributes = {}, std::optional<SpecialUse> use = std::nullopt,
            std::int64_t unread = 0, std::int64_t total = 0) {
    return Mailbox(std::move(path), "/", std::move(attributes), use, unread, total);
}

}  // namespace

TEST(FolderCountPlan, PlansWhatToCount) {
    // The inbox is known by name in any case, without a special use. Attributes also match in any
    // case, so \noselect rules out its folder.
    const std::vector<Mailbox> listed{
        box("inbox"),
        box("Archive", {"\\HasNoChildren"}, SpecialUse::archive),
        box("Projects"),
        box("[Gmail]", {"\\noselect"}),
        box("Gone", {"\\NonExistent"}, SpecialUse::trash),
        box("Notes"),
        box("Projects"),
    };
    // Projects is counted because it was asked for, and its duplicate listing stays in the plan. A
    // requested name that isn't listed adds nothing, and Gone is left out although it is the
    // trash.
    EXPECT_EQ(FolderCountPlan::fromListings(listed, {"Projects", "Unlisted"}, false),
              (std::vector<std::string>{"inbox", "Archive", "Projects", "Projects"}));
    // With the last argument true, every folder that can be opened is counted, so Notes joins in.
    EXPECT_EQ(FolderCountPlan::fromListings(listed, {}, true),
              (std::vector<std::string>{"inbox", "Archive", "Projects", "Notes", "Projects"}));
    // Asking for a folder by name doesn't override \noselect.
    EXPECT_EQ(FolderCountPlan::fromListings(listed, {"[Gmail]"}, false), (std::vector<std::string>{"inbox", "Archive"}));
}

TEST(FolderCountPlan, MergesCounts) {
    const std::vector<Mailbox> previous{
        box("INBOX", {}, SpecialUse::inbox, 4, 40),
        box("Notes", {}, std::nullopt, 1, 10),
        box("Notes", {}, std::nullopt, 9, 90),  // a duplicate: the first one counts
        box("Removed", {}, std::nullopt, 7, 70),
    };
    const std::vector<Mailbox> listed{
        box("INBOX", {"\\HasNoChildren"}, SpecialUse::inbox, 5, 41),  // counted now
        box("Notes", {"\\Marked"}),                                   // not counted: keeps 1/10
        box("New", {}, std::nullopt, 2, 3),                           // new and not counted
    };
    // The last argument names the folders whose listed counts are fresh. Notes isn't among them,
    // so it takes 1/10 from before but its attributes from the new listing; Removed is no longer
    // listed and disappears.
    const auto merged = FolderCountPlan::mergeCounts(listed, previous, {"INBOX"});
    const std::vector<Mailbox> expected{
        box("INBOX", {"\\HasNoChildren"}, SpecialUse::inbox, 5, 41),
        box("Notes", {"\\Marked"}, std::nullopt, 1, 10),
        box("New", {}, std::nullopt, 2, 3),
    };
    EXPECT_EQ(merged, expected);
}

TEST(FolderCountPlan, ReadsListStatusReplies) {
    using U = UntaggedResponse;
    const std::vector<U> responses{
        MailboxListing{{"\\HasNoChildren"}, "/", "INBOX"},
        U::MailboxStatus{"inbox", {{"MESSAGES", 3}, {"UNSEEN", 1}, {"UIDNEXT", 4}}},
        MailboxListing{{}, "/", "Sent"},
        U::Status{IMAPStatus::ok, std::nullopt, "noise"},
        U::MailboxStatus{"Sent", {{"MESSAGES", 9}, {"UIDNEXT", 4294967296}}},
        U::MailboxStatus{"Unlisted", {{"UNSEEN", 2}}},
        U::MailboxStatus{"Sent", {{"MESSAGES", 10}, {"UIDNEXT", 12}}},  // a later reply replaces
    };
    const auto result = FolderCountPlan::readListStatus(responses);
    EXPECT_EQ(result.listings, (std::vector<MailboxListing>{{{"\\HasNoChildren"}, "/", "INBOX"}, {{}, "/", "Sent"}}));
    // The status sent for "inbox" is filed under INBOX. Values are messages, unseen and next UID,
    // with 0 for whatever a reply omits, and Unlisted keeps its status without having a listing.
    const std::map<std::string, MailboxStatusInfo> statuses{
        {"INBOX", {3, 1, 4}},
        {"Sent", {10, 0, 12}},
        {"Unlisted", {0, 2, 0}},
    };
    EXPECT_EQ(result.statuses, statuses);

    // A next UID beyond 32 bits becomes 0 without spoiling the message count beside it; 4294967295
    // is the largest that is kept.
    EXPECT_EQ(MailboxStatusInfo::fromItems({{"UIDNEXT", 4294967296}, {"MESSAGES", 12}}), (MailboxStatusInfo{12, 0, 0}));
    EXPECT_EQ(MailboxStatusInfo::fromItems({{"UIDNEXT", -1}}).uidNext, 0u);
    EXPECT_EQ(MailboxStatusInfo::fromItems({{"UIDNEXT", 4294967295}}).uidNext, 4294967295u);
}
