/*
 * Guesses mail servers from the address text, trying the preset's own detection first, then the
 * alias table, then host names built from the domain. The domain is cut out and lower-cased before
 * any of these, because the later steps depend on it and every result carries it. A guess that
 * ends without a preset can then be asked for fallback hosts.
 */
#include "SignIn/ProviderDetector.h"

#include "Support/HashCombine.h"
#include "Support/Text.h"

#include <map>

namespace corvane {

namespace {

// Extra address domains of known providers, consulted only when no preset lists a domain.
const std::map<std::string, std::string, std::less<>>& providerAliases() {
    // Keys are compared exactly with a lower-cased domain, so a new entry has to be in lower case.
    // The table is built once, on first use.
    static const std::map<std::string, std::string, std::less<>> aliases{
        {"googlemail.com", "gmail"},  {"icloud.com", "icloud"},    {"me.com", "icloud"},
        {"mac.com", "icloud"},        {"fastmail.fm", "fastmail"}, {"messagingengine.com", "fastmail"},
        {"hotmail.co.uk", "outlook"}, {"hotmail.fr", "outlook"},   {"hotmail.de", "outlook"},
        {"hotmail.it", "outlook"},    {"hotmail.es", "outlook"},   {"outlook.de", "outlook"},
        {"outlook.fr", "outlook"},    {"outlook.es", "outlook"},   {"live.co.uk", "outlook"},
        {"live.fr", "outlook"},       {"live.de", "outlook"},
    };
    return aliases;
}

ProviderGuess withPreset(const AccountPreset& preset, std::string domain) {
    return ProviderGuess{preset, preset.imap, preset.smtp, std::move(domain)};
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ProviderGuess::fallbackHosts() const {
    if (preset || domain.empty()) return {};
    return {{"mail." + domain, "mail." + domain}, {domain, domain}};
}

namespace ProviderDetector {

ProviderGuess guess(std::string_view address) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(address);
    // The last "@" separates the domain, so a quoted local part may hold one too:
    // "a@b"@Example.org gives example.org.
    const std::size_t at = trimmed.rfind('@');
    std::string domain =
        at == std::string_view::npos ? std::string() : text::lowercased(trimmed.substr(at + 1));

    if (const auto preset = AccountPreset::detect(address)) return withPreset(*preset, std::move(domain));

    const auto& aliases = providerAliases();
    if (const auto alias = aliases.find(domain); alias != aliases.end()) {
        // An alias whose id has no preset falls through to the built host names. The domain is
        // moved only on a path that returns, so it is still intact below.
        if (const auto preset = AccountPreset::withID(std::string_view(alias->second))) {
            return withPreset(*preset, std::move(domain));
        }
    }

    ProviderGuess result;
    // A domain without a dot, such as localhost, or with one at either end gets empty hosts, not a
    // name like "imap..org". The domain itself is still reported.
    const bool usable =
        domain.find('.') != std::string::npos && !domain.starts_with('.') && !domain.ends_with('.');
    result.imap = ServerSettings{usable ? "imap." + domain : std::string(), 993, ConnectionSecurity::tls};
    result.smtp = ServerSettings{usable ? "smtp." + domain : std::string(), 465, ConnectionSecurity::tls};
    // Moved last, since both host names above are built from it.
    result.domain = std::move(domain);
    return result;
}

std::vector<std::string> domainsOfAddresses(std::span<const std::string> addresses) {
    std::vector<std::string> domains;
    domains.reserve(addresses.size());
    for (const std::string& address : addresses) {
        const std::size_t at = address.rfind('@');
        domains.push_back(at == std::string::npos ? address : address.substr(at + 1));
    }
    return domains;
}

}  // namespace ProviderDetector

}  // namespace corvane

std::size_t std::hash<corvane::ProviderGuess>::operator()(
    const corvane::ProviderGuess& guess) const noexcept {
    std::size_t seed = guess.preset ? std::hash<corvane::AccountPreset>{}(*guess.preset) : 0;
    const auto mix = [&seed](std::size_t h) {
        corvane::hashCombine(seed, h);
    };
    mix(std::hash<corvane::ServerSettings>{}(guess.imap));
    mix(std::hash<corvane::ServerSettings>{}(guess.smtp));
    mix(std::hash<std::string>{}(guess.domain));
    return seed;
}
