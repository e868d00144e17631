// The digest's senders: each message's From addresses, normalised and each kept once, and each
// conversation's latest sender.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MessageRows/ListDigest.h"
#include "MessageRows/tests/ListTestSupport.h"

namespace corvane {
namespace {

using listtest::message;
using listtest::shared;

MessageSummary fromAll(std::uint32_t uid, const std::vector<std::string>& emails) {
    MessageSummary m = message({.uid = uid, .from = ""});
    for (const std::string& email : emails) m.from.push_back(MailAddress(std::nullopt, email));
    return m;
}

std::vector<std::string> sendersOf(const ListDigest& digest, const ListDigest::Message& entry) {
    std::vector<std::string> senders;
    for (std::uint32_t i = 0; i < entry.senderCount; ++i)
        senders.push_back(digest.senders.at(digest.senderIDs.at(entry.firstSender + i)));
    return senders;
}

std::optional<std::string> latestOf(const ListDigest& digest, const ListDigest::Thread& thread) {
    if (thread.latestSender == ListDigest::noSender) return std::nullopt;
    return digest.senders.at(thread.latestSender);
}

// Addresses longer than a short string's inline room, met again and again across messages and
// conversations: every lookup after the first compares with what an earlier message gave.
TEST(ListDigest, SendersAreEachMessagesOwnAddresses) {
    const std::string anna = "anna.lindqvist@example.test", bert = "bert.okonkwo-smith@example.test",
                      cleo = "cleo.ferreira@mail.example.test";
    const std::vector<SharedThread> threads{
        shared({fromAll(1, {anna, bert}), fromAll(2, {cleo})}),
        shared({fromAll(3, {"Anna.Lindqvist@EXAMPLE.test"}), fromAll(4, {"no address at all here"}),
                fromAll(5, {"not an address either", bert})}),
        shared({fromAll(6, {bert, anna, cleo}), fromAll(7, {})}),
        shared({fromAll(8, {cleo, cleo})}),
    };
    const ListDigest digest = ListDigest::of(threads);

    EXPECT_EQ(digest.senders, (std::vector<std::string>{anna, bert, cleo}));
    const std::vector<std::vector<std::string>> expected{
        {anna, bert}, {cleo}, {anna}, {}, {bert}, {bert, anna, cleo}, {}, {cleo, cleo}};
    ASSERT_EQ(digest.messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sendersOf(digest, digest.messages[i]), expected[i]) << "message " << i + 1;

    // The newest message's first address, none when it doesn't normalise or is missing.
    ASSERT_EQ(digest.threads.size(), 4u);
    EXPECT_EQ(latestOf(digest, digest.threads[0]), cleo);
    EXPECT_EQ(latestOf(digest, digest.threads[1]), std::nullopt);
    EXPECT_EQ(latestOf(digest, digest.threads[2]), std::nullopt);
    EXPECT_EQ(latestOf(digest, digest.threads[3]), cleo);
}

}  // namespace
}  // namespace corvane
