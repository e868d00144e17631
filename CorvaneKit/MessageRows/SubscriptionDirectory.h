#pragma once
// The subscriptions directory: one entry per mailing list (by List-Id) or, for bulk mail without
// a usable List-Id, per sender, built from stored summaries that carry a List-Unsubscribe value.
// Pure functions; the view builds in the background and sorts and searches on the main thread.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MIME/MailAddress.h"
#include "MessageRows/Subscription.h"
#include "MessageRows/SubscriptionSort.h"
#include "Support/Date.h"

namespace corvane::SubscriptionDirectory {

// The counting window: 90 days.
inline constexpr std::chrono::seconds window{7'776'000};
// A month of the volume estimate: 30 days.
inline constexpr std::chrono::seconds month{2'592'000};

// The entries, sorted by `sort`. A message given twice counts once; deleted ones not at all.
std::vector<Subscription> build(const std::vector<MessageSummary>& messages, Date now, SubscriptionSort sort);
// Stable.
std::vector<Subscription> sorted(std::vector<Subscription> entries, SubscriptionSort sort);
// The entries whose name, address or List-Id holds the query (trimmed of spaces and tabs),
// ignoring case and diacritics; all of them for a blank query.
std::vector<Subscription> filter(const std::vector<Subscription>& entries, std::string_view query);

// The text between the last "<" and a later last ">" when both are there, trimmed and lower-cased;
// nullopt when absent or blank.
std::optional<std::string> normalizedListID(std::optional<std::string_view> listID);
// The sender's display name, else the List-Id's phrase before "<", else the address, else
// "Unknown Sender".
std::string displayName(const std::optional<MailAddress>& from, std::optional<std::string_view> listID,
                        std::string_view address);

}  // namespace corvane::SubscriptionDirectory
