/*
 * Builds client handlers for an endpoint and carries each one's way of judging certificates into
 * OpenSSL's handshake. make() and inspecting() go through forEndpoint(), which starts with the
 * library's verification, and then set another mode where needed. apply() must run before the
 * handshake: it puts the server name, the host or address check and a pointer to the Verifier on
 * the SSL object. During the handshake verifyCertificate(), installed on the shared context, finds
 * that pointer and follows its mode.
 */
#include "Protocols/TLSClientHandler.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <unicode/uchar.h>
#include <asio/ssl/context.hpp>
#include <asio/ssl/error.hpp>

#include <mutex>
#include <utility>
#include <variant>

#include "Protocols/TLSFingerprint.h"
#include "Protocols/TLSVerificationCapture.h"
#include "Support/Text.h"

namespace corvane {

// Copies of a handler share one Verifier through a shared_ptr, while the SSL object holds only a
// raw pointer to it. Library comes first in the variant, so a default-made Verifier does full
// verification.
struct TLSClientHandler::Verifier {
    struct Library {};
    struct Pinned {
        std::set<std::string> pins;
        std::shared_ptr<TLSVerificationCapture> capture;
    };
    struct Inspect {
        Inspection inspect;
    };

    std::string host;
    int port = 0;
    std::variant<Library, Pinned, Inspect> mode;
};

namespace {

using Chain = std::vector<std::vector<std::uint8_t>>;

// The TLS library's error for a failed call, or EINVAL when it left none.
TransportError libraryError() {
    // The oldest queued error is reported and the rest dropped, so they can't be taken for a later
    // failure. Code 0 needs its own answer because a std::error_code of value 0 reads as success.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return std::make_error_code(std::errc::invalid_argument);
    return std::error_code(static_cast<int>(code), asio::error::get_ssl_category());
}

// apply() and verifyCertificate() must use the same slot; the static local allocates it once, even
// with concurrent first calls. No free callback is registered, so destroying an SSL object leaves
// the Verifier alone.
int verifierIndex() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

// The first i2d_X509 call only measures. The second advances the pointer it is given, hence the
// separate variable. A failure gives an empty vector.
std::vector<std::uint8_t> derBytes(X509* certificate) {
    const int length = i2d_X509(certificate, nullptr);
    if (length <= 0) return {};
    std::vector<std::uint8_t> der(static_cast<std::size_t>(length));
    unsigned char* out = der.data();
    if (i2d_X509(certificate, &out) != length) return {};
    return der;
}

// The certificates the server presented, leaf first, as the handshake hands them over.
Chain presentedChain(X509_STORE_CTX* store) {
    Chain chain;
    // Both get0 calls lend their pointers, so nothing is freed here. The leaf alone is the
    // fallback when the stack is missing or empty.
    if (STACK_OF(X509)* untrusted = X509_STORE_CTX_get0_untrusted(store); untrusted != nullptr) {
        for (int i = 0; i < sk_X509_num(untrusted); ++i)
            chain.push_back(derBytes(sk_X509_value(untrusted, i)));
    }
    if (chain.empty()) {
        if (X509* leaf = X509_STORE_CTX_get0_cert(store); leaf != nullptr) chain.push_back(derBytes(leaf));
    }
    return chain;
}

// Replaces OpenSSL's chain verification for every connection of the shared context: a handler's
// verifier decides, and a connection without one gets the library's verification.
int verifyCertificate(X509_STORE_CTX* store, void*) {
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    const auto* verifier =
        ssl != nullptr ? static_cast<const TLSClientHandler::Verifier*>(SSL_get_ex_data(ssl, verifierIndex()))
                       : nullptr;
    // The library's verification also applies the name or address that apply() set on the SSL
    // object; the pin check and inspection below don't use it.
    if (verifier == nullptr || std::holds_alternative<TLSClientHandler::Verifier::Library>(verifier->mode)) {
        return X509_verify_cert(store);
    }
    const Chain chain = presentedChain(store);
    if (const auto* pinned = std::get_if<TLSClientHandler::Verifier::Pinned>(&verifier->mode)) {
        if (TLSClientHandler::verifyPins(chain, pinned->pins, *pinned->capture, verifier->host,
                                         verifier->port)) {
            X509_STORE_CTX_set_error(store, X509_V_OK);
            return 1;
        }
    } else {
        const auto& inspect = std::get<TLSClientHandler::Verifier::Inspect>(verifier->mode);
        inspect.inspect(TLSCertificateReport::fromChain(verifier->host, verifier->port, chain));
    }
    // A failed pin check and every inspection end here. The error set becomes the connection's
    // verify result, so it must agree with the 0 returned.
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
}

std::expected<std::shared_ptr<asio::ssl::context>, TransportError> makeContext() {
    std::shared_ptr<asio::ssl::context> context;
    try {
        context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
    } catch (const std::system_error& error) {
        return std::unexpected(TransportError(error.code()));
    }
    SSL_CTX* native = context->native_handle();
    if (SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION) != 1) return std::unexpected(libraryError());
    std::error_code error;
    // The system's trust store (Debian's ca-certificates; SSL_CERT_FILE and SSL_CERT_DIR apply).
    context->set_default_verify_paths(error);
    if (error) return std::unexpected(TransportError(error));
    // Without verify_peer a client handshake would go on even when verifyCertificate() returns 0.
    context->set_verify_mode(asio::ssl::verify_peer, error);
    if (error) return std::unexpected(TransportError(error));
    SSL_CTX_set_cert_verify_callback(native, &verifyCertificate, nullptr);
    return context;
}

// One context for the process: loading the trust store for every connection would cost more
// than the connection's own work.
std::expected<std::shared_ptr<asio::ssl::context>, TransportError> sharedContext() {
    static std::mutex lock;
    static std::shared_ptr<asio::ssl::context> shared;
    // The lock is held while the context is built, so concurrent first callers wait and share one.
    // A failure isn't stored, so the next call tries again.
    std::lock_guard guard(lock);
    if (shared) return shared;
    auto made = makeContext();
    if (made) shared = *made;
    return made;
}

// True for the empty string too, as the loop finds nothing to reject. The numeric type goes beyond
// ASCII digits: "½" passes, while "mail1" fails at its m.
bool isNumberCharacterText(std::string_view host) {
    std::size_t at = 0;
    while (at < host.size()) {
        const char32_t scalar = text::nextScalar(host, at);
        if (scalar == U'.' || scalar == U':') continue;
        if (u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) == U_NT_NONE)
            return false;
    }
    return true;
}

// Without a name the library would check no name at all, and a NUL would cut the checked name
// short: such a host can't be used.
bool isUnusableHost(std::string_view host) {
    return host.empty() || host.find('\0') != std::string_view::npos;
}

std::unexpected<TransportError> unusableHost() {
    return std::unexpected(TransportError(std::make_error_code(std::errc::invalid_argument)));
}

}  // namespace

std::optional<std::string> TLSClientHandler::serverName(std::string_view host) {
    if (isNumberCharacterText(host)) return std::nullopt;
    // IP literals are never names: an IPv6 literal with letters ("fe80::1") included.
    if (host.find(':') != std::string_view::npos || ipLiteral(host)) return std::nullopt;
    return std::string(host);
}

// "[fe80::1%eth0]" loses its brackets, then everything from "%", and gives "fe80::1". In the other
// order the cut at "%" would take the closing bracket and leave the opening one.
std::optional<std::string> TLSClientHandler::ipLiteral(std::string_view host) {
    std::string_view address = host;
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']') {
        address = address.substr(1, address.size() - 2);
    }
    if (const auto zone = address.find('%'); zone != std::string_view::npos)
        address = address.substr(0, zone);
    const std::string text(address);
    unsigned char buffer[sizeof(struct in6_addr)];
    if (inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1)
        return text;
    return std::nullopt;
}

bool TLSClientHandler::verifyPins(const Chain& chain, const std::set<std::string>& pins,
                                  TLSVerificationCapture& capture, const std::string& host, int port) {
    if (!chain.empty() && pins.contains(TLSFingerprint::sha256Hex(chain.front()))) return true;
    capture.record(TLSCertificateReport::fromChain(host, port, chain), true);
    return false;
}

std::expected<TLSClientHandler, TransportError> TLSClientHandler::forEndpoint(std::string host, int port) {
    if (isUnusableHost(host)) return unusableHost();
    auto context = sharedContext();
    if (!context) return std::unexpected(context.error());
    TLSClientHandler handler;
    // The host is read for the server name and copied to the verifier before it is moved into the
    // handler; an earlier move would leave both with a moved-from string.
    handler.sni_ = serverName(host);
    handler.context_ = std::move(*context);
    handler.verifier_ = std::make_shared<Verifier>();
    handler.verifier_->host = host;
    handler.verifier_->port = port;
    handler.host_ = std::move(host);
    handler.port_ = port;
    return handler;
}

std::expected<TLSClientHandler, TransportError> TLSClientHandler::make(
    std::string host, int port, std::shared_ptr<TLSVerificationCapture> capture,
    const TLSPinRegistry& registry) {
    auto handler = forEndpoint(std::move(host), port);
    if (!handler) return handler;
    // The host was moved into the handler, so the lookup reads it there. Without pins the mode
    // stays Library and capture goes unused; with pins it must not be null, because
    // verifyCertificate() dereferences it.
    if (auto pins = registry.pins(handler->host_, port); !pins.empty()) {
        handler->verifier_->mode = Verifier::Pinned{std::move(pins), std::move(capture)};
    }
    return handler;
}

std::expected<TLSClientHandler, TransportError> TLSClientHandler::inspecting(std::string host, int port,
                                                                             Inspection inspect) {
    auto handler = forEndpoint(std::move(host), port);
    if (!handler) return handler;
    handler->verifier_->mode = Verifier::Inspect{std::move(inspect)};
    return handler;
}

// The reference points into the Verifier or to a static empty set, so it must not be kept longer
// than the handler and its copies.
const std::set<std::string>& TLSClientHandler::pins() const {
    static const std::set<std::string> none;
    const auto* pinned = std::get_if<Verifier::Pinned>(&verifier_->mode);
    return pinned != nullptr ? pinned->pins : none;
}

std::expected<void, TransportError> TLSClientHandler::apply(ssl_st* ssl) const {
    // Errors left on this thread's queue by earlier calls would otherwise be returned by
    // libraryError() in place of the one raised here.
    ERR_clear_error();
    if (sni_ && SSL_set_tlsext_host_name(ssl, sni_->c_str()) != 1) return std::unexpected(libraryError());
    if (const auto address = ipLiteral(host_)) {
        // An IP literal is checked against the certificate's IP addresses; a name check would
        // not apply, and without any check every trusted certificate would pass.
        if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), address->c_str()) != 1) {
            return std::unexpected(libraryError());
        }
    } else {
        SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        if (SSL_set1_host(ssl, host_.c_str()) != 1) return std::unexpected(libraryError());
    }
    // Without this pointer verifyCertificate() would fall back to the library's verification and
    // ignore pins or inspection.
    if (SSL_set_ex_data(ssl, verifierIndex(), verifier_.get()) != 1) return std::unexpected(libraryError());
    return {};
}

}  // namespace corvane
