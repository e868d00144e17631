#pragma once
// The VIP senders: a hashed set of normalised addresses, so the VIP test of every row, count and
// notification is one normalisation and one lookup per From address. The app keeps it under the
// defaults key "vipSenders" as a plain array of texts: it reads it with VIPList(emails) and writes
// sortedEmails() back after every change that returned true.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "MIME/MailAddress.h"
#include "Support/Json.h"

namespace corvane {

struct VIPList {
    static constexpr std::string_view defaultsKey = "vipSenders";

    std::unordered_set<std::string> emails;

    VIPList() = default;
    // The normalised form of each text; texts that are not addresses are dropped.
    explicit VIPList(const std::vector<std::string>& emails);

    bool isEmpty() const { return emails.empty(); }
    // Ascending text order.
    std::vector<std::string> sortedEmails() const;
    // The text normalises and is a VIP.
    bool contains(std::string_view email) const;
    // The same test on the address; the display name plays no part.
    bool contains(const MailAddress& address) const { return contains(std::string_view(address.email)); }
    // Some From address is a VIP; To and Cc do not count.
    bool matches(const MessageSummary& message) const;
    // True only when the normalised text was not in the set.
    bool insert(std::string_view email);
    // True when the normalised text was in the set.
    bool remove(std::string_view email);

    friend bool operator==(const VIPList&, const VIPList&) = default;
};

// {"emails": [text, ...]}, written in ascending order; read as it stands, not normalised again.
template <>
struct JsonCodec<VIPList> {
    static void write(const JsonWriter& out, const VIPList& value);
    static JsonResult<VIPList> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::VIPList> {
    std::size_t operator()(const corvane::VIPList& value) const noexcept;
};
