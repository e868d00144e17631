/*
 * Sorts failures of the mail, socket, TLS and connect layers into the few kinds of NetworkProblem
 * and words each kind for the user. The TransportError overload unpacks the variant and hands the
 * case it holds to the overload for that type; a connect failure goes on to the error_code
 * overload with its first attempt. The result is nullopt when an error fits none of the kinds. No
 * state is kept between calls.
 */
#include "Protocols/NetworkProblem.h"

#include <asio/error.hpp>
#include <asio/ssl/error.hpp>
#include <openssl/x509_vfy.h>

#include <cerrno>
#include <string_view>
#include <type_traits>

#include "Support/LinuxWording.h"
#include "Support/Text.h"

namespace corvane {

std::optional<NetworkProblem> NetworkProblem::fromError(const MailError& error) {
    if (error.is<MailError::ConnectionClosed>()) return connectionLost();
    if (error.is<MailError::Timeout>()) return timedOut();
    if (const auto* p = error.as<MailError::ProtocolError>(); p && p->text.starts_with("Server closed session")) {
        return connectionLost();
    }
    return std::nullopt;
}

std::optional<NetworkProblem> NetworkProblem::fromError(const std::error_code& error) {
    // The category is settled before the value is looked at, because the same number means
    // different things in different categories.
    if (error.category() == asio::error::get_misc_category()) {
        if (error == asio::error::eof) return connectionLost();
        return std::nullopt;
    }
    if (error.category() == asio::error::get_netdb_category()) {
        if (error == asio::error::host_not_found || error == asio::error::host_not_found_try_again) {
            // A bare error code carries no host name, so the host stays empty and message() falls
            // back to its wording without one.
            return hostNotFound({});
        }
        return std::nullopt;
    }
    if (error.category() == asio::ssl::error::get_stream_category()) {
        // The peer closed the connection without TLS's close_notify.
        if (error == asio::ssl::error::stream_truncated) return connectionLost();
        return tlsFailed();
    }
    if (error.category() == asio::error::get_ssl_category()) return tlsFailed();
    // errno values, whether the C++ library or Asio raised them.
    if (error.category() != std::system_category() && error.category() != std::generic_category() &&
        error.category() != asio::error::get_system_category()) {
        return std::nullopt;
    }
    switch (error.value()) {
        case EPIPE:
        case ECONNABORTED:
        case ECONNRESET:
        case ENOTCONN:
            return connectionLost();
        // No usable local address, interface or route: the trouble lies before any server could
        // answer, unlike ECONNREFUSED below, which is an answer.
        case EADDRNOTAVAIL:
        case ENETDOWN:
        case ENETUNREACH:
        case EHOSTDOWN:
        case EHOSTUNREACH:
            return offline();
        case ETIMEDOUT:
            return timedOut();
        case ECONNREFUSED:
            return connectionRefused({});
        default:
            return std::nullopt;
    }
}

std::optional<NetworkProblem> NetworkProblem::fromError(const TransportError::ConnectFailure& failure) {
    if (!failure.attempts.empty()) {
        // Only the first attempt decides: with ENETUNREACH first and ECONNREFUSED second, the
        // result is offline.
        if (auto first = fromError(failure.attempts.front().error)) return first;
        return connectionRefused(failure.host);
    }
    // No address was tried at all, so a look-up error is what explains the failure.
    if (failure.lookupError) return hostNotFound(failure.host);
    return connectionRefused(failure.host);
}

std::optional<NetworkProblem> NetworkProblem::fromError(const TransportError::TLSFailure& failure) {
    // The verification result is the most exact evidence and goes first. X509_V_OK leaves the
    // switch, since a handshake can also fail for reasons other than the certificate.
    switch (failure.verifyResult) {
        case X509_V_OK:
            break;
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH:
        case X509_V_ERR_EMAIL_MISMATCH:
            return certificateWrongHost();
        default:
            return certificateUntrusted();
    }
    // Once the handshake is over the detail text isn't searched, so a stray "certificate" in it
    // can't put the blame on the certificate.
    if (!failure.duringHandshake) return tlsFailed();
    // OpenSSL's reason strings: "certificate verify failed", "unable to get local issuer
    // certificate", "x509 lib" and the like.
    const std::string upper = text::uppercased(failure.detail);
    // The detail may use spaces or underscores. "certificate verify failed" misses the first word
    // but matches CERTIFICATE, and "x509 lib" is caught by the last.
    for (const std::string_view word : {"CERTIFICATE_VERIFY_FAILED", "CERTIFICATE", "X509"}) {
        if (upper.find(word) != std::string::npos) return certificateUntrusted();
    }
    return tlsFailed();
}

std::optional<NetworkProblem> NetworkProblem::fromError(const TransportError& error) {
    return std::visit(
        [](const auto& c) -> std::optional<NetworkProblem> {
            using T = std::decay_t<decltype(c)>;
            // Chosen at compile time, because TLSCertificateError has no overload of its own to
            // call. A new case in the variant needs either its own overload or a branch here.
            if constexpr (std::is_same_v<T, TLSCertificateError>) {
                return std::nullopt;
            } else {
                return fromError(c);
            }
        },
        error.value());
}

// Only the tlsFailed sentence uses `server`; the host appears only in the two kinds that can carry
// one, and only when it isn't empty.
std::string NetworkProblem::message(std::optional<std::string_view> server) const {
    switch (kind) {
        case Kind::hostNotFound:
            if (host.empty()) return "The mail server couldn't be found. Check your internet connection.";
            return "The mail server \u201C" + host +
                   "\u201D couldn't be found. Check your internet connection and the server name.";
        case Kind::connectionRefused:
            if (host.empty()) return "The mail server refused the connection. Check the server name and port.";
            return "\u201C" + host + "\u201D refused the connection. Check the server name and port.";
        case Kind::offline:
            // The one sentence here that names a Mac, hence the only one passed through
            // LinuxWording.
            return LinuxWording::localized("This Mac isn't connected to the internet.");
        case Kind::timedOut:
            return "The mail server didn't respond in time.";
        case Kind::connectionLost:
            return "The connection to the mail server was lost.";
        case Kind::certificateUntrusted:
            return "The server's security certificate isn't trusted. It may be expired or self-signed, or a "
                   "Wi-Fi login page may be in the way.";
        case Kind::certificateWrongHost:
            return "The server's security certificate is for a different server name. Check the server name "
                   "in the account settings.";
        case Kind::tlsFailed:
            return "A secure connection to the " + std::string(server.value_or("mail server")) +
                   " couldn't be established.";
    }
    // Every enumerator returns above, so this is reached only by a kind value outside the enum.
    return {};
}

}  // namespace corvane
