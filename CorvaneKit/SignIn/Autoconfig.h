#pragma once
// Finding an address's IMAP and SMTP settings from its domain alone, trying in turn: the
// provider's own settings file (two addresses), the public provider database for the domain,
// the database for the domain of the domain's mail exchanger, and the domain's SRV records. The
// first usable result wins and says where it was found. Built-in presets are not consulted.
//
// All network access goes through the three operations the caller passes in (see
// AutoconfigLookups.h for the real ones), so discovery holds no state, starts no timers and adds
// no time limits of its own. Each operation is awaited before the next starts.
#include <asio/awaitable.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/MXRecords.h"
#include "Platform/SRVRecord.h"
#include "SignIn/AutoconfigResult.h"

namespace corvane::Autoconfig {

// The body of a successful HTTPS answer at the address, or nothing when there is no usable one.
using Fetch = std::function<asio::awaitable<std::optional<std::string>>(std::string url)>;
// The domain's MX records (preference, host), possibly none; a failure is an empty answer.
using LookupMX = std::function<asio::awaitable<std::vector<MXRecords::MXRecord>>(std::string domain)>;
// The SRV records of a service name such as "_imaps._tcp.example.com"; a failure is an empty answer.
using LookupSRV = std::function<asio::awaitable<std::vector<SRVRecord>>(std::string name)>;

// The public provider database: a lookup address is this base followed by a domain.
inline constexpr std::string_view providerDatabaseBase = "https://autoconfig.thunderbird.net/v1.1/";

// Settings for the address (trimmed; its domain is the text after the last "@", lower-cased), or
// nothing. An address whose domain fails isValidDomain makes no lookup at all. At most three
// fetches for the domain, one MX lookup and one fetch for its mail exchanger's domain, then two
// to four SRV lookups. Nothing is cached between calls.
asio::awaitable<std::optional<AutoconfigResult>> discover(std::string email, Fetch fetch, LookupMX lookupMX,
                                                          LookupSRV lookupSRV);

// The settings documents to ask for a domain, in order: "https://autoconfig.<domain>/mail/
// config-v1.1.xml" and "https://<domain>/.well-known/autoconfig/mail/config-v1.1.xml" (both
// `provider`), then the database (`ispdb`). Empty for a domain that fails isValidDomain. A domain
// with non-ASCII letters is written in its IDNA form; no address carries a query part.
std::vector<std::pair<std::string, AutoconfigResult::Source>> lookupAddresses(std::string_view domain);

// At least one ".", none at either end, at most 253 UTF-8 bytes, and only letters, marks and
// numbers of any script, "-" and ".". Empty labels ("a..b") are not refused.
bool isValidDomain(std::string_view domain);

// The domain a mail host belongs to: its last two labels, or its last three when the
// second-to-last is "co", "com", "net", "org", "ac", "gov" or "edu" and the last is two
// characters long (mx1.mail.shop.co.xy gives shop.co.xy). Nothing for fewer than two labels.
std::optional<std::string> registrableDomain(std::string_view mailHost);

// IMAP from "_imaps._tcp" (tls) or else "_imap._tcp" (startTLS), SMTP from "_submissions._tcp"
// (tls) or else "_submission._tcp" (startTLS), each the best record by SRVRecord rules. A result
// only when both are found; it carries no user name and no provider name.
asio::awaitable<std::optional<AutoconfigResult>> discoverFromServiceRecords(std::string domain,
                                                                            LookupSRV lookupSRV);

}  // namespace corvane::Autoconfig
