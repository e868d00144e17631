/*
 * Finds the IMAP and SMTP settings for a mail address by trying sources in turn and stopping at
 * the first that answers: settings documents for the address's own domain, then the database entry
 * for the domain of its mail exchanger, then DNS service records. The network is reached only
 * through the callables passed in, and each request is awaited before the next begins. A source
 * that gives nothing usable yields an empty optional, which simply moves the search on.
 */
#include "SignIn/Autoconfig.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "SignIn/AutoconfigDocument.h"
#include "Support/DomainName.h"
#include "Support/Text.h"

namespace corvane::Autoconfig {

namespace {

// The domain as it goes into an address: its ASCII (IDNA) form, or, for a name IDNA refuses (an
// empty label, say), its non-ASCII bytes percent-encoded, so that a domain that passed
// isValidDomain always gives an address.
std::string addressForm(std::string_view domain) {
    if (auto ascii = DomainName::asciiForm(domain)) return std::move(*ascii);
    return text::percentEncoded(domain, [](unsigned char byte) { return byte < 0x80; });
}

std::string databaseAddress(std::string_view domain) {
    return std::string(providerDatabaseBase) + addressForm(domain);
}

// The best record's target (one trailing "." removed) and port, when there is a usable record.
std::optional<ServerSettings> serverFrom(const std::vector<SRVRecord>& records, ConnectionSecurity security) {
    const auto best = MXRecords::bestSRV(records);
    if (!best) return std::nullopt;
    std::string host = best->target;
    if (host.ends_with('.')) host.pop_back();
    return ServerSettings{std::move(host), best->port, security};
}

// The first of the two service names that gives a usable record, with its security.
asio::awaitable<std::optional<ServerSettings>> lookupService(const LookupSRV& lookupSRV,
                                                             std::string secureName,
                                                             std::string startTLSName) {
    // The callable is a reference into the caller's frame, which lasts because the caller awaits
    // this coroutine. The names are taken by value, since the strings joined at the call are
    // temporaries.
    auto askingSecure = lookupSRV(std::move(secureName));
    const std::vector<SRVRecord> secure = co_await std::move(askingSecure);
    // A usable TLS record ends the lookup, so the STARTTLS name is asked only when there is none.
    if (auto server = serverFrom(secure, ConnectionSecurity::tls)) co_return server;
    auto askingStartTLS = lookupSRV(std::move(startTLSName));
    const std::vector<SRVRecord> upgraded = co_await std::move(askingStartTLS);
    co_return serverFrom(upgraded, ConnectionSecurity::startTLS);
}

// The settings document at `url`, read for `email`; nothing at any failure.
asio::awaitable<std::optional<AutoconfigResult>> resultAt(const Fetch& fetch, std::string url,
                                                          const std::string& email,
                                                          AutoconfigResult::Source source) {
    // Both `fetch` and `email` refer to objects in discover's frame, so this coroutine must be
    // awaited there and not left to run by itself.
    auto fetching = fetch(std::move(url));
    const std::optional<std::string> bytes = co_await std::move(fetching);
    if (!bytes) co_return std::nullopt;
    const auto document = AutoconfigDocument::parse(*bytes);
    if (!document) co_return std::nullopt;
    co_return document->result(email, source);
}

}  // namespace

asio::awaitable<std::optional<AutoconfigResult>> discover(std::string email, Fetch fetch, LookupMX lookupMX,
                                                          LookupSRV lookupSRV) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(email);
    const std::size_t at = trimmed.rfind('@');
    const std::string domain =
        at == std::string_view::npos ? std::string() : text::lowercased(trimmed.substr(at + 1));
    if (!isValidDomain(domain)) co_return std::nullopt;

    std::vector<std::pair<std::string, AutoconfigResult::Source>> addresses = lookupAddresses(domain);
    // Not const, because each address is moved into its request; the list isn't used again
    // afterwards.
    for (auto& address : addresses) {
        // The untrimmed address: filling in the user name trims it itself.
        auto reading = resultAt(fetch, std::move(address.first), email, address.second);
        auto result = co_await std::move(reading);
        if (result) co_return result;
    }

    auto askingMX = lookupMX(domain);
    std::vector<MXRecords::MXRecord> exchangers = co_await std::move(askingMX);
    // Lowest preference number first, as MX records are ranked. The stable sort keeps exchangers
    // of equal preference in the order they were returned.
    std::stable_sort(
        exchangers.begin(), exchangers.end(),
        [](const MXRecords::MXRecord& a, const MXRecords::MXRecord& b) { return a.first < b.first; });
    if (!exchangers.empty()) {
        // Only the first exchanger is tried. With mx1.mailhost.example this asks the database
        // about mailhost.example. If the result equals the address's own domain the step is
        // skipped, because the loop above has already asked for that entry.
        const auto exchangerDomain = registrableDomain(exchangers.front().second);
        // The domain comes from DNS: only a well-formed domain goes into the database address.
        if (exchangerDomain && *exchangerDomain != domain && isValidDomain(*exchangerDomain)) {
            auto reading =
                resultAt(fetch, databaseAddress(*exchangerDomain), email, AutoconfigResult::Source::mxISPDB);
            auto result = co_await std::move(reading);
            if (result) co_return result;
        }
    }

    // The last resort, so the callable can be moved away.
    auto fromRecords = discoverFromServiceRecords(domain, std::move(lookupSRV));
    co_return co_await std::move(fromRecords);
}

// The order of this list is the order in which discover tries the addresses: the domain's own two
// places first, then the shared database.
std::vector<std::pair<std::string, AutoconfigResult::Source>> lookupAddresses(std::string_view domain) {
    const std::string lower = text::lowercased(domain);
    // Checked here as well as in discover, so a direct caller with a malformed domain gets an
    // empty list rather than a malformed address.
    if (!isValidDomain(lower)) return {};
    const std::string host = addressForm(lower);
    return {
        {"https://autoconfig." + host + "/mail/config-v1.1.xml", AutoconfigResult::Source::provider},
        {"https://" + host + "/.well-known/autoconfig/mail/config-v1.1.xml",
         AutoconfigResult::Source::provider},
        {databaseAddress(lower), AutoconfigResult::Source::ispdb},
    };
}

// Accepts letters, marks and digits of any script, plus "-" and ".". Characters such as "/", ":",
// "@" or "%" are refused, so a domain can't change the structure of the address it is put into.
// Empty labels inside, as in "a..b", pass; addressForm copes with those.
bool isValidDomain(std::string_view domain) {
    if (domain.find('.') == std::string_view::npos) return false;
    if (domain.starts_with('.') || domain.ends_with('.')) return false;
    // Counted in bytes, so a non-ASCII letter uses up more than one.
    if (domain.size() > 253) return false;
    for (std::size_t pos = 0; pos < domain.size();) {
        const char32_t scalar = text::nextScalar(domain, pos);
        if (scalar == U'-' || scalar == U'.') continue;
        // Ill-formed bytes read as U+FFFD, a symbol: refused like any other.
        if ((U_GET_GC_MASK(static_cast<UChar32>(scalar)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) == 0)
            return false;
    }
    return true;
}

// A rule of thumb over a fixed list of second-level names: "mx1.mail.example.co.uk." gives
// example.co.uk, since "uk" has two characters and "co" is in the list, while "mx1.example.com"
// gives example.com.
std::optional<std::string> registrableDomain(std::string_view mailHost) {
    std::string host = text::lowercased(mailHost);
    if (host.ends_with('.')) host.pop_back();
    std::vector<std::string_view> labels;
    const std::string_view view(host);
    // Empty labels are skipped, so doubled dots do no harm. The labels are views into `host`,
    // which must not change from here on.
    for (std::size_t start = 0; start <= view.size();) {
        std::size_t end = view.find('.', start);
        if (end == std::string_view::npos) end = view.size();
        if (end > start) labels.push_back(view.substr(start, end - start));
        start = end + 1;
    }
    // A single name such as "localhost" has no domain to return.
    if (labels.size() < 2) return std::nullopt;

    static constexpr std::array<std::string_view, 7> kSecondLevel{"co", "com", "net", "org",
                                                                  "ac", "gov", "edu"};
    const std::string_view secondToLast = labels[labels.size() - 2];
    const bool countryCode = text::characterCount(labels.back()) == 2;
    const bool threeLabels =
        labels.size() >= 3 && countryCode &&
        std::find(kSecondLevel.begin(), kSecondLevel.end(), secondToLast) != kSecondLevel.end();
    // Never more than the number of labels, given the two size checks above, so the unsigned
    // subtraction below can't wrap round.
    const std::size_t kept = threeLabels ? 3 : 2;
    std::string domain;
    for (std::size_t i = labels.size() - kept; i < labels.size(); ++i) {
        if (!domain.empty()) domain += '.';
        domain += labels[i];
    }
    return domain;
}

asio::awaitable<std::optional<AutoconfigResult>> discoverFromServiceRecords(std::string domain,
                                                                            LookupSRV lookupSRV) {
    // Each service may take two lookups, so this function makes between two and four.
    auto askingIMAP = lookupService(lookupSRV, "_imaps._tcp." + domain, "_imap._tcp." + domain);
    const std::optional<ServerSettings> imap = co_await std::move(askingIMAP);
    // The SMTP names are asked even without an IMAP server.
    auto askingSMTP = lookupService(lookupSRV, "_submissions._tcp." + domain, "_submission._tcp." + domain);
    const std::optional<ServerSettings> smtp = co_await std::move(askingSMTP);
    // Half an answer is no answer: a result needs both servers.
    if (!imap || !smtp) co_return std::nullopt;
    co_return AutoconfigResult{*imap, *smtp, std::nullopt, std::nullopt, AutoconfigResult::Source::srv};
}

}  // namespace corvane::Autoconfig
