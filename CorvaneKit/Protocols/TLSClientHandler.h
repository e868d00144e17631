#pragma once
// How every TLS connection to a mail server is set up and judged, from the first byte or after
// STARTTLS: one client configuration for all (the system's trust store, TLS 1.2 at least, full
// verification of chain and name), the server-name rule, and the choice between the library's
// verification and the pin check for endpoints whose certificates the user pinned.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Protocols/TLSCertificateReport.h"
#include "Protocols/TLSPinRegistry.h"
#include "Protocols/TransportError.h"

struct ssl_st;
namespace asio::ssl {
class context;
}

namespace corvane {

class TLSVerificationCapture;

class TLSClientHandler {
public:
    // Receives the report of the presented chain (none when it is empty or the leaf can't be
    // read), once per handshake; the handshake then fails.
    using Inspection = std::function<void(std::optional<TLSCertificateReport>)>;

    // The handler for a connection to (host, port). The endpoint's pins are copied from the
    // registry now: without pins the library verifies chain, dates and name; with pins only the
    // leaf's fingerprint counts, and a refused certificate is recorded in `capture`. Fails with
    // the TLS library's error when no context can be built or the host can't be used.
    static std::expected<TLSClientHandler, TransportError> make(
        std::string host, int port, std::shared_ptr<TLSVerificationCapture> capture,
        const TLSPinRegistry& registry = TLSPinRegistry::shared());
    // A handler that trusts nothing: it hands the presented chain's report to `inspect` and fails
    // every handshake. Pins are not consulted.
    static std::expected<TLSClientHandler, TransportError> inspecting(std::string host, int port,
                                                                      Inspection inspect);

    // The server name sent in the handshake: none when the host is made only of number
    // characters, "." and ":" (IPv4 literals, digit-only IPv6 literals, the empty host) and for
    // every other IP literal; otherwise the host exactly as given.
    static std::optional<std::string> serverName(std::string_view host);
    // The address the certificate must name when the host is an IP literal (enclosing brackets
    // and a zone suffix removed); nullopt for a name.
    static std::optional<std::string> ipLiteral(std::string_view host);

    // The pin check on a presented chain (DER, leaf first): true when the leaf's fingerprint is
    // pinned. Otherwise the chain's report, when there is one, and the mismatch are recorded in
    // `capture`, and the answer is false. Only the leaf counts.
    static bool verifyPins(const std::vector<std::vector<std::uint8_t>>& chain,
                           const std::set<std::string>& pins, TLSVerificationCapture& capture,
                           const std::string& host, int port);

    const std::string& host() const { return host_; }
    int port() const { return port_; }
    const std::optional<std::string>& sni() const { return sni_; }
    // The copied pins; empty for the library's verification and for inspection.
    const std::set<std::string>& pins() const;

    // The process's client context, shared by every handler.
    asio::ssl::context& context() const { return *context_; }
    // Prepares a fresh SSL object made from context() for the handshake: server name, the name
    // or address check, and this handler's verification. The handler must outlive the object.
    std::expected<void, TransportError> apply(ssl_st* ssl) const;

    struct Verifier;

private:
    TLSClientHandler() = default;
    // A handler for the endpoint with the shared context and a verifier in full-verification
    // mode; the callers set the mode they need.
    static std::expected<TLSClientHandler, TransportError> forEndpoint(std::string host, int port);

    std::string host_;
    int port_ = 0;
    std::optional<std::string> sni_;
    std::shared_ptr<asio::ssl::context> context_;
    std::shared_ptr<Verifier> verifier_;
};

}  // namespace corvane
