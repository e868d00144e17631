#pragma once
// What went wrong on the way to the server or on the wire, in the few kinds the user is told
// about and the send retry logic tells apart.
#include <optional>
#include <string>
#include <system_error>

#include "Protocols/MailError.h"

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
    // Socket errors by their errno value (system or generic category); other codes give nullopt.
    static std::optional<NetworkProblem> fromError(const std::error_code& error);

    // The sentence shown to the user.
    std::string message() const;

    friend bool operator==(const NetworkProblem&, const NetworkProblem&) = default;
};

}  // namespace corvane
