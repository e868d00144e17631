#pragma once
// The rules of the Accounts pane: which accounts the search and the filter chips leave in the list,
// which chips show, when rows can be dragged, and the empty-state, footer and remove texts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class AccountsFilter : std::uint8_t { all, attention, paused };

struct AccountsPaneEntry {
    std::string email;
    std::string name;
    std::string imapHost;
    std::vector<std::string> profileNames;  // the profiles holding the account
    bool needsAttention = false;            // password needed or failing; retrying doesn't count
    bool paused = false;
};

namespace AccountsPaneFilter {

// The positions of the entries shown, in the given (saved) order.
std::vector<std::size_t> shown(const std::vector<AccountsPaneEntry>& entries, std::string_view query,
                               AccountsFilter filter);
// A profile's name as the pane shows it: trimmed of white space and line breaks, "Untitled" when blank.
std::string profileTitle(std::string_view name);
// Rows can be dragged only in the whole list: filter All and a blank search.
bool canReorder(std::string_view query, AccountsFilter filter);

struct Chip {
    AccountsFilter filter;
    std::string title;
    friend bool operator==(const Chip&, const Chip&) = default;
};
// The chips; empty when they don't show (nothing needs attention or is paused, filter All).
std::vector<Chip> chips(std::size_t attention, std::size_t paused, AccountsFilter filter);

struct Placeholder {
    std::string title;
    std::string symbol;
    std::string description;
    friend bool operator==(const Placeholder&, const Placeholder&) = default;
};
// What the empty list says; none while it shows accounts.
std::optional<Placeholder> placeholder(std::size_t accounts, std::size_t shownCount, AccountsFilter filter,
                                       std::string_view query);
// The hint under the list; empty without accounts.
std::string footer(std::size_t accounts);
// "Remove <address>?", or "Remove account?" without an address.
std::string removeTitle(std::string_view email);

}  // namespace AccountsPaneFilter

}  // namespace corvane
