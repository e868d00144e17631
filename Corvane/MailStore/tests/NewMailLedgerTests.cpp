// Which load hands on which new inbox mail when loads overlap.
#include <gtest/gtest.h>

#include "MailStore/core/NewMailLedger.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

std::vector<MessageSummary> uids(std::initializer_list<std::uint32_t> list) {
    std::vector<MessageSummary> messages;
    for (const auto uid : list) {
        messages.emplace_back();
        messages.back().uid = uid;
    }
    return messages;
}

TEST(NewMailLedger, EachLoadTreatsAsKnownWhatWasHandedOnAndNothingAWriteLeftWaiting) {
    const MailboxRef inbox{Uuid::random(), "INBOX"};
    NewMailLedger ledger;
    // Unknown mailboxes: the snapshot decides.
    EXPECT_EQ(ledger.knownBefore(inbox, 10, 7), 10u);
    EXPECT_EQ(ledger.knownBefore(inbox, std::nullopt, 7), std::nullopt);

    // A load over 10 writes 11 and is stopped; the next load's snapshot holds 11.
    ledger.noteWrite(inbox, 10, 7, uids({11, 10}));
    EXPECT_EQ(ledger.knownBefore(inbox, 11, 7), 10u);
    ledger.noteWrite(inbox, 11, 7, uids({11, 10}));
    EXPECT_EQ(ledger.knownBefore(inbox, 11, 7), 10u);
    ledger.handedOn(inbox, 7, uids({11, 10}));
    // Handed on: neither a later load nor one that read its snapshot earlier sees 11 again.
    EXPECT_EQ(ledger.knownBefore(inbox, 11, 7), 11u);
    EXPECT_EQ(ledger.knownBefore(inbox, 10, 7), 11u);

    // A write reaching past the mail handed on keeps waiting for a later load.
    ledger.noteWrite(inbox, 11, 7, uids({13, 12, 11}));
    ledger.handedOn(inbox, 7, uids({12, 11}));
    EXPECT_EQ(ledger.knownBefore(inbox, 13, 7), 12u);
    ledger.handedOn(inbox, 7, uids({13, 12}));
    EXPECT_EQ(ledger.knownBefore(inbox, 13, 7), 13u);

    // A renumbered mailbox starts over; its first sync hands nothing on.
    EXPECT_EQ(ledger.knownBefore(inbox, 3, 8), 3u);
    ledger.noteWrite(inbox, std::nullopt, 8, uids({4}));
    ledger.handedOn(inbox, 8, uids({4}));
    EXPECT_EQ(ledger.knownBefore(inbox, 4, 8), 4u);
    EXPECT_EQ(ledger.knownBefore(inbox, 13, 7), 13u);  // an older numbering: the snapshot decides
}

}  // namespace
}  // namespace corvane
