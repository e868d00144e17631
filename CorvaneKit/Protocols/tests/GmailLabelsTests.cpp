#include <gtest/gtest.h>

#include "Protocols/GmailLabels.h"
#include "Protocols/IMAPTokenizer.h"
#include "Protocols/IMAPValue.h"

using namespace corvane;

namespace {

IMAPValue parsed(std::string_view text) {
    IMAPTokenizer tokenizer(text);
    auto value = tokenizer.readValue();
    EXPECT_TRUE(value.has_value());
    return value ? std::move(*value) : IMAPValue();
}

}  // namespace

TEST(GmailLabels, ReadsTheFetchLabelList) {
    // An atom, UTF-8, a literal byte 0x80 that is not UTF-8 (Windows-1252: the euro sign), NIL and
    // an empty string.
    const auto labels = GmailLabels::labels(parsed("(\\Inbox \"Caf\xc3\xa9\" {1}\r\n\x80 NIL \"\")"));
    EXPECT_EQ(labels, (std::vector<std::string>{"\\Inbox", "Caf\xc3\xa9", "\xe2\x82\xac"}));
    EXPECT_TRUE(GmailLabels::labels(parsed("NIL")).empty());
    EXPECT_TRUE(GmailLabels::labels(parsed("Work")).empty());
}

TEST(GmailLabels, StoreCommandAndNesting) {
    EXPECT_EQ(GmailLabels::storeCommand({7, 5, 6, 9, 5}, {" Work ", "a\"b\\c", "Caf\xc3\xa9"}, true),
              "UID STORE 5:7,9 +X-GM-LABELS.SILENT (\"Work\" \"a\\\"b\\\\c\" \"Caf&AOk-\")");
    EXPECT_EQ(GmailLabels::storeCommand({3}, {"Old"}, false), "UID STORE 3 -X-GM-LABELS.SILENT (\"Old\")");
    EXPECT_EQ(GmailLabels::storeCommand({}, {"Work"}, true), std::nullopt);
    EXPECT_EQ(GmailLabels::storeCommand({1}, {"  ", "\t"}, true), std::nullopt);
    // Line breaks are encoded, never sent raw.
    const auto broken = GmailLabels::storeCommand({1}, {"a\r\nb"}, true);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->find_first_of("\r\n"), std::string::npos);

    EXPECT_EQ(GmailLabels::leafName("a/b/c"), "c");
    EXPECT_EQ(GmailLabels::leafName("a/b/"), "b");
    EXPECT_EQ(GmailLabels::leafName("plain"), "plain");
    EXPECT_TRUE(GmailLabels::supportsLabels({"IMAP4rev1", "x-gm-ext-1"}));
    EXPECT_FALSE(GmailLabels::supportsLabels({"IMAP4rev1"}));
}

