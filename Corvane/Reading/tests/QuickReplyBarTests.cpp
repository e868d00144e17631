/*
 * Pins down the rules behind the reply bar as plain function calls on hand-built messages, with no
 * store, window or event loop. Two helpers supply the input: one parses a small raw mail, the
 * other wraps such a mail in an open message whose loading state the test picks. The cases then
 * follow a reply's course: which message carries the bar, whether ideas show there, what they say,
 * how an idea becomes a chip and a reply body, and which provider may be asked for more.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AI/LLMSettings.h"
#include "MIME/ParsedMessage.h"
#include "Reading/core/QuickReplyBar.h"

namespace corvane {
namespace {

// `extraHeaders` is pasted in as it stands between Subject and Content-Type, so each header in it
// needs its own closing CRLF; without one it would run into the Content-Type line.
std::shared_ptr<const ParsedMessage> ideasMail(const std::string& from, const std::string& extraHeaders = "",
                                               const std::string& body = "Can we meet on Friday?") {
    const std::string raw = "From: " + from + "\r\nSubject: Friday\r\n" + extraHeaders +
                            "Content-Type: text/plain; charset=utf-8\r\n\r\n" + body + "\r\n";
    return std::make_shared<const ParsedMessage>(std::string_view(raw));
}

// `parsed` and `loading` are set independently, so a message can also be neither: no longer on its
// way, yet without a body.
OpenMessage ideasOpen(std::uint32_t uid, bool parsed, bool loading = false, std::vector<std::string> flags = {}) {
    MessageSummary summary;
    summary.uid = uid;
    summary.mailbox = "INBOX";
    summary.flags = std::move(flags);
    OpenMessage open = OpenMessage::loading(summary);
    open.isLoading = loading;
    if (parsed) open.parsed = ideasMail("Ann Lee <ann@example.test>");
    return open;
}

TEST(QuickReplyBar, IsMadeForTheLastLoadedMessageOrASingleOneThatIsNoDraft) {
    const struct {
        const char* name;
        std::vector<OpenMessage> messages;
        bool conversation;
        bool inDrafts;
        // An index into `messages`, not a UID. In the three-message conversation the last one has
        // no body and isn't loading, so it is passed over and index 1 (UID 2) gets the bar; a last
        // message still loading gives no bar at all, though an earlier one has its body.
        std::optional<std::size_t> bar;
    } table[] = {
        {"single with a body", {ideasOpen(1, true)}, false, false, 0},
        {"single without a body yet", {ideasOpen(1, false, true)}, false, false, std::nullopt},
        {"a draft by its flag, any case", {ideasOpen(1, true, false, {"\\DRAFT"})}, false, false, std::nullopt},
        {"read in the Drafts mailbox", {ideasOpen(1, true)}, false, true, std::nullopt},
        {"conversation: the last with a body",
         {ideasOpen(1, true), ideasOpen(2, true), ideasOpen(3, false)}, true, false, 1},
        {"conversation still loading", {ideasOpen(1, true), ideasOpen(2, false, true)}, true, false, std::nullopt},
        {"conversation without any body", {ideasOpen(1, false), ideasOpen(2, false)}, true, false, std::nullopt},
    };
    for (const auto& c : table)
        EXPECT_EQ(QuickReplyBar::barMessage(c.messages, c.conversation, c.inDrafts), c.bar) << c.name;
}

TEST(QuickReplyBar, HidesTheIdeasForThePersonsOwnMail) {
    MailAccount work;
    work.email = "Pat@Work.example";
    const std::vector<MailAccount> accounts{work};
    // Case differs in both the local part and the domain, so an exact comparison of addresses
    // would fail here.
    EXPECT_FALSE(QuickReplyBar::showsIdeas(*ideasMail("Pat <pat@work.EXAMPLE>"), accounts));
    EXPECT_TRUE(QuickReplyBar::showsIdeas(*ideasMail("Ann <ann@example.test>"), accounts));
    EXPECT_TRUE(QuickReplyBar::showsIdeas(*ideasMail("Ann <ann@example.test>"), {}));
}

TEST(QuickReplyBar, OffersCannedIdeasExceptForListMail) {
    const auto first = QuickReplyBar::firstName(*ideasMail("Ann Lee <ann@example.test>"));
    EXPECT_EQ(first, "Ann");
    const auto ideas = QuickReplyBar::cannedIdeas(*ideasMail("Ann Lee <ann@example.test>"), first);
    ASSERT_FALSE(ideas.empty());
    EXPECT_TRUE(ideas.front().starts_with("Hi Ann,\n\n")) << ideas.front();
    for (const char* list : {"List-Unsubscribe: <https://lists.example.test/u>\r\n", "List-Id: <news.example.test>\r\n",
                             "Precedence: Bulk\r\n", "Precedence: junk\r\n"})
        EXPECT_TRUE(QuickReplyBar::cannedIdeas(*ideasMail("News <news@example.test>", list), first).empty()) << list;
    EXPECT_FALSE(QuickReplyBar::cannedIdeas(*ideasMail("Ann <ann@example.test>", "Precedence: first-class\r\n"), first).empty());
}

TEST(QuickReplyBar, ChipsShowTheLastParagraphOnOneLine) {
    const struct {
        const char* idea;
        const char* label;
    } table[] = {
        {"Hi Ann,\n\nThanks, got it!", "Thanks, got it!"},
        {"Thanks, got it!", "Thanks, got it!"},
        {"Hi Ann,\n\nSee you\nat noon\non Friday.", "See you at noon on Friday."},
    };
    for (const auto& c : table) EXPECT_EQ(QuickReplyBar::chipLabel(c.idea), c.label) << c.idea;
    // One line break is added between idea and quote: with the two that open the quote, three
    // stand in a row.
    EXPECT_EQ(QuickReplyBar::replyBody("Hi Ann,\n\nThanks, got it!", "\n\n> Can we meet?"),
              "Hi Ann,\n\nThanks, got it!\n\n\n> Can we meet?");
}

TEST(QuickReplyBar, AsksForMoreIdeasOnlyWhereTheIdeasGo) {
    LLMSettings claude;
    claude.kind = LLMProviderKind::anthropic;
    const struct {
        const char* name;
        bool help;
        AIRoute route;
        std::optional<std::string> provider;
    } table[] = {
        {"writing help off", false, AIRoute::external(claude), std::nullopt},
        {"ideas stay on this computer", true, AIRoute::onDevice(), std::nullopt},
        {"ideas go to the provider", true, AIRoute::external(claude), "Claude"},
    };
    for (const auto& c : table) EXPECT_EQ(QuickReplyBar::ideasProvider(c.help, c.route), c.provider) << c.name;
}

}  // namespace
}  // namespace corvane
