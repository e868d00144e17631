#pragma once
// A mail settings document ("clientConfig" XML, as providers and the public provider database
// publish it) read into a record, and the choice of the servers the app can use from it: IMAP
// and SMTP with a connection security it supports and password sign-in. Pure value processing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/ConnectionSecurity.h"
#include "SignIn/AutoconfigResult.h"
#include "Support/MiniXML.h"

namespace corvane {

struct AutoconfigDocument {
    // One "incomingServer" or "outgoingServer" entry.
    struct Server {
        std::string type;        // the "type" attribute lower-cased ("imap", "smtp", "pop3"); "" when missing
        std::string hostname;    // trimmed, lower-cased, never empty
        std::int64_t port = 0;   // 1 to 65535
        std::string socketType;  // as written, trimmed ("SSL", "STARTTLS", ...); "plain" when missing
        std::optional<std::string> username;      // the sign-in name template; may hold placeholders
        std::vector<std::string> authentication;  // every "authentication" entry, trimmed, in order

        // Nothing without a non-empty "hostname" or a "port" reading as 1 to 65535.
        static std::optional<Server> parse(const MiniXML::Element& element);
        // SSL or TLS: tls; STARTTLS: startTLS (either in any letter case); anything else only on
        // a loopback host, as none; otherwise nothing (the server cannot be used).
        std::optional<ConnectionSecurity> security() const;
        // No authentication entries, or one of "password-cleartext", "plain", "secure".
        bool acceptsPassword() const;

        friend bool operator==(const Server&, const Server&) = default;
    };

    std::vector<std::string> domains;        // trimmed, lower-cased
    std::optional<std::string> displayName;  // trimmed; absent without a "displayName" element
    std::vector<Server> incoming;            // the readable entries, in document order
    std::vector<Server> outgoing;

    // The bytes as UTF-8 (ill-formed sequences repaired); nothing unless they are XML whose root
    // is "clientConfig" with an "emailProvider" child. Only that first provider entry is read.
    static std::optional<AutoconfigDocument> parse(std::string_view bytes);

    // The first usable IMAP and SMTP servers, implicit-TLS ones preferred over the rest, with the
    // IMAP server's user name filled in for `email`; nothing when either is missing.
    std::optional<AutoconfigResult> result(std::string_view email, AutoconfigResult::Source source) const;

    // Replaces %EMAILADDRESS% (the trimmed address, letter case kept), then %EMAILLOCALPART%
    // (its first non-empty piece between "@" signs), then %EMAILDOMAIN% (after the last "@",
    // lower-cased). Other text, other placeholders included, stays as written.
    static std::string expandPlaceholders(std::string_view templateText, std::string_view email);

    friend bool operator==(const AutoconfigDocument&, const AutoconfigDocument&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::AutoconfigDocument::Server> {
    std::size_t operator()(const corvane::AutoconfigDocument::Server& value) const noexcept;
};

template <>
struct std::hash<corvane::AutoconfigDocument> {
    std::size_t operator()(const corvane::AutoconfigDocument& value) const noexcept;
};
