// Empty Junk against the harness's Dovecot, as edwin (a user of this file alone, so emptying his
// Junk takes nothing of another test's): a Junk mailbox the store has never listed is emptied of
// what the server holds when the person confirms.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "MailStore/tests/server/AliceServerStore.h"
#include "MailStore/tests/server/MessageCopies.h"

namespace corvane {
namespace {

using namespace opstest;

class MailStoreJunkServer : public AliceServerStore {
protected:
    MailStoreJunkServer() : AliceServerStore("junk-server") {}
};

TEST_F(MailStoreJunkServer, EmptyJunkOfAMailboxNeverListedDeletesWhatTheServerHolds) {
    std::vector<TransferredMessage> spam;
    std::vector<std::string> messageIDs;
    for (int n = 0; n < 3; ++n) {
        messageIDs.push_back("<" + Uuid::random().string() + "@corvane.test>");
        spam.push_back(TransferredMessage{0,
                                          "From: offers@example.test\r\nTo: edwin@example.test\r\nSubject: " +
                                              uniqueName("Offer") + "\r\nMessage-ID: " + messageIDs.back() +
                                              "\r\nDate: Tue, 05 Mar 2030 09:07:03 +0000\r\n\r\nBuy now.\r\n",
                                          {},
                                          std::nullopt});
    }
    ASSERT_EQ(appendedUIDs("edwin", "Junk", spam, messageIDs).size(), 3u);

    const auto edwin = harnessAccount("edwin");
    startSignedIn({{edwin, "edwin"}}, [&] { return store->specialMailbox(SpecialUse::junk, edwin.id).has_value(); });
    ASSERT_NE(store->selectedMailbox(), (MailboxRef{edwin.id, "Junk"}));
    store->emptyJunk(edwin.id);
    ASSERT_TRUE(runLoopUntil(context, [&] { return store->toast().has_value() || store->errorMessage().has_value(); },
                             std::chrono::seconds(30)));
    ASSERT_FALSE(store->errorMessage()) << *store->errorMessage();
    EXPECT_TRUE(store->toast()->text.starts_with("Emptied Junk (")) << store->toast()->text;
    for (const auto& messageID : messageIDs) EXPECT_EQ(messageCopies("edwin", "Junk", messageID), 0u) << messageID;
}

}  // namespace
}  // namespace corvane
