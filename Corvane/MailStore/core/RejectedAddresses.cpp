/*
 * Words the refusals for display, with the full count but at most five items spelled out.
 */
#include "MailStore/core/RejectedAddresses.h"

namespace corvane {

std::string RejectedAddresses::item(std::string_view input, RecipientGuard::Rejection reason) {
    return std::string(input) + " \u2014 " + std::string(RecipientGuard::message(reason));
}

std::string RejectedAddresses::description() const {
    if (items.size() == 1) return "Corvane left out an address from the link because it isn't safe: " + items[0];
    std::string text = "Corvane left out " + std::to_string(items.size()) +
                       " addresses from the link because they aren't safe: ";
    // Seven items give "7 addresses", five of them joined by "; ", and then "; …" for the other
    // two.
    for (std::size_t i = 0; i < items.size() && i < 5; ++i) text += (i == 0 ? "" : "; ") + items[i];
    if (items.size() > 5) text += "; \u2026";
    return text;
}

}  // namespace corvane
