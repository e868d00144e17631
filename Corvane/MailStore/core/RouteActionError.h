#pragma once
// Why an action on one routed message (from a notice, an intent or a message window) failed, with
// the text its caller shows. A refusal of the server is carried unchanged.
#include <cstdint>
#include <optional>
#include <string>

#include "MailStore/core/StoreSession.h"

namespace corvane {

struct RouteActionError {
    enum class Kind : std::uint8_t { noSession, noMailbox, noAccount, notFound, pastDate, noMessageID, server };

    Kind kind = Kind::notFound;
    std::string detail;                         // the address (noSession) or the mailbox role (noMailbox)
    std::optional<StoreSession::Error> server;  // the session's error (server)

    static RouteActionError noSession(std::string address) { return {Kind::noSession, std::move(address), {}}; }
    static RouteActionError noMailbox(std::string role) { return {Kind::noMailbox, std::move(role), {}}; }
    static RouteActionError noAccount() { return {Kind::noAccount, {}, {}}; }
    static RouteActionError notFound() { return {Kind::notFound, {}, {}}; }
    static RouteActionError pastDate() { return {Kind::pastDate, {}, {}}; }
    static RouteActionError noMessageID() { return {Kind::noMessageID, {}, {}}; }
    static RouteActionError refused(StoreSession::Error error) { return {Kind::server, {}, std::move(error)}; }

    std::string description() const;
};

}  // namespace corvane
