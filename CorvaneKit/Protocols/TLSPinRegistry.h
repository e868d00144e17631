#pragma once
// The process's in-memory table of certificate pins, consulted by every TLS handler when it is
// made. It never touches storage: the app's security settings keep the lasting copy (see
// PinKeychain) and hand it over with replaceAll().
#include <expected>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace corvane {

class TLSPinRegistry {
public:
    class PinError {
    public:
        // The host, as the caller gave it, is not one for which pins are allowed.
        struct PublicHost {
            std::string host;
            friend bool operator==(const PublicHost&, const PublicHost&) = default;
        };
        struct BadFingerprint {
            friend bool operator==(const BadFingerprint&, const BadFingerprint&) = default;
        };
        using Case = std::variant<PublicHost, BadFingerprint>;

        PinError(Case value) : value_(std::move(value)) {}  // NOLINT: implicit by design
        static PinError publicHost(std::string host) { return PinError(PublicHost{std::move(host)}); }
        static PinError badFingerprint() { return PinError(BadFingerprint{}); }

        const Case& value() const { return value_; }
        template <class T>
        bool is() const {
            return std::holds_alternative<T>(value_);
        }
        // The sentence the user reads.
        std::string description() const;
        friend bool operator==(const PinError&, const PinError&) = default;

    private:
        Case value_;
    };

    TLSPinRegistry() = default;
    TLSPinRegistry(const TLSPinRegistry&) = delete;
    TLSPinRegistry& operator=(const TLSPinRegistry&) = delete;

    // The process's registry, created empty on first use.
    static TLSPinRegistry& shared();

    // The fingerprints pinned for the endpoint (a copy); empty when there are none.
    std::set<std::string> pins(std::string_view host, int port) const;
    // Pins one fingerprint for the endpoint, replacing what it had. The host is checked first.
    std::expected<void, PinError> pin(std::string_view fingerprint, std::string_view host, int port);
    void unpin(std::string_view host, int port);
    // Makes the stored form (endpoint key text -> fingerprint text) the whole table; unusable
    // entries (no port, bad fingerprint, public host) are dropped silently.
    void replaceAll(const std::map<std::string, std::string>& stored);
    // Endpoint key -> fingerprint, one per pinned endpoint.
    std::map<std::string, std::string> snapshot() const;

private:
    mutable std::mutex lock_;
    std::map<std::string, std::set<std::string>> pins_;
};

}  // namespace corvane
