#pragma once
// The addresses a link, a file hand-over or a script offered that the recipient guard refused:
// each as it was given, " — " and the reason. Shown in the main window when a link left them out,
// and the refusal a script's send-without-opening gets back.
#include <string>
#include <string_view>
#include <vector>

#include "Trust/RecipientGuard.h"

namespace corvane {

struct RejectedAddresses {
    std::vector<std::string> items;

    // "<input> — <reason>".
    static std::string item(std::string_view input, RecipientGuard::Rejection reason);
    // One item: "Corvane left out an address from the link because it isn't safe: " and the item;
    // more: the count and the first five, "; …" after them when there are more.
    std::string description() const;

    friend bool operator==(const RejectedAddresses&, const RejectedAddresses&) = default;
};

}  // namespace corvane
