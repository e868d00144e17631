#pragma once
// The conversation's "More" menu ("Conversation options"): expand or collapse every message, show
// or hide the quoted text when the conversation has any, and open the selected message in its own
// window. Its items are always enabled.
#include <vector>

#include "Reading/core/MessageHeader.h"

namespace corvane {

struct ConversationOptions {
    // `hasQuotedText`: a message of the conversation has quoted text; `quotesShown`: one of them
    // shows it now (the item then hides it).
    static std::vector<MessageHeader::MenuItem> menu(bool hasQuotedText, bool quotesShown);
};

}  // namespace corvane
