/*
 * Keeps certificate fingerprints per endpoint in one mutex-guarded map whose keys come from
 * TLSPinning::endpointKey(). Both writers that add entries, pin() and replaceAll(), admit only
 * private hosts and normalised fingerprints and store one-element sets, so the readers pins() and
 * snapshot() check neither. Keys and fingerprints are worked out before the lock is taken, which
 * keeps the locked sections short.
 */
#include "Protocols/TLSPinRegistry.h"

#include <limits>

#include "Protocols/TLSFingerprint.h"
#include "Protocols/TLSPinning.h"
#include "Support/Text.h"

namespace corvane {

std::string TLSPinRegistry::PinError::description() const {
    if (const auto* publicHost = std::get_if<PublicHost>(&value_))
        return publicHost->host +
               " is a public server. Corvane only trusts certificates that an authority vouches for there.";
    // Only BadFingerprint is left here; a further case in the variant would get this sentence too.
    return "That isn't a SHA-256 certificate fingerprint.";
}

TLSPinRegistry& TLSPinRegistry::shared() {
    static TLSPinRegistry registry;
    return registry;
}

std::set<std::string> TLSPinRegistry::pins(std::string_view host, int port) const {
    const std::string key = TLSPinning::endpointKey(host, port);
    const std::lock_guard guard(lock_);
    const auto found = pins_.find(key);
    return found == pins_.end() ? std::set<std::string>{} : found->second;
}

std::expected<void, TLSPinRegistry::PinError> TLSPinRegistry::pin(std::string_view fingerprint,
                                                                  std::string_view host, int port) {
    // On either error the table stays as it was; with both arguments bad, PublicHost is the one
    // reported.
    if (!TLSPinning::isPrivateHost(host)) return std::unexpected(PinError::publicHost(std::string(host)));
    auto normalized = TLSFingerprint::normalized(fingerprint);
    if (!normalized) return std::unexpected(PinError::badFingerprint());
    const std::string key = TLSPinning::endpointKey(host, port);
    const std::lock_guard guard(lock_);
    // One fingerprint per endpoint: a new pin replaces the old one.
    pins_[key] = {std::move(*normalized)};
    return {};
}

void TLSPinRegistry::unpin(std::string_view host, int port) {
    const std::string key = TLSPinning::endpointKey(host, port);
    const std::lock_guard guard(lock_);
    pins_.erase(key);
}

void TLSPinRegistry::replaceAll(const std::map<std::string, std::string>& stored) {
    std::map<std::string, std::set<std::string>> table;
    for (const auto& [keyText, fingerprintText] : stored) {
        // The last colon splits off the port, because an IPv6 host has colons of its own:
        // "[fe80::1]:993" gives "[fe80::1]" and 993.
        const std::size_t colon = keyText.rfind(':');
        if (colon == std::string::npos) continue;
        const auto port = text::parseInteger(std::string_view(keyText).substr(colon + 1));
        if (!port || *port < std::numeric_limits<int>::min() || *port > std::numeric_limits<int>::max())
            continue;
        auto normalized = TLSFingerprint::normalized(fingerprintText);
        if (!normalized) continue;
        const std::string_view host = std::string_view(keyText).substr(0, colon);
        if (!TLSPinning::isPrivateHost(host)) continue;
        // Rebuilding the key unifies spellings: "NAS.local.:993" is stored under "nas.local:993".
        // Of two entries that meet there, the later in map order stays.
        table[TLSPinning::endpointKey(host, static_cast<int>(*port))] = {std::move(*normalized)};
    }
    const std::lock_guard guard(lock_);
    // Other threads see the old table or the new one, never a mixture.
    pins_ = std::move(table);
}

std::map<std::string, std::string> TLSPinRegistry::snapshot() const {
    std::map<std::string, std::string> result;
    const std::lock_guard guard(lock_);
    for (const auto& [key, fingerprints] : pins_)
        if (!fingerprints.empty()) result.emplace(key, *fingerprints.begin());
    return result;
}

}  // namespace corvane
