/*
 * Builds the list of folders a message can be moved to and narrows it as the user types. choices
 * puts recent folders before the rest, filter folds the query and ranks the choices by score, and
 * remember updates the recent list that a later call to choices can take in. Folders are told
 * apart by account and path together, since two accounts can both have a folder called Projects.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MessageList/CommandSearch.h"
#include "MessageList/FolderPicker.h"

namespace corvane {
namespace {

const Uuid kWork = *Uuid::parse("00000000-0000-0000-0000-000000000001");
const Uuid kHome = *Uuid::parse("00000000-0000-0000-0000-000000000002");

Mailbox box(std::string path, std::optional<SpecialUse> use = std::nullopt,
            std::vector<std::string> attributes = {}) {
    return Mailbox(std::move(path), "/", std::move(attributes), use, 0, 0);
}

// Marks a recent folder with a star and adds the account label, as in *Projects@Home, so one
// comparison covers order, recency and account.
std::vector<std::string> ids(const std::vector<FolderChoice>& choices) {
    std::vector<std::string> out;
    for (const FolderChoice& c : choices)
        out.push_back((c.isRecent ? "*" : "") + c.fullPath + "@" + c.accountLabel);
    return out;
}

// The key's account is kWork whatever label is passed; the label is just text for the score to
// search.
FolderChoice choice(std::string name, std::string fullPath, bool recent = false,
                    std::string account = "Work") {
    return FolderChoice{MailboxKey{kWork, fullPath}, std::move(name), fullPath,
                        std::move(account),          std::nullopt,    recent};
}

TEST(FolderPicker, ChoicesPutRecentFoldersFirstAndListEachOnce) {
    const std::vector<FolderPicker::Account> accounts{
        {kWork,
         "Work",
         {box("INBOX", SpecialUse::inbox), box("Drafts", SpecialUse::drafts),
          box("[Gmail]", std::nullopt, {"\\Noselect"}), box("Projects"), box("Projects/Entw&APw-rfe")}},
        {kHome, "Home", {box("INBOX", SpecialUse::inbox), box("Projects")}},
    };
    const std::vector<MailboxKey> recent{
        {kHome, "Projects"}, {kWork, "Gone"},     {kWork, "Drafts"},
        {kWork, "Projects"}, {kHome, "Projects"}, {kWork, "INBOX"},  // the last is excluded
    };
    const auto result = FolderPicker::choices(accounts, {{kWork, "INBOX"}}, recent);
    // Drafts and Gone are in the recent list but aren't offered, the first because of its special
    // use and the second because no account has it. The repeated Home Projects appears once, and
    // recent folders aren't listed again among the rest. The Noselect folder is left out as well.
    EXPECT_EQ(ids(result), (std::vector<std::string>{"*Projects@Home", "*Projects@Work",
                                                     "Projects/Entw\xC3\xBCrfe@Work", "INBOX@Home"}));
    // The name is the last piece of the path, decoded, while INBOX is shown as Inbox.
    EXPECT_EQ(result[2].name, "Entw\xC3\xBCrfe");
    EXPECT_EQ(result[3].name, "Inbox");
    EXPECT_EQ(result[3].specialUse, SpecialUse::inbox);
    EXPECT_EQ(result[0].id(), kHome.string() + "\x1FProjects");
}

TEST(FolderPicker, Scores) {
    struct Case {
        FolderChoice choice;
        std::string query;  // already folded
        std::optional<std::int64_t> score;
    };
    // A base score for the kind of match loses one point for each path piece after the first, with
    // at most five pieces counted, and gains 5 if the folder is recent. A/B/Receipts has three
    // pieces, so a match at the start of its path gives 700 - 2 = 698, and one further in gives
    // 550 - 2 = 548. The base scores here lie at least 50 apart, so depth and recency only decide
    // between matches of the same kind.
    const std::vector<Case> cases = {
        {choice("Receipts", "Receipts"), "receipts", 1000},
        {choice("Receipts", "Receipts"), "rec", 900},
        {choice("Old Receipts", "Old Receipts"), "rec", 750},
        {choice("Old Receipts", "Old Receipts", true), "rec", 755},
        {choice("tax-receipts.2024", "tax-receipts.2024"), "2024", 750},
        {choice("Receipts", "A/B/Receipts"), "a/b", 698},
        {choice("Receipts", "A/B/Receipts"), "b/rec", 548},
        {choice("Receipts", "Receipts"), "rcp", 300},
        {choice("Receipts", "Receipts"), "r c p", 300},
        {choice("Other", "Other", false, "Receipts Co"), "rec", 200},
        {choice("Receipts", "Receipts"), "xyz", std::nullopt},
        {choice("Caf\xC3\xA9 Cr\xC3\xA8me", "Caf\xC3\xA9 Cr\xC3\xA8me"), "creme", 750},  // accents fold away
        {choice("Deep", "a/b/c/d/e/f/Deep"), "deep", 996},  // depth counts at most 5
        {choice("Deep", "a//Deep/"), "deep", 999},          // empty pieces don't count
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderPicker::score(c.choice, c.query), c.score) << c.choice.fullPath << " / " << c.query;
}

TEST(FolderPicker, FilterFoldsTheQueryAndKeepsTiesInOrder) {
    const std::vector<FolderChoice> all{
        choice("Archive", "Projects/Deep/Archive/Receipts"), choice("Old Receipts", "Old Receipts"),
        choice("Receipts", "Receipts"), choice("Misc", "Misc"), choice("Rec", "Rec2/Rec")};
    // The literal is split before C, which is a hex digit and would otherwise be taken into the
    // escape.
    const auto ranked = FolderPicker::filter(all,
                                             "  R\xC3\x89"
                                             "C\t");
    // Rec is the whole name at depth two and scores 999, Receipts 900, Old Receipts 750; the
    // Archive folder matches only inside its path, 550 - 3 = 547. Misc doesn't match.
    EXPECT_EQ(ids(ranked), (std::vector<std::string>{"Rec2/Rec@Work", "Receipts@Work", "Old Receipts@Work",
                                                     "Projects/Deep/Archive/Receipts@Work"}));
    EXPECT_EQ(FolderPicker::filter(all, " \t"), all);
    EXPECT_TRUE(FolderPicker::filter(all, "zzz").empty());
}

TEST(FolderPicker, RememberPutsTheUsedFolderFirst) {
    const MailboxKey a{kWork, "A"}, b{kWork, "B"}, c{kWork, "C"}, aHome{kHome, "A"};
    // c moves to the front instead of being listed twice, and the others keep their order.
    EXPECT_EQ(FolderPicker::remember(c, {a, b, c, aHome}, 5), (std::vector<MailboxKey>{c, a, b, aHome}));
    // The limit counts the new entry too, so just one older key stays. Folder A at home is not
    // folder A at work, so a is kept.
    EXPECT_EQ(FolderPicker::remember(aHome, {a, b, c}, 2), (std::vector<MailboxKey>{aHome, a}));
    EXPECT_TRUE(FolderPicker::remember(a, {b}, 0).empty());
}

TEST(CommandSearch, IsSubsequence) {
    EXPECT_TRUE(CommandSearch::isSubsequence("", "x"));
    // Spaces in the query are skipped, so a query of blanks is found even in empty text.
    EXPECT_TRUE(CommandSearch::isSubsequence(" ", ""));
    EXPECT_TRUE(CommandSearch::isSubsequence("ac", "abc"));
    EXPECT_FALSE(CommandSearch::isSubsequence("ca", "abc"));
    // Each letter of the text can be used once.
    EXPECT_FALSE(CommandSearch::isSubsequence("aa", "a"));
    EXPECT_FALSE(
        CommandSearch::isSubsequence("e", "e\xCC\x81"));  // a base letter is not its accented character
}

}  // namespace
}  // namespace corvane
