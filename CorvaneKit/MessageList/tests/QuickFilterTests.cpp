#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageList/QuickFilter.h"

namespace corvane {
namespace {

MessageSummary mail(std::uint32_t uid, std::vector<std::string> flags, bool attachments = false,
                    std::string sender = "someone@example.com") {
    MessageSummary m;
    m.uid = uid;
    m.mailbox = "INBOX";
    m.flags = std::move(flags);
    m.hasAttachments = attachments;
    m.from = {MailAddress(std::nullopt, sender)};
    return m;
}

const VIPList kVIPs({"boss@example.com"});

TEST(QuickFilter, CasesAndTheirTexts) {
    const struct {
        QuickFilter filter;
        std::string_view raw, title, symbol;
    } cases[] = {
        {QuickFilter::all, "all", "All", "tray.full"},
        {QuickFilter::unread, "unread", "Unread", "envelope.badge"},
        {QuickFilter::flagged, "flagged", "Flagged", "flag"},
        {QuickFilter::attachments, "attachments", "Attachments", "paperclip"},
        {QuickFilter::vips, "vips", "VIPs", "star"},
    };
    ASSERT_EQ(QuickFilter::allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(QuickFilter::allCases()[i], c.filter);
        EXPECT_EQ(c.filter.rawValue(), c.raw);
        EXPECT_EQ(c.filter.title(), c.title);
        EXPECT_EQ(c.filter.symbolName(), c.symbol);
        EXPECT_EQ(QuickFilter::fromRawValue(c.raw), c.filter);
        EXPECT_EQ(encodeJson(c.filter), "\"" + std::string(c.raw) + "\"");
        EXPECT_EQ(decodeJson<QuickFilter>("\"" + std::string(c.raw) + "\""), c.filter);
    }
    EXPECT_EQ(QuickFilter::fromRawValue("Unread"), std::nullopt);
    EXPECT_EQ(QuickFilter::fromStoredValue("Unread"), QuickFilter::all);
    EXPECT_EQ(QuickFilter::fromStoredValue(std::nullopt), QuickFilter::all);
    EXPECT_EQ(QuickFilter::fromStoredValue("flagged"), QuickFilter::flagged);
    EXPECT_FALSE(decodeJson<QuickFilter>("\"Unread\""));
    EXPECT_EQ(QuickFilter::defaultsKey, "quickFilter");
}

TEST(QuickFilter, MessagesAndConversationsMatch) {
    const struct {
        MessageSummary message;
        std::vector<QuickFilter> matching;
    } cases[] = {
        {mail(1, {"\\Seen"}), {QuickFilter::all}},
        {mail(2, {"\\seen", "\\flagged"}), {QuickFilter::all, QuickFilter::flagged}},
        {mail(3, {}, true), {QuickFilter::all, QuickFilter::unread, QuickFilter::attachments}},
        {mail(4, {"\\SEEN"}, false, "BOSS@example.com"), {QuickFilter::all, QuickFilter::vips}},
        {mail(5, {"Seen", "$Flagged"}), {QuickFilter::all, QuickFilter::unread}},
    };
    for (const auto& c : cases)
        for (const QuickFilter filter : QuickFilter::allCases()) {
            const bool expected = std::find(c.matching.begin(), c.matching.end(), filter) != c.matching.end();
            EXPECT_EQ(filter.matches(c.message, kVIPs), expected) << c.message.uid << " " << filter.rawValue();
        }
    EXPECT_FALSE(QuickFilter(QuickFilter::all).matches(MessageThread{}, kVIPs)) << "no message, no match";
}

TEST(QuickFilter, ApplyKeepsTheSelectedConversationAndCountsIgnoreIt) {
    const MessageThread mixed{{mail(1, {"\\Seen"}), mail(2, {}), mail(3, {"\\Seen"})}};
    const MessageThread read{{mail(4, {"\\Seen", "\\Flagged"}, true)}};
    const MessageThread fromBoss{{mail(5, {"\\Seen"}, false, "boss@example.com")}};
    const std::vector<MessageThread> list{mixed, read, fromBoss};

    const QuickFilter unread = QuickFilter::unread;
    EXPECT_EQ(unread.apply(list, kVIPs), std::vector<MessageThread>{mixed});
    EXPECT_EQ(unread.apply(list, kVIPs, "INBOX\x1F" "4"), (std::vector<MessageThread>{mixed, read}));
    EXPECT_EQ(unread.apply(list, kVIPs, "INBOX\x1F" "40"), std::vector<MessageThread>{mixed});
    EXPECT_EQ(QuickFilter(QuickFilter::all).apply(list, kVIPs), list);

    const std::map<QuickFilter, std::size_t> expected{{QuickFilter::all, 3},         {QuickFilter::unread, 1},
                                                      {QuickFilter::flagged, 1},     {QuickFilter::attachments, 1},
                                                      {QuickFilter::vips, 1}};
    EXPECT_EQ(QuickFilter::counts(list, kVIPs), expected);
    const auto noVIPs = QuickFilter::counts(list, VIPList());
    EXPECT_EQ(noVIPs.at(QuickFilter::vips), 0u);
    const std::map<QuickFilter, std::size_t> empty{{QuickFilter::all, 0},     {QuickFilter::unread, 0},
                                                   {QuickFilter::flagged, 0}, {QuickFilter::attachments, 0},
                                                   {QuickFilter::vips, 0}};
    EXPECT_EQ(QuickFilter::counts({}, kVIPs), empty);
}

}  // namespace
}  // namespace corvane
