#pragma once
// Where the certificates the person trusted are kept between runs: the pinned endpoints listed in
// the defaults, each endpoint's fingerprint a keyring secret of its own. The app writes them; the
// app and the background helper both read them into their process's pin registry, so the helper
// sends through every server the person trusted in the app.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class DefaultsDomain;
class TLSPinRegistry;

struct TLSPinStorage {
    static constexpr std::string_view endpointsKey = "security.tlsPins.endpoints";
    static constexpr std::string_view accountPrefix = "tls-pin:";

    // The endpoint keys listed in the defaults (none when the key is missing or unreadable).
    static std::vector<std::string> endpoints(const DefaultsDomain& defaults);
    // The keyring account that holds an endpoint's fingerprint.
    static std::string account(std::string_view endpoint);
    // The stored pins (endpoint key -> fingerprint) as the registry's whole table, with the pins
    // made in this process since it read them last winning over the stored ones.
    static void install(TLSPinRegistry& registry, std::map<std::string, std::string> stored,
                        const std::map<std::string, std::string>& madeSince = {});
};

}  // namespace corvane
