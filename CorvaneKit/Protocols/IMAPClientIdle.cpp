// IDLE (outside the command engine: the client's DONE ends it), NOOP and LOGOUT.
#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "Protocols/IMAPClient.h"
#include "Protocols/IMAPClientSupport.h"

namespace corvane {

using imapclient::failure;

namespace {

bool isTimeout(const IMAPClientError& error) {
    const MailError* mail = mailErrorOf(error);
    return mail != nullptr && mail->is<MailError::Timeout>();
}

// The change an untagged response reports while idling, if any.
std::optional<IMAPClient::IdleChange> changeOf(const UntaggedResponse& untagged) {
    if (untagged.is<UntaggedResponse::Exists>() || untagged.is<UntaggedResponse::Expunge>()) {
        return IMAPClient::IdleChange::messages;
    }
    if (untagged.is<FetchResponse>()) return IMAPClient::IdleChange::flags;
    return std::nullopt;
}

bool endedAlready(const TransportError& error) {
    const auto* code = error.as<std::error_code>();
    if (code != nullptr) return *code == std::errc::not_connected;
    const auto* mail = error.as<MailError>();
    return mail != nullptr && mail->is<MailError::ConnectionClosed>();
}

MailError idleFailed(const IMAPResponse::Tagged& tagged) {
    return MailError::commandFailed("IDLE", std::string(tagged.status.rawValue()) + " " + tagged.text);
}

}  // namespace

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<IMAPClient::IdleChange>> IMAPClient::idle(StopTest stop) {
    if (!supports("IDLE")) co_return failure(MailError::commandFailed("IDLE", "not supported"));
    // Nothing the server says while idling is message data the client asked for.
    const imapclient::LiteralBound bound(framer_, false);
    const std::string tag = nextTag();
    // IDLE waits as long as its caller wants; only the answer to DONE has a deadline.
    if (deadline_) deadline_->end();
    if (log_) log_("C: " + tag + " IDLE");
    auto sending = send(tag + " IDLE\r\n");
    auto sent = co_await std::move(sending);
    if (!sent) co_return std::unexpected(std::move(sent.error()));

    // Until the go-ahead, changes don't count: they were reported before IDLE began.
    for (bool goAhead = false; !goAhead;) {
        auto reading = readResponse();
        auto response = co_await std::move(reading);
        if (!response) co_return std::unexpected(std::move(response.error()));
        if (const auto* tagged = response->as<IMAPResponse::Tagged>()) {
            if (tagged->tag == tag) co_return failure(idleFailed(*tagged));
            continue;
        }
        goAhead = response->is<IMAPResponse::Continuation>();
    }

    IdleChange change = IdleChange::none;
    for (bool idling = true; idling;) {
        auto reading = readResponse();
        auto response = co_await std::move(reading);
        if (!response) {
            // A quiet connection: the read time-out is the caller's chance to stop.
            if (!isTimeout(response.error())) co_return std::unexpected(std::move(response.error()));
            if (stop && stop()) idling = false;
            continue;
        }
        if (const auto* tagged = response->as<IMAPResponse::Tagged>()) {
            // The server ended IDLE on its own.
            if (tagged->tag == tag) co_return IdleChange::none;
            continue;
        }
        const auto* untagged = response->as<UntaggedResponse>();
        if (untagged == nullptr) continue;
        if (const auto seen = changeOf(*untagged)) {
            change = *seen;
            idling = false;
            continue;
        }
        const auto* status = untagged->as<UntaggedResponse::Status>();
        if (status != nullptr && status->status == IMAPStatus::bye) {
            co_return failure(MailError::protocolError("Server closed session: " + status->text));
        }
        if (stop && stop()) idling = false;
    }

    if (deadline_) deadline_->begin();
    auto done = send("DONE\r\n");
    auto doneSent = co_await std::move(done);
    if (!doneSent) co_return std::unexpected(std::move(doneSent.error()));
    for (;;) {
        auto reading = readResponse();
        auto response = co_await std::move(reading);
        if (!response) co_return std::unexpected(std::move(response.error()));
        if (const auto* untagged = response->as<UntaggedResponse>()) {
            if (const auto seen = changeOf(*untagged)) change = std::max(change, *seen);
            continue;
        }
        const auto* tagged = response->as<IMAPResponse::Tagged>();
        if (tagged == nullptr || tagged->tag != tag) continue;
        if (tagged->status != IMAPStatus::ok) co_return failure(idleFailed(*tagged));
        co_return change;
    }
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<bool>> IMAPClient::idleReportsChange(StopTest stop) {
    auto idling = idle(std::move(stop));
    auto change = co_await std::move(idling);
    if (!change) co_return std::unexpected(std::move(change.error()));
    co_return *change != IdleChange::none;
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::noop() {
    auto commanding = command({IMAPArg::raw("NOOP")});
    auto result = co_await std::move(commanding);
    if (!result) co_return std::unexpected(std::move(result.error()));
    co_return Result<void>{};
}

[[gnu::noinline]] asio::awaitable<IMAPClient::Result<void>> IMAPClient::logout() {
    auto commanding = command({IMAPArg::raw("LOGOUT")});
    (void)co_await std::move(commanding);
    auto closing = transport_->close();
    auto closed = co_await std::move(closing);
    // A server answers LOGOUT by closing its side; a connection that has ended already is the
    // outcome logout wants, not a failure.
    if (!closed && !endedAlready(closed.error())) co_return std::unexpected(IMAPClientError(std::move(closed.error())));
    co_return Result<void>{};
}

}  // namespace corvane
