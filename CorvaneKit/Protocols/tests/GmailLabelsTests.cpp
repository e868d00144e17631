/*
 * Checks how Gmail labels are read from a FETCH value, turned into a UID STORE command and
 * prepared for display. The reading test feeds protocol text through the tokenizer. The command
 * tests either run the built command through a scripted client and compare the exact bytes
 * written, or look at the refusal itself.
 */
#include <gtest/gtest.h>

#include "Protocols/GmailLabels.h"
#include "Protocols/IMAPTokenizer.h"
#include "Protocols/IMAPValue.h"
#include "Protocols/LineBreakOrNul.h"
#include "Protocols/tests/IMAPClientTestSupport.h"

using namespace corvane;

namespace {

IMAPValue parsed(std::string_view text) {
    IMAPTokenizer tokenizer(text);
    auto value = tokenizer.readValue();
    EXPECT_TRUE(value.has_value());
    // EXPECT_TRUE doesn't stop the test, so a failed read falls back to a default value instead of
    // being dereferenced.
    return value ? std::move(*value) : IMAPValue();
}

}  // namespace

TEST(GmailLabels, ReadsTheFetchLabelList) {
    // An atom, UTF-8, a literal byte 0x80 that is not UTF-8 (Windows-1252: the euro sign), NIL and
    // an empty string.
    const auto labels = GmailLabels::labels(parsed("(\\Inbox \"Caf\xc3\xa9\" {1}\r\n\x80 NIL \"\")"));
    EXPECT_EQ(labels, (std::vector<std::string>{"\\Inbox", "Caf\xc3\xa9", "\xe2\x82\xac"}));
    // NIL and a bare atom are not lists, so neither yields a label.
    EXPECT_TRUE(GmailLabels::labels(parsed("NIL")).empty());
    EXPECT_TRUE(GmailLabels::labels(parsed("Work")).empty());
}

// What the label change puts on the wire, through the command engine.
std::string wire(const std::vector<std::uint32_t>& uids, const std::vector<std::string>& labels, bool adding) {
    auto built = GmailLabels::storeCommand(uids, labels, adding);
    if (!built || !*built) return "<none>";
    corvane::testing::ScriptedClient s;
    // Each call makes a new client, so the command's tag is A0001 and the queued reply has to
    // carry the same one.
    s.transport->reply("A0001 OK stored\r\n");
    EXPECT_TRUE(corvane::testing::run(s.client.command(std::move(**built))));
    return s.transport->written();
}

TEST(GmailLabels, StoreCommandQuotesEveryLabelInItsList) {
    struct Case {
        std::vector<std::uint32_t> uids;
        std::vector<std::string> labels;
        bool adding;
        std::string wire;
    };
    // In the first case the UIDs 7,5,6,9,5 are sorted, lose the repeated 5 and shrink to 5:7,9.
    // Labels are trimmed, quotes and backslashes escaped, and é goes out in modified UTF-7 as
    // &AOk-. Labels that are blank after trimming drop out, and with none left there is no
    // command.
    const std::vector<Case> cases = {
        {{7, 5, 6, 9, 5},
         {" Work ", "a\"b\\c", "Caf\xc3\xa9"},
         true,
         "A0001 UID STORE 5:7,9 +X-GM-LABELS.SILENT (\"Work\" \"a\\\"b\\\\c\" \"Caf&AOk-\")\r\n"},
        {{3}, {"Old"}, false, "A0001 UID STORE 3 -X-GM-LABELS.SILENT (\"Old\")\r\n"},
        {{}, {"Work"}, true, "<none>"},
        {{1}, {}, true, "<none>"},
        {{1}, {"  ", "\t"}, true, "<none>"},
        // The list's closing parenthesis is no way out of the quoted string.
        {{1}, {"x) UID EXPUNGE 1:* (y"}, true, "A0001 UID STORE 1 +X-GM-LABELS.SILENT (\"x) UID EXPUNGE 1:* (y\")\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(wire(c.uids, c.labels, c.adding), c.wire) << ::testing::PrintToString(c.labels);
}

TEST(GmailLabels, ALineBreakOrNulInAnyLabelRefusesTheWholeChange) {
    // The explicit length 3 keeps the NUL and the "b" after it; built from the bare literal, the
    // string would end at "a".
    for (const std::string& bad : {std::string("a\r\nA2 DELETE INBOX"), std::string("a\rb"), std::string("a\nb"),
                                  std::string("a\0b", 3)}) {
        const auto built = GmailLabels::storeCommand({1}, {"fine", bad}, true);
        // Must be an ASSERT, since error() may only be read when no value is held.
        ASSERT_FALSE(built) << bad;
        EXPECT_EQ(built.error(),
                  MailError::protocolError("A label name contained a line break or a NUL byte. Nothing was sent."));
        EXPECT_FALSE(GmailLabels::storeCommand({}, {bad}, true));  // refused even with nothing to send
    }
    EXPECT_TRUE(holdsLineBreakOrNul(std::string("\0", 1)));
    EXPECT_FALSE(holdsLineBreakOrNul("tab\tis fine"));
}

TEST(GmailLabels, DisplayAndNesting) {
    // The backslash names and the current label, matched without regard to case, are left out.
    // "Caf&AOk-" decodes to the same name as the later "Café", so that appears once, while "café"
    // differs in case and stays.
    EXPECT_EQ(GmailLabels::displayLabels({"\\Inbox", "Caf&AOk-", "Receipts", "Work", "caf\xc3\xa9", "Caf\xc3\xa9", "\\Starred"},
                                         std::string("RECEIPTS")),
              (std::vector<std::string>{"Caf\xc3\xa9", "Work", "caf\xc3\xa9"}));
    EXPECT_EQ(GmailLabels::displayLabels({"Receipts"}, std::nullopt), (std::vector<std::string>{"Receipts"}));

    EXPECT_EQ(GmailLabels::leafName("a/b/c"), "c");
    EXPECT_EQ(GmailLabels::leafName("a/b/"), "b");
    EXPECT_EQ(GmailLabels::leafName("plain"), "plain");
    EXPECT_EQ(GmailLabels::leafName("/"), "/");
    EXPECT_EQ(GmailLabels::parentName("a/b/c"), "a/b");
    // An empty parent (a leading slash) is distinct from nullopt, which means the name has no
    // slash.
    EXPECT_EQ(GmailLabels::parentName("/top"), "");
    EXPECT_EQ(GmailLabels::parentName("plain"), std::nullopt);
    EXPECT_TRUE(GmailLabels::supportsLabels({"IMAP4rev1", "x-gm-ext-1"}));
    EXPECT_FALSE(GmailLabels::supportsLabels({"IMAP4rev1"}));
}
