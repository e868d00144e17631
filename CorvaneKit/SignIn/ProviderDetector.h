#pragma once
// A first guess of an address's servers without any network access: a known provider's preset,
// a preset reached through one of a few extra provider domains, or the conventional "imap." and
// "smtp." hosts with implicit TLS.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Accounts/AccountPreset.h"
#include "Accounts/ServerSettings.h"

namespace corvane {

struct ProviderGuess {
    std::optional<AccountPreset> preset;
    ServerSettings imap;
    ServerSettings smtp;
    std::string domain;  // lower-cased; empty when the address has no "@"

    // Other (IMAP host, SMTP host) pairs to try for a guess without a preset: "mail." and the
    // domain, then the domain itself. Empty with a preset or without a domain.
    std::vector<std::pair<std::string, std::string>> fallbackHosts() const;

    friend bool operator==(const ProviderGuess&, const ProviderGuess&) = default;
};

namespace ProviderDetector {

ProviderGuess guess(std::string_view address);

// The text after each address's last "@" (an address without one whole), in the given order;
// nothing trimmed or lower-cased.
std::vector<std::string> domainsOfAddresses(std::span<const std::string> addresses);

}  // namespace ProviderDetector

}  // namespace corvane

template <>
struct std::hash<corvane::ProviderGuess> {
    std::size_t operator()(const corvane::ProviderGuess& guess) const noexcept;
};
