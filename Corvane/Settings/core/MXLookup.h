#pragma once
// What account setup asks the network about a new address's domain: its MX records (to recognise
// the provider), its SRV records for mail, and the settings files providers publish over HTTPS.
// Nothing here fails loudly: every failure is an empty list or no data, so that setup falls back
// to its next source.
#include <asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/MXRecords.h"
#include "Platform/SRVRecord.h"
#include "SignIn/AutoconfigLookups.h"

namespace corvane {

class MXLookup {
public:
    // A settings file longer than this is no settings file.
    static constexpr std::size_t maxXMLBytes = 262'144;
    // Account setup's limit for each DNS lookup.
    static constexpr std::chrono::milliseconds setupTimeout{3000};

    struct Options {
        // DNS servers to ask instead of the system's; tests point them at a local server.
        std::vector<std::string> dnsServers;
        // A CA bundle to trust instead of the system's store; only tests set it.
        std::string caFile;
        // The most a whole settings-file fetch may take.
        std::chrono::milliseconds fetchTimeout{6000};
    };

    MXLookup() = default;
    explicit MXLookup(Options options) : options_(std::move(options)) {}

    // The name trimmed of spaces and tabs and lower-cased; none for a name without an inner dot.
    static std::optional<std::string> queryName(std::string_view name);

    asio::awaitable<std::vector<MXRecords::MXRecord>> mxRecords(std::string domain,
                                                                std::chrono::milliseconds timeout) const;
    asio::awaitable<std::vector<SRVRecord>> srvRecords(std::string name, std::chrono::milliseconds timeout) const;
    // The body of a 200 answer, following redirects only to https addresses; none for anything
    // else, an http address (nothing is sent) or a body over maxXMLBytes (the transfer stops there).
    asio::awaitable<std::optional<std::string>> fetchXML(std::string url) const;

    // The three operations settings discovery takes, with setup's DNS limit.
    AutoconfigLookups lookups() const;

private:
    Options options_;
};

}  // namespace corvane
