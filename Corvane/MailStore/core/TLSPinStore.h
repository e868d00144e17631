#pragma once
// The certificates the person accepted for servers on this computer or the local network: one
// pinned fingerprint per endpoint, kept as TLSPinStorage says (the background helper reads them
// from there too), and mirrored into the library's pin registry that every TLS handshake consults. Used
// on the main executor only; the keyring answers on any thread and the store hops back itself.
#include <asio/any_io_executor.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "MailStore/core/ChangeSignal.h"

namespace corvane {

class DefaultsDomain;
class KeychainPort;
class TLSPinRegistry;
struct TLSCertificateReport;

class TLSPinStore : public std::enable_shared_from_this<TLSPinStore> {
public:
    static std::shared_ptr<TLSPinStore> create(asio::any_io_executor main, std::shared_ptr<KeychainPort> keychain,
                                               std::shared_ptr<DefaultsDomain> defaults, TLSPinRegistry& registry);

    // Endpoint key -> fingerprint: the registry's pins as they stand.
    const std::map<std::string, std::string>& pins() const { return pins_; }
    // True once the stored pins are in the registry.
    bool loaded() const { return loaded_; }
    ChangeSignal& changed() { return changed_; }

    // Once per process: the stored pins into the registry. A pin trusted while this reads stays.
    // `done` runs once they are in, at once when they are already; a call while the first read
    // runs waits for that one.
    void load(std::function<void()> done = {});
    // Pins the report's fingerprint for its endpoint; `done` gets the error text, or none. A keyring
    // that refuses the secret leaves the endpoint as it was (an earlier pin stays pinned).
    void trust(const TLSCertificateReport& report, std::function<void(std::optional<std::string>)> done);
    // Forgets the pin of an endpoint key as found in pins().
    void remove(const std::string& endpoint, std::function<void()> done = {});
    // The fingerprint pinned for the report's endpoint, as a set of none or one.
    std::set<std::string> pinnedFingerprints(const TLSCertificateReport& report) const;
    // Why the pin stored for the endpoint couldn't be read from the keyring (locked, say), if it
    // couldn't: a certificate refused there may be the one the person trusted.
    std::optional<std::string> unreadableReason(const std::string& host, int port) const;
    // Reads the pins that couldn't be read once more; `done` runs once they are in.
    void readUnreadableAgain(std::function<void()> done);

private:
    TLSPinStore(asio::any_io_executor main, std::shared_ptr<KeychainPort> keychain,
                std::shared_ptr<DefaultsDomain> defaults, TLSPinRegistry& registry);
    void readNext(std::vector<std::string> endpoints, std::size_t index, std::map<std::string, std::string> found,
                  std::function<void()> done);
    void publish();

    asio::any_io_executor main_;
    std::shared_ptr<KeychainPort> keychain_;
    std::shared_ptr<DefaultsDomain> defaults_;
    TLSPinRegistry& registry_;
    std::map<std::string, std::string> pins_;
    std::map<std::string, std::string> unreadable_;  // endpoint key -> why its pin couldn't be read
    bool loading_ = false;
    bool loaded_ = false;
    std::vector<std::function<void()>> waiting_;
    ChangeSignal changed_;
};

}  // namespace corvane
