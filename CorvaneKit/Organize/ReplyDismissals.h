#pragma once
// What the user told the app to leave out of To Reply: single conversations (by the Message-ID
// of their newest message, at most messageLimit of them), senders and whole domains.
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

struct ReplyDismissals {
    static constexpr std::size_t messageLimit = 2000;

    std::map<std::string, Date> messages;  // Message-ID key -> moment of dismissal
    std::set<std::string> senders;         // normalised addresses
    std::set<std::string> domains;         // the part after the last "@"

    // The message's Message-ID key is dismissed, or its first sender or the sender's domain is.
    bool isDismissed(const MessageSummary& message) const;
    // Records the conversation's newest message (the last one) at `at`, dropping the oldest
    // entries beyond the limit. False, and nothing recorded, when it has no Message-ID.
    bool dismiss(const std::vector<MessageSummary>& conversation, Date at);
    // Adds the normalised sender, or its domain; an address that does not normalise does nothing.
    // A sender written as "Name <address>" counts by the address in the brackets.
    void skip(std::string_view sender, bool wholeDomain);
    // Removes the sender and its domain, so a skip of the whole domain is lifted too.
    void unskip(std::string_view sender);

    friend bool operator==(const ReplyDismissals&, const ReplyDismissals&) = default;
};

// {"messages": {key: date}, "senders": [...], "domains": [...]}, all three always written. Each
// key is read on its own: missing or unreadable gives an empty collection; only a value that is
// not an object fails.
template <>
struct JsonCodec<ReplyDismissals> {
    static void write(const JsonWriter& out, const ReplyDismissals& value);
    static JsonResult<ReplyDismissals> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::ReplyDismissals> {
    std::size_t operator()(const corvane::ReplyDismissals& value) const noexcept;
};
