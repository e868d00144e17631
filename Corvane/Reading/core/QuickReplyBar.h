#pragma once
// The reply ideas under an opened message: which message they are for, whether they show, the
// canned ideas, what a chip says, whether "More ideas" can ask the AI provider the person set up,
// and the reply a picked idea starts. An idea may begin with a greeting paragraph ("Hi Ann,",
// a blank line); the chip shows only its last paragraph, a reply takes the whole idea.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AI/AIRoute.h"
#include "Accounts/MailAccount.h"
#include "MailStore/core/OpenMessage.h"

namespace corvane {

class ParsedMessage;

struct QuickReplyBar {
    // Which of the reader's messages the bar is for. A conversation: the last one with a body,
    // once none is loading. A single message: when it has a body, is no draft and is not read in
    // the Drafts mailbox.
    static std::optional<std::size_t> barMessage(const std::vector<OpenMessage>& messages, bool conversation,
                                                 bool inDrafts);
    // The ideas show unless the message is the person's own: sent from one of the accounts'
    // addresses (letter case aside).
    static bool showsIdeas(const ParsedMessage& parsed, const std::vector<MailAccount>& accounts);
    // The first sender's first name; none when it gives an empty one.
    static std::optional<std::string> firstName(const ParsedMessage& parsed);
    // None for list mail (List-Unsubscribe, List-Id, or a Precedence of bulk, list or junk); else
    // canned answers picked from the message's text.
    static std::vector<std::string> cannedIdeas(const ParsedMessage& parsed, const std::optional<std::string>& firstName);
    // The idea's last paragraph on one line.
    static std::string chipLabel(std::string_view idea);
    // The provider "More ideas" asks, by its shown name: only with AI writing help on and the
    // reply-ideas feature routed to a provider, since a press otherwise gets the canned ideas back.
    static std::optional<std::string> ideasProvider(bool aiWritingHelp, const AIRoute& replyIdeas);
    // A reply's body that starts with the idea: the idea, one line break, the prepared body.
    static std::string replyBody(std::string_view idea, std::string_view preparedBody);
};

}  // namespace corvane
