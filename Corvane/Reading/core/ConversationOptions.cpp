/*
 * Builds the menu afresh from the two flags; the quote item keeps one id whichever title it shows,
 * so the handler needs no second case.
 */
#include "Reading/core/ConversationOptions.h"

namespace corvane {

std::vector<MessageHeader::MenuItem> ConversationOptions::menu(bool hasQuotedText, bool quotesShown) {
    std::vector<MessageHeader::MenuItem> items{{"expandAll", "Expand All Messages"},
                                               {"collapseAll", "Collapse All Messages"}};
    if (hasQuotedText)
        items.push_back({"toggleQuotes", quotesShown ? "Hide Quoted Text" : "Show Quoted Text"});
    items.push_back({});
    items.push_back({"openInWindow", "Open in New Window"});
    return items;
}

}  // namespace corvane
