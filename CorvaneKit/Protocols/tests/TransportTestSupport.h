/*
 * Makes certificates in memory and plays the server side of a connection, so that transport tests
 * need neither certificate files nor an outside server. A test describes a certificate, turns it
 * into a server context, and has the loopback server accept a peer, whose coroutines read, write
 * and switch to TLS. The peer starts in plain text, and once a TLS stream exists its reads and
 * writes go through that stream. Server and client coroutines share one io_context, so nothing
 * moves until the test runs it.
 */
#pragma once
// Test helpers for the transport: certificates made on the spot with OpenSSL, and a scripted
// server on loopback (plain, TLS from the first byte, or STARTTLS) that runs on the test's own
// io_context next to the client.
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read_until.hpp>
#include <asio/redirect_error.hpp>
#include <asio/ssl/context.hpp>
#include <asio/ssl/stream.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Protocols/TLSFingerprint.h"

// ASSERT_* returns from the enclosing function, which a coroutine can't do: this co_returns.
#define CO_ASSERT_TRUE(condition)                          \
    do {                                                   \
        if (!(condition)) {                                \
            ADD_FAILURE() << "Expected true: " #condition; \
            co_return;                                     \
        }                                                  \
    } while (0)

namespace corvane::testing {

// The PEM texts feed server contexts and the signing of further certificates. The DER bytes encode
// the same certificate, and the fingerprint is the SHA-256 of exactly those bytes.
struct TestCertificate {
    std::string certificatePEM;
    std::string keyPEM;
    std::vector<std::uint8_t> der;
    std::string fingerprint;  // 64 lower-case hex digits
};

// The defaults give a certificate that began an hour ago and ends in 23 hours, as -3600 + 86400 =
// 82800 seconds. For an expired one, a start of -7200 and a duration of 3600 end it an hour ago.
struct CertificateSpec {
    std::string commonName = "localhost";
    std::string subjectAltName = "DNS:localhost,IP:127.0.0.1";  // empty: no extension
    bool isCA = false;
    long validFromSeconds = -3600;  // relative to now
    long validForSeconds = 86400;   // from the start
};

namespace detail {

// The free function is part of the type, so the owning pointers need no stored deleter and cannot
// be paired with the wrong function at run time.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// Turns a failed OpenSSL call into an exception, so a broken fixture stops the test at the step
// named by `what`.
inline void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("OpenSSL failed: ") + what);
}

// The data belongs to the BIO and has no terminating zero, so it is copied by length before the
// BIO is freed.
inline std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// `value` uses OpenSSL's configuration syntax, for example "critical,CA:TRUE". Text that OpenSSL
// can't parse gives a null extension and throws.
inline void addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    check(extension != nullptr, "extension");
    // The certificate takes its own copy, so the extension is still ours to free; -1 appends it
    // after the existing ones.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

}  // namespace detail

// A P-256 certificate for `spec`, self-signed, or signed by `issuer` when one is given.
inline TestCertificate makeCertificate(const CertificateSpec& spec, const TestCertificate* issuer = nullptr) {
    detail::Key key(EVP_EC_gen("P-256"));
    detail::check(key != nullptr, "key");
    detail::Certificate certificate(X509_new());
    X509* cert = certificate.get();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the number within eight bytes of DER: a first byte of FF becomes
    // 7F, and no leading zero byte is needed to mark it positive.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    // Writes into the serial number the certificate already owns; the temporary number is freed
    // separately.
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert));
    BN_free(number);
    X509_gmtime_adj(X509_getm_notBefore(cert), spec.validFromSeconds);
    // Both times count from now, so the start offset has to be added to the duration.
    X509_gmtime_adj(X509_getm_notAfter(cert), spec.validFromSeconds + spec.validForSeconds);
    // This points into the certificate and must not be freed. Entries added through it change the
    // subject directly, and they must be complete before a self-signed certificate copies the name
    // as its issuer.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("Corvane Tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(spec.commonName.c_str()), -1, -1, 0);
    X509_set_pubkey(cert, key.get());

    // Declared outside the branch because the parsed issuer is still needed for the extensions and
    // the signature below.
    detail::Key issuerKey;
    detail::Certificate issuerCertificate;
    if (issuer != nullptr) {
        // The BIO reads the issuer's text in place without copying it.
        detail::Bio keyBio(BIO_new_mem_buf(issuer->keyPEM.data(), static_cast<int>(issuer->keyPEM.size())));
        issuerKey.reset(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
        detail::Bio certificateBio(
            BIO_new_mem_buf(issuer->certificatePEM.data(), static_cast<int>(issuer->certificatePEM.size())));
        issuerCertificate.reset(PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr));
        detail::check(issuerKey && issuerCertificate, "issuer");
        // A verifier finds the issuer by name, so this must match the subject of the issuing
        // certificate.
        X509_set_issuer_name(cert, X509_get_subject_name(issuerCertificate.get()));
    } else {
        X509_set_issuer_name(cert, name);
    }
    X509* signer = issuer != nullptr ? issuerCertificate.get() : cert;
    // OpenSSL's verifier accepts a certificate as an issuer only if it is marked as a CA and its
    // key usage, when present, allows signing certificates. A leaf is limited to authenticating
    // servers.
    if (spec.isCA) {
        detail::addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        detail::addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        detail::addExtension(cert, signer, NID_basic_constraints, "CA:FALSE");
        detail::addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
    }
    // Without this extension, OpenSSL's host check falls back by default to the common name, which
    // lets a test cover that case.
    if (!spec.subjectAltName.empty())
        detail::addExtension(cert, signer, NID_subject_alt_name, spec.subjectAltName);
    // Signing comes last because the signature covers names, validity, key and extensions, and a
    // later change would invalidate it. X509_sign returns the signature's size, or zero on
    // failure.
    detail::check(X509_sign(cert, issuer != nullptr ? issuerKey.get() : key.get(), EVP_sha256()) > 0, "sign");

    TestCertificate out;
    detail::Bio certificatePEM(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(certificatePEM.get(), cert);
    out.certificatePEM = detail::bioText(certificatePEM.get());
    detail::Bio keyPEM(BIO_new(BIO_s_mem()));
    // No cipher is given, so the key is written unencrypted and can be loaded without a password.
    PEM_write_bio_PrivateKey(keyPEM.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    out.keyPEM = detail::bioText(keyPEM.get());
    // The first call only measures. The second writes and moves the pointer it is given past the
    // end, hence the separate cursor.
    const int length = i2d_X509(cert, nullptr);
    out.der.resize(static_cast<std::size_t>(length));
    unsigned char* cursor = out.der.data();
    i2d_X509(cert, &cursor);
    out.fingerprint = TLSFingerprint::sha256Hex(out.der);
    return out;
}

// A server context presenting `leaf` (followed by `chain`, when given, in the PEM text).
inline std::shared_ptr<asio::ssl::context> serverContext(const TestCertificate& leaf,
                                                         const std::string& chain = {}) {
    auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_server);
    // The leaf has to come first, since OpenSSL takes the first certificate as the server's own
    // and the following ones as its chain.
    const std::string certificates = leaf.certificatePEM + chain;
    context->use_certificate_chain(asio::buffer(certificates));
    // Loaded after the certificate, so OpenSSL can check that the two belong together; a mismatch
    // throws.
    context->use_private_key(asio::buffer(leaf.keyPEM), asio::ssl::context::pem);
    return context;
}

// One accepted connection of the scripted server. Its coroutines throw on failure.
class ServerPeer {
public:
    explicit ServerPeer(asio::ip::tcp::socket socket) : socket_(std::move(socket)) {}

    // The bytes are taken by value so that they live in the coroutine's frame until the write has
    // finished, even if the caller's string is gone by then.
    asio::awaitable<void> write(std::string bytes) {
        if (tls_) {
            co_await asio::async_write(*tls_, asio::buffer(bytes), asio::use_awaitable);
        } else {
            co_await asio::async_write(socket_, asio::buffer(bytes), asio::use_awaitable);
        }
    }
    // One line without CR LF.
    asio::awaitable<std::string> readLine() {
        std::size_t length = 0;
        if (tls_) {
            length = co_await asio::async_read_until(*tls_, asio::dynamic_buffer(buffer_), "\n",
                                                     asio::use_awaitable);
        } else {
            length = co_await asio::async_read_until(socket_, asio::dynamic_buffer(buffer_), "\n",
                                                     asio::use_awaitable);
        }
        // A read can bring in more than one line, and `length` counts only up to and including the
        // first line feed. With "a1 NOOP\r\na2" buffered it is 9: the caller gets "a1 NOOP", and
        // "a2" stays for the next call.
        std::string line = buffer_.substr(0, length);
        buffer_.erase(0, length);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        co_return line;
    }
    // Whatever the client sent next (on the TLS stream once TLS is on), at least one byte.
    asio::awaitable<std::string> readSome() {
        // Reads from the connection, not from `buffer_`, so bytes that readLine took in beyond its
        // line are left for the next readLine.
        std::string bytes(16 * 1024, '\0');
        std::size_t length = 0;
        if (tls_) {
            length = co_await tls_->async_read_some(asio::buffer(bytes), asio::use_awaitable);
        } else {
            length = co_await socket_.async_read_some(asio::buffer(bytes), asio::use_awaitable);
        }
        bytes.resize(length);
        co_return bytes;
    }
    // The server side of a TLS handshake; throws when it fails.
    asio::awaitable<void> startTLS(std::shared_ptr<asio::ssl::context> context) {
        context_ = std::move(context);
        // The stream borrows the socket instead of taking it over. From here on reads and writes
        // use TLS, even if the handshake then fails.
        tls_ = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(socket_, *context_);
        co_await tls_->async_handshake(asio::ssl::stream_base::server, asio::use_awaitable);
    }
    // The handshake's error, or none.
    asio::awaitable<std::error_code> tryStartTLS(std::shared_ptr<asio::ssl::context> context) {
        context_ = std::move(context);
        tls_ = std::make_unique<asio::ssl::stream<asio::ip::tcp::socket&>>(socket_, *context_);
        std::error_code error;
        // The redirected error keeps a failed handshake from throwing, for tests in which the
        // client is expected to refuse the certificate.
        co_await tls_->async_handshake(asio::ssl::stream_base::server,
                                       asio::redirect_error(asio::use_awaitable, error));
        co_return error;
    }
    // The server name the client sent in its TLS handshake, if any.
    std::optional<std::string> serverName() const {
        // There is no name before TLS has started, or when the client sent none. The text belongs
        // to the TLS session, so it is returned as a copy.
        const char* name =
            tls_ ? SSL_get_servername(tls_->native_handle(), TLSEXT_NAMETYPE_host_name) : nullptr;
        if (name == nullptr) return std::nullopt;
        return std::string(name);
    }
    // Waits until the client closes (or fails) the connection.
    asio::awaitable<void> waitForClose() {
        char byte;
        std::error_code error;
        // Data that still arrives is read and discarded one byte at a time. End of stream also
        // arrives as an error, so it ends the loop like any failure.
        while (!error) {
            if (tls_) {
                co_await tls_->async_read_some(asio::buffer(&byte, 1),
                                               asio::redirect_error(asio::use_awaitable, error));
            } else {
                co_await socket_.async_read_some(asio::buffer(&byte, 1),
                                                 asio::redirect_error(asio::use_awaitable, error));
            }
        }
    }
    // Acts on the socket directly, so a TLS client sees the stream end without a close_notify.
    // Errors are ignored because the client may already be gone.
    void close() {
        std::error_code ignored;
        socket_.shutdown(asio::socket_base::shutdown_both, ignored);
        socket_.close(ignored);
    }
    // Ends the connection with an RST instead of an orderly close (no TLS close_notify either).
    void reset() {
        std::error_code ignored;
        // A linger time of zero makes the close drop the connection at once with an RST, so it has
        // to be set first.
        socket_.set_option(asio::socket_base::linger(true, 0), ignored);
        socket_.close(ignored);
    }

private:
    // Members are destroyed in reverse order, so the TLS stream goes before the context and the
    // socket it refers to. Moving `socket_` above or below the others changes that.
    asio::ip::tcp::socket socket_;
    std::shared_ptr<asio::ssl::context> context_;
    std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
    std::string buffer_;
};

class LoopbackServer {
public:
    // Port 0 lets the system pick a free port. Listening begins here, so port() is valid at once
    // and a client may connect before accept() is awaited.
    explicit LoopbackServer(asio::io_context& context)
        : acceptor_(context, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {}

    int port() const { return acceptor_.local_endpoint().port(); }

    asio::awaitable<std::unique_ptr<ServerPeer>> accept() {
        auto socket = co_await acceptor_.async_accept(asio::use_awaitable);
        // The peer lives on the heap, so its address, and with it the socket its TLS stream refers
        // to, stays put when ownership is passed on.
        co_return std::make_unique<ServerPeer>(std::move(socket));
    }

private:
    asio::ip::tcp::acceptor acceptor_;
};

// Spawns `work` on the context; an exception it throws escapes from the context's run().
template <class Awaitable>
void spawn(asio::io_context& context, Awaitable work) {
    // The open parameter list lets the handler fit coroutines that return a value, which is
    // dropped, as well as those that return nothing.
    asio::co_spawn(context, std::move(work), [](std::exception_ptr error, auto&&...) {
        if (error) std::rethrow_exception(error);
    });
}

}  // namespace corvane::testing
