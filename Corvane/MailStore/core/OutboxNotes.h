#pragma once
// The notes an Outbox item carries while it has not gone out: the wait texts (the message has not
// been tried, nothing is wrong with it), and what counts as a failed send the person must see.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct OutboxItem;

namespace OutboxNotes {

inline constexpr std::string_view offlineWait = "Waiting for the internet connection.";
inline constexpr std::string_view passwordWait = "Waiting for the account's password (Settings \u25B8 Accounts).";
inline constexpr std::string_view keychainWait = "Waiting for access to the password in the Keychain.";
// Another Corvane (the background helper) owns the outbox: it sends the item.
inline constexpr std::string_view helperWait = "Waiting for Corvane's background helper to send it.";

bool isWait(const std::optional<std::string>& note);
// Why the last send of the item failed: the reason of a failed item, or the note of one that is
// retried after an error. None for an item that only waits or has not been tried.
std::optional<std::string> sendFailure(const OutboxItem& item);

}  // namespace OutboxNotes

}  // namespace corvane
