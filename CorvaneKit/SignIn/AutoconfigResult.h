#pragma once
// Mail settings found for an address by autoconfiguration: the IMAP and SMTP servers, the
// sign-in name and provider name when the source gives them, and where they were found. The
// source's text is shown to the user, so that settings learned from DNS can be confirmed before a
// password is sent to them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Accounts/ServerSettings.h"

namespace corvane {

struct AutoconfigResult {
    enum class Source : std::uint8_t {
        provider,  // the provider's own settings file on the address's domain
        ispdb,     // the public provider database, asked for the address's domain
        mxISPDB,   // the provider database, asked for the domain of the domain's mail exchanger
        srv,       // the domain's DNS service records
    };

    // "your provider's settings file", "Thunderbird's provider database", "Thunderbird's
    // provider database (via your domain's mail servers)", "your domain's DNS".
    static std::string_view rawValue(Source source);
    // The source whose text is exactly `text`.
    static std::optional<Source> sourceFromRawValue(std::string_view text);

    ServerSettings imap;
    ServerSettings smtp;
    std::optional<std::string> username;     // placeholders already filled in
    std::optional<std::string> displayName;  // the provider's name
    Source source = Source::provider;

    friend bool operator==(const AutoconfigResult&, const AutoconfigResult&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::AutoconfigResult> {
    std::size_t operator()(const corvane::AutoconfigResult& value) const noexcept;
};
