// The conversation's "More" menu: the quote item only when a message has quoted text, reading
// "Hide" while one of them shows it.
#include "Reading/core/ConversationOptions.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ConversationOptions, TheQuoteItemFollowsTheConversationsQuotedText) {
    using Items = std::vector<MessageHeader::MenuItem>;
    const MessageHeader::MenuItem expand{"expandAll", "Expand All Messages"};
    const MessageHeader::MenuItem collapse{"collapseAll", "Collapse All Messages"};
    const MessageHeader::MenuItem window{"openInWindow", "Open in New Window"};
    EXPECT_EQ(ConversationOptions::menu(false, false), (Items{expand, collapse, {}, window}));
    EXPECT_EQ(ConversationOptions::menu(true, false),
              (Items{expand, collapse, {"toggleQuotes", "Show Quoted Text"}, {}, window}));
    EXPECT_EQ(ConversationOptions::menu(true, true),
              (Items{expand, collapse, {"toggleQuotes", "Hide Quoted Text"}, {}, window}));
}

}  // namespace
}  // namespace corvane
