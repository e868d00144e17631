/*
 * Checks how a thread of messages becomes chat bubbles: who sent each, where a new day begins,
 * which text is shown and which attachments are named. Messages are built from raw header and body
 * text and parsed for real, so sender and body go through the actual parser.
 * ConversationBubbles::make takes the thread, the user's own addresses and the render cache. Most
 * tests leave that cache empty, and the last one compares the bubbles before and after a render.
 */
#include "Reading/core/ConversationBubbles.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "MIME/ParsedMessage.h"
#include "Reading/core/ReaderRenderer.h"

namespace corvane {
namespace {

// The render cache with its ports run by hand, so a test decides when renders finish.
struct BubbleRig {
    // Declared before the renderer, whose ports push into it, so it is built first and destroyed
    // last.
    std::deque<std::function<void()>> queued;
    // The first two ports share one queue, so work and what follows it run in the order they were
    // handed over, on the test's own thread.
    ReaderRenderer renderer{ReaderRenderer::Ports{
                                [this](std::function<void()> work) { queued.push_back(std::move(work)); },
                                [this](std::function<void()> work) { queued.push_back(std::move(work)); },
                                [] { return corvane::currentDate(); }, {}, {}},
                            {}};
    // Returns once the messages are fully rendered: running one item may queue the next, so the
    // loop ends when the queue stays empty.
    void render(const std::vector<OpenMessage>& messages) {
        renderer.prepare(messages, {}, {});
        while (!queued.empty()) {
            auto work = std::move(queued.front());
            queued.pop_front();
            work();
        }
    }
};

// A time in December 2026, in UTC.
Date bubbleDate(int day, int hour) {
    return std::chrono::sys_days{std::chrono::year{2026} / 12 / day} + std::chrono::hours{hour};
}

// A parsed message from `from` (a header value; empty for none) with the given body part(s).
OpenMessage bubbleMessage(std::uint32_t uid, const std::string& from, Date date, const std::string& contentType,
                          const std::string& body) {
    MessageSummary summary;
    summary.uid = uid;
    summary.mailbox = "INBOX";
    // The uid goes into the message ID and the snippet, which keeps messages distinct and lets a
    // test tell whose snippet it sees.
    summary.messageID = "<b" + std::to_string(uid) + "@example.test>";
    summary.date = date;
    summary.snippet = "Snippet " + std::to_string(uid);
    // With an empty sender the From line is left out altogether, rather than sent without a value.
    // The blank line after the content type ends the headers.
    const std::string raw = (from.empty() ? "" : "From: " + from + "\r\n") + "Subject: Plans\r\nContent-Type: " +
                            contentType + "\r\n\r\n" + body + "\r\n";
    return {summary, std::make_shared<ParsedMessage>(std::string_view(raw)), false, std::nullopt, nullptr, nullptr};
}

OpenMessage plainBubble(std::uint32_t uid, const std::string& from, Date date, const std::string& text) {
    return bubbleMessage(uid, from, date, "text/plain; charset=utf-8", text);
}

// The alias becomes a sending identity, separate from the account's own address.
MailAccount bubbleAccount(const std::string& email, const std::string& alias) {
    MailAccount account;
    account.email = email;
    MailIdentity identity;
    identity.email = alias;
    account.identities = std::vector<MailIdentity>{identity};
    return account;
}

TEST(ConversationBubbles, OnlyTheAccountsOwnAddressesAreMineWhateverTheirCase) {
    const auto own = ConversationBubbles::ownAddresses(
        {bubbleAccount("Me@Example.test", "alias@example.test"), bubbleAccount("work@corp.test", "")});
    EXPECT_EQ(own, (std::set<std::string>{"me@example.test", "work@corp.test"}));
    struct Case {
        const char* from;
        std::string sender;
        bool mine;
    };
    const std::vector<Case> cases = {
        {"Me <ME@example.TEST>", "Me", true},
        {"work@corp.test", "work@corp.test", true},  // another account's address is mine too
        {"Me <alias@example.test>", "Me", false},    // a sending identity is not
        {"Me <me+list@example.test>", "Me", false},  // no folding of plus tags
        {"", "(no sender)", false},
    };
    BubbleRig rig;
    std::vector<OpenMessage> thread;
    for (std::size_t i = 0; i < cases.size(); ++i)
        thread.push_back(plainBubble(std::uint32_t(i + 1), cases[i].from, bubbleDate(17, 9 + int(i)), "Hi"));
    // Bubbles come back in the thread's order, one for each message, which is what lets the checks
    // below pair them by index.
    const auto bubbles = ConversationBubbles::make(thread, own, rig.renderer);
    ASSERT_EQ(bubbles.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].from);
        EXPECT_EQ(bubbles[i].sender, cases[i].sender);
        EXPECT_EQ(bubbles[i].isMine, cases[i].mine);
        EXPECT_EQ(bubbles[i].id, thread[i].id());
    }
}

TEST(ConversationBubbles, ADayLineStandsAboveTheFirstMessageOfEachDay) {
    BubbleRig rig;
    // Two messages on the 10th, one on the 13th and two on the 14th. The first of each day is
    // marked, the second isn't, and the empty days from the 11th to the 12th add nothing.
    const std::vector<Date> dates = {bubbleDate(10, 12), bubbleDate(10, 13), bubbleDate(13, 12), bubbleDate(14, 12), bubbleDate(14, 13)};
    std::vector<OpenMessage> thread;
    for (std::size_t i = 0; i < dates.size(); ++i) thread.push_back(plainBubble(std::uint32_t(i + 1), "a@x.test", dates[i], "Hi"));
    std::vector<bool> starts;
    for (const auto& bubble : ConversationBubbles::make(thread, {}, rig.renderer)) starts.push_back(bubble.startsDay);
    EXPECT_EQ(starts, (std::vector<bool>{true, false, true, true, false}));
    EXPECT_TRUE(ConversationBubbles::make({}, {}, rig.renderer).empty());
}

TEST(ConversationBubbles, TheTextLeavesOutQuotedHistoryAndFallsBackForUnloadedMessages) {
    BubbleRig rig;
    // Both this message and the next lack a parsed body. This one also has an error, which takes
    // precedence over its snippet.
    auto failed = plainBubble(3, "a@x.test", bubbleDate(17, 9), "");
    failed.parsed = nullptr;
    failed.error = "The server didn't answer.";
    auto unloaded = plainBubble(4, "a@x.test", bubbleDate(17, 9), "");
    unloaded.parsed = nullptr;
    struct Case {
        const char* name;
        OpenMessage message;
        std::string text;
    };
    // Each case has its own uid, so the shared rig can't answer one message with another's cached
    // text. A body of nothing but quotes gives an empty text and doesn't fall back to the snippet.
    const std::vector<Case> cases = {
        {"reply with history", plainBubble(1, "a@x.test", bubbleDate(17, 9), "Sounds good.\r\n\r\nOn Tue, Ann wrote:\r\n> Lunch?"),
         "Sounds good."},
        {"nothing but quotes", plainBubble(2, "a@x.test", bubbleDate(17, 9), "> Lunch?\r\n> Tomorrow?"), ""},
        {"failed to load: its error", failed, "The server didn't answer."},
        {"not loaded, no error: its snippet", unloaded, "Snippet 4"},
        {"HTML only, not rendered yet: the HTML's text",
         bubbleMessage(5, "a@x.test", bubbleDate(17, 9), "text/html; charset=utf-8", "<p>See you <b>there</b></p>"),
         "See you there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing has been rendered at this point, so the text is worked out from the parsed
        // message, its error or its snippet.
        const auto bubbles = ConversationBubbles::make({c.message}, {}, rig.renderer);
        ASSERT_EQ(bubbles.size(), 1u);
        EXPECT_EQ(bubbles[0].text, c.text);
    }
}

TEST(ConversationBubbles, ChipsNameTheFirstThreeAttachmentsOnceTheMessageIsRendered) {
    // A multipart body with one text part and five attachments, split by the boundary "b".
    std::string body = "--b\r\nContent-Type: text/plain\r\n\r\nFiles attached.\r\n";
    for (const auto* name : {"one.pdf", "../two.pdf", "three.pdf", "four.pdf", "five.pdf"})
        body += std::string("--b\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"") + name +
                "\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0=\r\n";
    // The trailing dashes mark the end of the last part.
    body += "--b--";
    const auto message = bubbleMessage(1, "a@x.test", bubbleDate(17, 9), "multipart/mixed; boundary=\"b\"", body);
    BubbleRig rig;
    // The attachments aren't known to the cache before the render, so there are no chips yet.
    const auto before = ConversationBubbles::make({message}, {}, rig.renderer);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_TRUE(before[0].chips.empty());
    rig.render({message});
    const auto after = ConversationBubbles::make({message}, {}, rig.renderer);
    // The list stops after three of the five names. "../two.pdf" appears as "-two.pdf", cleaned of
    // its path parts.
    EXPECT_EQ(after[0].chips, (std::vector<std::string>{"one.pdf", "-two.pdf", "three.pdf"}));
    // The text taken before the render stays.
    EXPECT_EQ(after[0].text, before[0].text);
    EXPECT_EQ(after[0].text, "Files attached.");
}

}  // namespace
}  // namespace corvane
