/*
 * Composes the header's title and count line from plain values, holding no state.
 */
#include "MessageList/ListTitle.h"

namespace corvane::ListTitle {

std::string title(std::string_view place, const std::optional<std::string>& tab,
                  const std::optional<std::string>& filter, bool searching) {
    if (searching) return "Search";
    std::string out(place);
    // Pointers avoid copying the two optionals, hence the double dereference when appending.
    // Without a tab, "Inbox" and "Unread" give "Inbox · Unread", with no empty slot between.
    for (const auto* part : {&tab, &filter}) {
        if (*part && !(*part)->empty()) {
            out += " \u00B7 ";
            out += **part;
        }
    }
    return out;
}

std::string countText(std::int64_t selected, std::int64_t unread, std::int64_t messages, std::int64_t accounts,
                      bool hidesAccounts) {
    // A single selected row isn't announced: with 1 selected, 0 unread and 1 message, the line
    // reads "1 message".
    if (selected >= 2) return std::to_string(selected) + " selected";
    if (unread >= 1) return std::to_string(unread) + " unread";
    if (messages >= 1) return std::to_string(messages) + (messages == 1 ? " message" : " messages");
    if (!hidesAccounts && accounts >= 1) return std::to_string(accounts) + (accounts == 1 ? " account" : " accounts");
    return {};
}

}  // namespace corvane::ListTitle
