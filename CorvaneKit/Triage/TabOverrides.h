#pragma once
// The user's tab corrections: per sender (a normalised address) and per domain (the text after
// the address's last "@"). A sender correction beats a domain correction. The app keeps one
// record in "TabCorrections.json".
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Organize/InboxTab.h"
#include "Support/Json.h"

namespace corvane {

struct TabOverrides {
    // The record's file in the support folder, without ".json".
    static constexpr std::string_view bookName = "TabCorrections";

    std::map<std::string, InboxTab> senders;
    std::map<std::string, InboxTab> domains;

    // The sender's correction, else its exact domain's (parent domains are not tried); nullopt
    // when there is none or the address does not normalise.
    std::optional<InboxTab> tab(std::string_view address) const;
    // The same for an address normalised already.
    std::optional<InboxTab> tabForNormalized(const std::string& address) const;
    // Sets (or with nullopt removes) the sender's correction, or with `wholeDomain` its domain's;
    // a domain change also drops the sender's own correction so that it takes effect for them.
    // An address that does not normalise changes nothing.
    void set(std::optional<InboxTab> tab, std::string_view address, bool wholeDomain);

    friend bool operator==(const TabOverrides&, const TabOverrides&) = default;
};

// {"domains": {domain: tab}, "senders": {address: tab}}: both always written and both required; a
// value that is not a tab's raw value fails the whole record.
template <>
struct JsonCodec<TabOverrides> {
    static void write(const JsonWriter& out, const TabOverrides& value);
    static JsonResult<TabOverrides> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::TabOverrides> {
    std::size_t operator()(const corvane::TabOverrides& value) const noexcept;
};
