#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MessageList/MuteBook.h"

namespace corvane {
namespace {

const Date kMorning = *iso8601::parse("2025-03-03T09:00:00Z");
const Date kEvening = *iso8601::parse("2025-03-03T19:00:00Z");

MessageSummary mail(std::uint32_t uid, std::optional<std::string> messageID, std::optional<std::string> inReplyTo = {},
                    std::optional<std::vector<std::string>> references = {}) {
    MessageSummary m;
    m.uid = uid;
    m.mailbox = "INBOX";
    m.subject = "Subject " + std::to_string(uid);
    m.date = kMorning + std::chrono::minutes(uid);
    m.messageID = std::move(messageID);
    m.inReplyTo = std::move(inReplyTo);
    m.references = std::move(references);
    return m;
}

std::set<std::string> keysOf(const MuteBook& book, const std::string& id) { return book.entries().at(id).messageIDs; }

TEST(MuteBook, KeysOfAMessage) {
    EXPECT_EQ(MuteBook::keys(mail(1, " <Self@X>", "<p@x> <q@x>", std::vector<std::string>{"<R@x>", " ", "<p@x> <q@x>"})),
              (std::vector<std::string>{"<self@x>", "<p@x> <q@x>", "<r@x>", "<p@x> <q@x>"}));
    EXPECT_TRUE(MuteBook::keys(mail(1, "\r\n", "")).empty());
}

TEST(MuteBook, MutingChoosesTheSmallestKeyAndLaterMutesExtendIt) {
    MuteBook book;
    const MessageThread first{{mail(1, "<b@x>"), mail(2, "<a@x>", "<b@x>")}};
    ASSERT_TRUE(book.mute(first, kMorning));
    ASSERT_EQ(book.entries().size(), 1u);
    const MuteEntry& made = book.entries().at("<a@x>");
    EXPECT_EQ(made.subject(), "Subject 1");
    EXPECT_EQ(made.muted, kMorning);
    EXPECT_TRUE(book.isMuted(first));

    // Muting again with a reply, and muting another conversation that shares one key, both reuse
    // the mute: its id, subject and date stay, the new keys join.
    const MessageThread grown{{mail(1, "<b@x>"), mail(2, "<a@x>", "<b@x>"), mail(3, "<c@x>", "<a@x>")}};
    EXPECT_TRUE(book.mute(grown, kEvening));
    const MessageThread sibling{{mail(4, "<0@x>", std::nullopt, std::vector<std::string>{"<c@x>"})}};
    EXPECT_TRUE(book.mute(sibling, kEvening));
    ASSERT_EQ(book.entries().size(), 1u);
    EXPECT_EQ(book.entries().at("<a@x>").muted, kMorning);
    EXPECT_EQ(book.entries().at("<a@x>").subject(), "Subject 1");
    EXPECT_EQ(keysOf(book, "<a@x>"), (std::set<std::string>{"<0@x>", "<a@x>", "<b@x>", "<c@x>"}));
    EXPECT_EQ(book.index().size(), 4u);

    // No key at all: nothing changes.
    const MuteBook before = book;
    EXPECT_FALSE(book.mute(MessageThread{{mail(5, std::nullopt), mail(6, " ", "\n")}}, kEvening));
    EXPECT_EQ(book, before);
}

TEST(MuteBook, RepliesToAMutedConversationAreCaughtAndAbsorbed) {
    MuteBook book;
    EXPECT_EQ(book.partition({mail(1, "<a@x>")}).second.size(), 1u);
    ASSERT_TRUE(book.mute(MessageThread{{mail(1, "<root@x>")}}, kMorning));

    // New mail: a reply by In-Reply-To, a reply to that reply naming only it, a stranger.
    const MessageSummary reply = mail(2, "<r1@x>", "<ROOT@x>");
    const MessageSummary replyToReply = mail(3, "<r2@x>", std::nullopt, std::vector<std::string>{"<r1@x>"});
    const MessageSummary stranger = mail(4, "<s@x>");
    EXPECT_FALSE(book.isMuted(replyToReply)) << "not caught before its parent joins";

    const auto [muted, others] = book.partition({stranger, reply, replyToReply});
    EXPECT_EQ(muted, std::vector<MessageSummary>{reply});
    EXPECT_EQ(others, (std::vector<MessageSummary>{stranger, replyToReply}));

    // One batch: the first reply's key joins, so the second is caught within the same call.
    EXPECT_TRUE(book.absorb({stranger, reply, replyToReply}));
    EXPECT_EQ(keysOf(book, "<root@x>"), (std::set<std::string>{"<r1@x>", "<r2@x>", "<root@x>"}));
    EXPECT_EQ(book.muteID(replyToReply), "<root@x>");
    EXPECT_FALSE(book.absorb({reply, replyToReply})) << "nothing new";
    EXPECT_FALSE(book.isMuted(stranger));
}

TEST(MuteBook, AMutedReplyAddsOnlyItsOwnMessageIDAndAMuteStopsGrowingAtItsBound) {
    MuteBook book;
    ASSERT_TRUE(book.mute(MessageThread{{mail(1, "<root@x>")}}, kMorning));
    // A reply naming the muted root and, in References, another conversation of the user.
    const MessageSummary reply = mail(2, "<r1@x>", "<root@x>", std::vector<std::string>{"<root@x>", "<other@x>"});
    EXPECT_TRUE(book.absorb({reply}));
    EXPECT_EQ(keysOf(book, "<root@x>"), (std::set<std::string>{"<r1@x>", "<root@x>"}));
    EXPECT_FALSE(book.isMuted(mail(3, "<other@x>")));

    std::set<std::string> full;
    for (std::size_t index = 0; index < MuteBook::maxKeysPerMute; ++index) full.insert("<k" + std::to_string(index) + "@x>");
    MuteBook bounded({MuteEntry("<k0@x>", "Busy", kMorning, full)});
    EXPECT_FALSE(bounded.absorb({mail(4, "<late@x>", "<k0@x>")}));
    EXPECT_EQ(bounded.entries().at("<k0@x>").messageIDs.size(), MuteBook::maxKeysPerMute);
}

TEST(MuteBook, UnmutingLeavesSharedKeysWithTheOtherMute) {
    // Two mutes share "<shared@x>"; the later-stored one owns it in the index.
    const MuteEntry older("<a@x>", "A", kMorning, {"<a@x>", "<shared@x>"});
    const MuteEntry newer("<b@x>", "B", kEvening, {"<b@x>", "<shared@x>"});
    const MessageSummary viaShared = mail(9, "<new@x>", "<shared@x>");

    for (const bool removeOwner : {false, true}) {
        MuteBook book({older, newer});
        ASSERT_EQ(book.muteID(viaShared), "<b@x>");
        const std::string gone = removeOwner ? "<b@x>" : "<a@x>";
        const std::string kept = removeOwner ? "<a@x>" : "<b@x>";
        EXPECT_TRUE(book.unmute(std::string_view(gone)));
        EXPECT_FALSE(book.unmute(std::string_view(gone)));
        EXPECT_EQ(book.muteID(viaShared), kept) << "removing " << gone;
        EXPECT_EQ(book.index().count(gone), 0u);
        EXPECT_EQ(book, MuteBook({removeOwner ? older : newer}));
    }
}

TEST(MuteBook, UnmutingAConversationRemovesEveryMuteCoveringIt) {
    MuteBook book({MuteEntry("<a@x>", "A", kMorning, {"<a@x>"}), MuteEntry("<b@x>", "B", kMorning, {"<b@x>"}),
                   MuteEntry("<c@x>", "C", kMorning, {"<c@x>"})});
    const MessageThread both{{mail(1, "<a@x>"), mail(2, "<z@x>", "<b@x>")}};
    EXPECT_TRUE(book.unmute(both));
    EXPECT_EQ(book.entries().size(), 1u);
    EXPECT_FALSE(book.isMuted(both));
    EXPECT_FALSE(book.unmute(both));
    EXPECT_EQ(book.index(), (std::unordered_map<std::string, std::string>{{"<c@x>", "<c@x>"}}));
}

TEST(MuteBook, BuildingAndSorting) {
    const MuteBook book({MuteEntry("<m@x>", "first", kMorning, {"<m@x>"}), MuteEntry("<m@x>", "second", kMorning, {"<n@x>"}),
                         MuteEntry("<z@x>", "Z", kMorning, {"<z@x>"}), MuteEntry("<a@x>", "A", kEvening, {"<a@x>"})});
    EXPECT_EQ(book.entries().at("<m@x>").subject(), "second") << "the later entry with one id wins";
    EXPECT_FALSE(book.isMuted(mail(1, "<m@x>"))) << "the replaced entry's keys went with it";
    EXPECT_TRUE(book.isMuted(mail(1, "<n@x>")));
    std::vector<std::string> order;
    for (const MuteEntry& entry : book.sortedEntries()) order.push_back(entry.id());
    EXPECT_EQ(order, (std::vector<std::string>{"<a@x>", "<z@x>", "<m@x>"}));
    EXPECT_TRUE(MuteBook().isEmpty());
    EXPECT_FALSE(book.isEmpty());
    EXPECT_NE(std::hash<MuteBook>{}(book), std::hash<MuteBook>{}(MuteBook{}));
}

}  // namespace
}  // namespace corvane
