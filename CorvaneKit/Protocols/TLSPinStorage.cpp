/*
 * Names the places where pins are stored and loads an already read set of them into a registry.
 */
#include "Protocols/TLSPinStorage.h"

#include "Platform/DefaultsDomain.h"
#include "Protocols/TLSPinRegistry.h"

namespace corvane {

std::vector<std::string> TLSPinStorage::endpoints(const DefaultsDomain& defaults) {
    return defaults.texts(endpointsKey).value_or(std::vector<std::string>{});
}

std::string TLSPinStorage::account(std::string_view endpoint) { return std::string(accountPrefix) + std::string(endpoint); }

void TLSPinStorage::install(TLSPinRegistry& registry, std::map<std::string, std::string> stored,
                            const std::map<std::string, std::string>& madeSince) {
    // The merge has to precede replaceAll(), which discards whatever the registry held, including
    // pins made since the read.
    for (const auto& [endpoint, fingerprint] : madeSince) stored[endpoint] = fingerprint;
    registry.replaceAll(stored);
}

}  // namespace corvane
