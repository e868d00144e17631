/*
 * Turns a selection in the message list into the units a bulk action works on: distinct messages,
 * groups per mailbox, and the UID set text for one mailbox. Which mailbox a message belongs to is
 * decided by a key function passed in; ownKey takes it from the message itself. The results are
 * compared as short strings, so order and repeats are checked along with content.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MessageList/BulkPlan.h"

namespace corvane {
namespace {

const Uuid kWork = *Uuid::parse("00000000-0000-0000-0000-00000000000A");
const Uuid kHome = *Uuid::parse("00000000-0000-0000-0000-00000000000B");

MessageSummary message(std::optional<Uuid> account, std::string mailbox, std::uint32_t uid) {
    MessageSummary m;
    m.accountID = account;
    m.mailbox = std::move(mailbox);
    m.uid = uid;
    return m;
}

// The unified inbox's key: each message's own account; messages without one have no key.
std::optional<MailboxKey> ownKey(const MessageSummary& m) {
    if (!m.accountID) return std::nullopt;
    return MailboxKey{*m.accountID, m.mailbox};
}

// Writes each message as account, mailbox and UID, such as W:INBOX#3, in list order. An account
// that is neither of the two constants also prints as "-:".
std::string described(const std::vector<MessageSummary>& messages) {
    std::string out;
    for (const MessageSummary& m : messages) {
        if (!out.empty()) out += ' ';
        out += (m.accountID == kWork   ? "W:"
                : m.accountID == kHome ? "H:"
                                       : "-:") +
               m.mailbox + "#" + std::to_string(m.uid);
    }
    return out;
}

TEST(BulkPlan, MessagesOfSelectedConversationsOnce) {
    // UID 3 occurs here under different accounts and mailboxes, and those all stay apart; only the
    // shared message, equal in all three parts, is dropped the second time.
    const MessageSummary shared = message(kWork, "INBOX", 3);
    const std::vector<MessageThread> threads{
        {{message(kWork, "INBOX", 1), shared}},
        {{message(kHome, "INBOX", 3), shared,
          message(std::nullopt, "INBOX", 3)}},  // a pinned copy, another account
        {{message(kWork, "Sent", 3)}},
    };
    EXPECT_EQ(described(BulkPlan::messages(threads)), "W:INBOX#1 W:INBOX#3 H:INBOX#3 -:INBOX#3 W:Sent#3");
    EXPECT_TRUE(BulkPlan::messages(std::vector<MessageThread>{}).empty());
}

TEST(BulkPlan, GroupsByMailbox) {
    const std::vector<MessageSummary> selection{
        message(kWork, "INBOX", 5),        message(kHome, "INBOX", 5), message(kWork, "Archive", 2),
        message(kWork, "INBOX", 5),  // selected twice (a sender group and its row)
        message(std::nullopt, "INBOX", 9), message(kWork, "INBOX", 1), message(kWork, "inbox", 1),
    };
    // Groups appear in the order their first message does, and messages keep their order inside a
    // group. The message without a key joins no group, and INBOX and inbox remain two mailboxes.
    const auto groups = BulkPlan::messagesByMailbox(selection, ownKey);
    std::vector<std::string> seen;
    for (const auto& [key, messages] : groups) seen.push_back(key.storageID() + " = " + described(messages));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        kWork.string() + "\x1FINBOX = W:INBOX#5 W:INBOX#1",
                        kHome.string() + "\x1FINBOX = H:INBOX#5",
                        kWork.string() + "\x1F"
                                         "Archive = W:Archive#2",
                        kWork.string() + "\x1Finbox = W:inbox#1",
                    }));
}

TEST(BulkPlan, MessagesInTheAnchorsMailbox) {
    const std::vector<MessageSummary> all{message(kWork, "INBOX", 4), message(kHome, "INBOX", 4),
                                          message(kWork, "INBOX", 2), message(kWork, "Sent", 2),
                                          message(kWork, "INBOX", 4), message(std::nullopt, "INBOX", 7)};
    struct Case {
        MessageSummary anchor;
        std::string expected;
    };
    // Only the anchor's mailbox matters, so UID 99 needn't be in the list. An anchor without a key
    // gives nothing, even though the same message is listed.
    const std::vector<Case> cases = {
        {message(kWork, "INBOX", 99), "W:INBOX#4 W:INBOX#2"},
        {message(kHome, "INBOX", 4), "H:INBOX#4"},
        {message(kWork, "Trash", 1), ""},
        {message(std::nullopt, "INBOX", 7), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(described(BulkPlan::messages(all, c.anchor, ownKey)), c.expected);
    // UIDs are sorted, repeats dropped and neighbours joined: 7, 5, 6, 9, 5 becomes 5:7,9.
    EXPECT_EQ(
        BulkPlan::uidSet({message(kWork, "INBOX", 7), message(kWork, "INBOX", 5), message(kWork, "INBOX", 6),
                          message(kWork, "INBOX", 9), message(kWork, "INBOX", 5)}),
        "5:7,9");
    EXPECT_EQ(BulkPlan::uidSet({}), "");
}

}  // namespace
}  // namespace corvane
