#include "Protocols/NetworkProblem.h"

#include <cerrno>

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
    if (error.category() != std::system_category() && error.category() != std::generic_category()) {
        return std::nullopt;
    }
    switch (error.value()) {
        case EPIPE:
        case ECONNABORTED:
        case ECONNRESET:
        case ENOTCONN:
            return connectionLost();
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

std::string NetworkProblem::message() const {
    switch (kind) {
        case Kind::hostNotFound:
            if (host.empty()) return "The mail server couldn't be found. Check your internet connection.";
            return "The mail server \u201C" + host +
                   "\u201D couldn't be found. Check your internet connection and the server name.";
        case Kind::connectionRefused:
            if (host.empty()) return "The mail server refused the connection. Check the server name and port.";
            return "\u201C" + host + "\u201D refused the connection. Check the server name and port.";
        case Kind::offline:
            return "This computer isn't connected to the internet.";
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
            return "A secure connection to the mail server couldn't be established.";
    }
    return {};
}

}  // namespace corvane
