#include <gtest/gtest.h>

#include "Accounts/MessageSummary.h"
#include "Store/GmailLabelSearch.h"

using namespace corvane;

TEST(GmailLabelSearch, PatternsAndKnownLabels) {
    const std::string rs = "\x1e";
    EXPECT_TRUE(GmailLabelSearch::searchPatterns(" \t").empty());
    EXPECT_EQ(GmailLabelSearch::searchPatterns("Spam"),
              (std::vector<std::string>{"%" + rs + "\\\\spam" + rs + "%", "%" + rs + "spam" + rs + "%",
                                        "%/spam" + rs + "%"}));
    EXPECT_EQ(GmailLabelSearch::searchPatterns("a/b_%"), (std::vector<std::string>{"%" + rs + "a/b\\_\\%" + rs + "%"}));

    const std::set<std::string> known{"\\Important", "Projects/Caf&AOk-", "Caf&AOk-", "Cafeteria", "Other/Deep/Work"};
    EXPECT_EQ(GmailLabelSearch::matchingLabels("caf\xc3\xa9", known, 64),
              (std::vector<std::string>{"Caf&AOk-", "Projects/Caf&AOk-"}));
    EXPECT_EQ(GmailLabelSearch::matchingLabels("projects/CAF\xc3\x89", known, 64),
              (std::vector<std::string>{"Projects/Caf&AOk-"}));
    EXPECT_TRUE(GmailLabelSearch::matchingLabels("Caf", known, 64).empty());
    EXPECT_TRUE(GmailLabelSearch::matchingLabels("important", known, 64).empty());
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
    EXPECT_FALSE(GmailLabelSearch::messageHasLabelMatching(labelled, "work"));
    EXPECT_FALSE(GmailLabelSearch::messageHasLabelMatching(labelled, "  "));

    MessageSummary unlabelled;
    unlabelled.mailbox = "Receipts";
    EXPECT_TRUE(GmailLabelSearch::messageHasLabelMatching(unlabelled, "receipts"));
    EXPECT_FALSE(GmailLabelSearch::messageHasLabelMatching(unlabelled, "work"));
}
