#pragma once
// Which Authentication-Results fields of a message can be believed, and what they report.
// Anyone can write such a field into a message before sending it; only those added by the
// receiving provider of the account that holds the message mean something. Belief comes from a
// fixed table of large providers chosen by the account's incoming server, and only an unbroken
// run of believed fields at the top of the header is read.
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Support/Json.h"
#include "Trust/SenderAuthentication.h"

namespace corvane {

struct ParsedMessage;

namespace AuthenticationResults {

struct Provider {
    // Shown to the user: "Google", "iCloud", "Fastmail", "Microsoft", "Yahoo" or "Zoho".
    std::string name;
    // Registrable domains of the account servers that select this provider.
    std::set<std::string> accountDomains;
    // Registrable domains of the authserv-ids its receiving servers write; the empty string stands
    // for a field written without authserv-id.
    std::set<std::string> authservDomains;
    // How many fields from the top of the header may be read; below 1 reads none.
    int headerBlock = 1;

    friend bool operator==(const Provider&, const Provider&) = default;
};

// Beyond the provider table, further authserv-ids may be believed.
struct Trust {
    struct ProviderOnly {
        friend bool operator==(const ProviderOnly&, const ProviderOnly&) = default;
    };
    struct AlsoAuthservIDs {
        // Compared with a field's whole authserv-id without regard to letter case.
        std::set<std::string> ids;
        friend bool operator==(const AlsoAuthservIDs&, const AlsoAuthservIDs&) = default;
    };

    std::variant<ProviderOnly, AlsoAuthservIDs> value;

    static Trust providerOnly() { return {}; }
    static Trust alsoAuthservIDs(std::set<std::string> ids) { return Trust{AlsoAuthservIDs{std::move(ids)}}; }

    friend bool operator==(const Trust&, const Trust&) = default;
};

// The six providers, in the order they are tested.
const std::vector<Provider>& providers();

// The first provider whose account domains hold the registrable domain of the host.
std::optional<Provider> provider(std::string_view host);

// The believed sender checks from the field values (topmost first) for an account whose incoming
// server is serverHost. Never fails.
SenderAuthentication evaluate(std::span<const std::string> headers, std::string_view serverHost,
                              const Trust& trust = Trust::providerOnly());
// The same with the message's own Authentication-Results fields.
SenderAuthentication evaluate(const ParsedMessage& message, std::string_view serverHost,
                              const Trust& trust = Trust::providerOnly());

}  // namespace AuthenticationResults

// {"providerOnly": {}} or {"alsoAuthservIDs": {"_0": [ids]}}.
template <>
struct JsonCodec<AuthenticationResults::Trust> {
    static void write(const JsonWriter& out, const AuthenticationResults::Trust& value);
    static JsonResult<AuthenticationResults::Trust> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::AuthenticationResults::Provider> {
    std::size_t operator()(const corvane::AuthenticationResults::Provider& value) const noexcept;
};

template <>
struct std::hash<corvane::AuthenticationResults::Trust> {
    std::size_t operator()(const corvane::AuthenticationResults::Trust& value) const noexcept;
};
