/*
 * Checks label search from the typed term to its matches: the LIKE patterns, the lookup among
 * known labels, the test of a single message, and the names to offer. Labels occur both in IMAP's
 * modified UTF-7, as "Caf&AOk-", and as plain UTF-8 "Café"; the two have to be treated as the same
 * name.
 */
#include <gtest/gtest.h>

#include "Accounts/Mailbox.h"
#include "Accounts/MessageSummary.h"
#include "Store/GmailLabelSearch.h"

using namespace corvane;

TEST(GmailLabelSearch, PatternsAndKnownLabels) {
    const std::string rs = "\x1e";
    EXPECT_TRUE(GmailLabelSearch::searchPatterns(" \t").empty());
    // Three ways to match: the system label with its leading backslash, the whole label, and the
    // last component of a path. The backslash is doubled because it is the escape character of the
    // pattern.
    EXPECT_EQ(GmailLabelSearch::searchPatterns("Spam"),
              (std::vector<std::string>{"%" + rs + "\\\\spam" + rs + "%", "%" + rs + "spam" + rs + "%",
                                        "%/spam" + rs + "%"}));
    // A term with a slash is already a path and gets just the whole-label pattern. Its "_" and "%"
    // are escaped to match literally.
    EXPECT_EQ(GmailLabelSearch::searchPatterns("a/b_%"), (std::vector<std::string>{"%" + rs + "a/b\\_\\%" + rs + "%"}));

    const std::set<std::string> known{"\\Important", "Projects/Caf&AOk-", "Caf&AOk-", "Cafeteria", "Other/Deep/Work"};
    EXPECT_EQ(GmailLabelSearch::matchingLabels("caf\xc3\xa9", known, 64),
              (std::vector<std::string>{"Caf&AOk-", "Projects/Caf&AOk-"}));
    EXPECT_EQ(GmailLabelSearch::matchingLabels("projects/CAF\xc3\x89", known, 64),
              (std::vector<std::string>{"Projects/Caf&AOk-"}));
    // A beginning is not enough: neither "Cafeteria" nor "Café" matches "Caf".
    EXPECT_TRUE(GmailLabelSearch::matchingLabels("Caf", known, 64).empty());
    EXPECT_TRUE(GmailLabelSearch::matchingLabels("important", known, 64).empty());
    // A limit of 0 still yields one of the two matches.
    EXPECT_EQ(GmailLabelSearch::matchingLabels("caf\xc3\xa9", known, 0).size(), 1u);
    EXPECT_TRUE(GmailLabelSearch::termIsNonASCII(" caf\xc3\xa9 "));
    EXPECT_FALSE(GmailLabelSearch::termIsNonASCII("cafe"));
}

TEST(GmailLabelSearch, OneMessage) {
    MessageSummary labelled;
    labelled.mailbox = "INBOX";
    labelled.labels = std::vector<std::string>{"\\STARRED", "Work/Reports"};
    EXPECT_TRUE(GmailLabelSearch::messageHasLabelMatching(labelled, "flagged"));
    EXPECT_TRUE(GmailLabelSearch::messageHasLabelMatching(labelled, "Starred"));
    EXPECT_TRUE(GmailLabelSearch::messageHasLabelMatching(labelled, "reports"));
    EXPECT_TRUE(GmailLabelSearch::messageHasLabelMatching(labelled, "work/reports"));
    // "work" is only the parent in "Work/Reports", neither the whole label nor its last component.
    EXPECT_FALSE(GmailLabelSearch::messageHasLabelMatching(labelled, "work"));
    EXPECT_FALSE(GmailLabelSearch::messageHasLabelMatching(labelled, "  "));

    // Without labels, the mailbox name is matched instead.
    MessageSummary unlabelled;
    unlabelled.mailbox = "Receipts";
    EXPECT_TRUE(GmailLabelSearch::messageHasLabelMatching(unlabelled, "receipts"));
    EXPECT_FALSE(GmailLabelSearch::messageHasLabelMatching(unlabelled, "work"));
}

TEST(GmailLabelSearch, NamesOnOffer) {
    const auto box = [](std::string path, std::optional<std::string> delimiter, std::optional<SpecialUse> use,
                        std::vector<std::string> attributes = {}) {
        return Mailbox(std::move(path), std::move(delimiter), std::move(attributes), use, 0, 0);
    };
    const std::vector<Mailbox> mailboxes{
        box("INBOX", "/", SpecialUse::inbox),         box("Inbox", "/", std::nullopt),
        box("[Gmail]/All Mail", "/", SpecialUse::all), box("[Gmail]/Stuff", "/", std::nullopt),
        box("[Google Mail]", "/", std::nullopt),      box("Parent", "/", std::nullopt, {"\\Noselect"}),
        box("Sent", "/", SpecialUse::sent),           box("work.Reports", ".", std::nullopt),
        box("beta", std::nullopt, std::nullopt),      box("Caf&AOk-", "/", std::nullopt),
    };
    MessageSummary first;
    first.labels = std::vector<std::string>{"\\Important", "Work.reports", "BETA", "alpha", "alpha", "Entw&APw-rfe"};
    MessageSummary second;
    second.labels = std::vector<std::string>{"", "CAF\xC3\x89", "Zeta"};
    // Names differing only in case or encoding merge, and the mailbox spelling wins: "beta" over
    // "BETA". "work.Reports" has "." as its delimiter and becomes "work/Reports", so it stays
    // apart from the label "Work.reports". Special-use, "[Gmail]" and unselectable mailboxes,
    // backslash labels and empty ones are dropped.
    EXPECT_EQ(GmailLabelSearch::choices(mailboxes, {first, MessageSummary{}, second}),
              (std::vector<std::string>{"alpha", "beta", "Caf\xC3\xA9", "Entw\xC3\xBCrfe", "Work.reports", "work/Reports",
                                        "Zeta"}));
    EXPECT_TRUE(GmailLabelSearch::choices({}, {}).empty());
}
