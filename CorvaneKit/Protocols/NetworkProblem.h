#pragma once
// What went wrong on the way to the server or on the wire, in the few kinds the user is told
// about and the send retry logic tells apart.
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "MIME/MailError.h"
#include "Protocols/TransportError.h"

namespace corvane {

struct NetworkProblem {
    enum class Kind {
        hostNotFound,       // host may be empty
        connectionRefused,  // host may be empty
        offline,
        timedOut,
        connectionLost,
        certificateUntrusted,
        certificateWrongHost,
        tlsFailed,
    };

    Kind kind = Kind::connectionLost;
    // Only for hostNotFound and connectionRefused; empty for the other kinds.
    std::string host;

    static NetworkProblem hostNotFound(std::string host) { return {Kind::hostNotFound, std::move(host)}; }
    static NetworkProblem connectionRefused(std::string host) { return {Kind::connectionRefused, std::move(host)}; }
    static NetworkProblem offline() { return {Kind::offline, {}}; }
    static NetworkProblem timedOut() { return {Kind::timedOut, {}}; }
    static NetworkProblem connectionLost() { return {Kind::connectionLost, {}}; }
    static NetworkProblem certificateUntrusted() { return {Kind::certificateUntrusted, {}}; }
    static NetworkProblem certificateWrongHost() { return {Kind::certificateWrongHost, {}}; }
    static NetworkProblem tlsFailed() { return {Kind::tlsFailed, {}}; }

    // A closed connection, a time-out and a server's BYE ("Server closed session...") are
    // network problems; every other mail error is not.
    static std::optional<NetworkProblem> fromError(const MailError& error);
    // Socket errors by their errno value (system or generic category); the end of a stream and a
    // connection closed without TLS close_notify are a lost connection, other TLS-layer errors a
    // failed TLS set-up, a bare unknown-host look-up error an unknown host; anything else nullopt.
    static std::optional<NetworkProblem> fromError(const std::error_code& error);
    // The first attempt's error when it classifies (connectionRefused with this host when it
    // doesn't); without attempts, hostNotFound after a failed look-up, else connectionRefused.
    static std::optional<NetworkProblem> fromError(const TransportError::ConnectFailure& failure);
    // A failed host-name or IP-address check gives certificateWrongHost, any other failed
    // certificate check certificateUntrusted, every other TLS failure tlsFailed.
    static std::optional<NetworkProblem> fromError(const TransportError::TLSFailure& failure);
    // Any error of the transport, by its case; a certificate failure with a report is not a
    // network problem (its own description says more).
    static std::optional<NetworkProblem> fromError(const TransportError& error);

    // The sentence shown to the user. With `server` (as "IMAP server"), a failed TLS set-up names
    // which server it was, for a person who has just typed in two.
    std::string message(std::optional<std::string_view> server = std::nullopt) const;

    friend bool operator==(const NetworkProblem&, const NetworkProblem&) = default;
};

}  // namespace corvane
