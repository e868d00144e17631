// Submitting mail over SMTP on a connection of its own, then filing the Sent copy and removing the
// saved draft over the session's IMAP connection. Only those two IMAP steps take the session lock.
#include "MIME/MessageComposer.h"
#include "MIME/OutgoingMessage.h"
#include "Protocols/SMTPClient.h"
#include "Sync/AccountSession.h"
#include "Sync/SMTPRejection.h"

namespace corvane {

namespace {

constexpr std::string_view kSendOutcomeUnknownText =
    "The server didn't confirm it accepted the message. It may or may not have gone out; check Sent "
    "before sending it again.";
constexpr std::string_view kNoOrganizerText = "The invitation has no organizer to reply to.";

std::expected<void, AccountSession::Error> ok() { return {}; }

// Security none is allowed only towards this computer; checked before anything is composed.
std::optional<AccountSession::Error> insecureSMTP(const MailAccount& account) {
    // A value here means refusal and nullopt means go ahead, so callers return as soon as the
    // result is set.
    if (auto secure = account.smtp.requireSecure(); !secure) return AccountSession::failure(std::move(secure.error()));
    return std::nullopt;
}

// QUIT and close; whatever either reports never changes the submission's outcome.
asio::awaitable<void> quitQuietly(std::shared_ptr<SMTPClient> client) {
    // The shared_ptr is taken by value so that the coroutine's own frame keeps the client alive
    // while QUIT is pending.
    try {
        auto quitting = client->quit();
        (void)co_await std::move(quitting);
    } catch (...) {
    }
}

}  // namespace

AccountSession::Task<std::shared_ptr<SMTPClient>> AccountSession::openSMTP() {
    // The opener takes the credential as its argument, so it can be called again with a refreshed
    // one. It keeps its own copies of the account and the factory and moves neither into the
    // connection.
    std::function<Task<std::shared_ptr<SMTPClient>>(MailCredential)> open =
        [account = account_, factory = transportFactory_](MailCredential credential) {
            return connectSMTP(account, std::move(credential), factory);
        };
    auto opening = openWithCredentialRefresh<std::shared_ptr<SMTPClient>>(credentialSource(), std::move(open));
    co_return co_await std::move(opening);
}

// True only for a failed command whose reply starts with 4 or 5, the SMTP classes for temporary
// and permanent refusal: "451 ..." and "550 ..." both mean the server did not take the message. A
// lost connection or an empty reply proves nothing and gives false.
bool isDefiniteSMTPRejection(const IMAPClientError& error) {
    const MailError* mail = mailErrorOf(error);
    const auto* failed = mail != nullptr ? mail->as<MailError::CommandFailed>() : nullptr;
    if (failed == nullptr || failed->response.empty()) return false;
    return failed->response.front() == '4' || failed->response.front() == '5';
}

AccountSession::Task<void> AccountSession::send(OutgoingMessage message, std::optional<std::string> sentMailbox,
                                                std::optional<std::string> draftsMailbox) {
    auto job = [this, message = std::move(message), sentMailbox = std::move(sentMailbox),
                draftsMailbox = std::move(draftsMailbox)]() -> Task<void> {
        // Both checks and the composing come before the connection is opened, so a message that
        // fails them never reaches the server.
        if (auto valid = message.validateAddresses(); !valid) co_return std::unexpected(failure(std::move(valid.error())));
        if (auto refusal = insecureSMTP(account_)) co_return std::unexpected(std::move(*refusal));
        std::string bytes = MessageComposer::compose(message, {}, false, false);

        auto opening = openSMTP();
        auto client = co_await std::move(opening);
        if (!client) co_return std::unexpected(std::move(client.error()));

        auto submitting = (*client)->send(message.from.email, message.allRecipients(), bytes);
        auto submitted = co_await std::move(submitting);
        if (!submitted) {
            // Read before QUIT, so that it describes the submission alone.
            const bool dataSent = (*client)->messageDataSent();
            auto quitting = quitQuietly(*client);
            co_await std::move(quitting);
            Error error{std::move(submitted.error())};
            // Once the data is out, only a clear refusal proves that the message was not accepted.
            // A 550 is therefore reported as it is, while a connection lost at that point becomes
            // outcomeUnknown, so that the user checks before sending twice. A failure before the
            // data keeps its own error.
            if (dataSent && !isDefiniteSMTPRejection(error)) {
                co_return std::unexpected(failure(MailError::outcomeUnknown(std::string(kSendOutcomeUnknownText))));
            }
            co_return std::unexpected(std::move(error));
        }
        auto quitting = quitQuietly(*client);
        co_await std::move(quitting);

        // The message has gone out: neither step below may fail the send.
        if (sentMailbox && !account_.smtpSavesSentCopy) {
            // Skipped when smtpSavesSentCopy is set, as the mailbox would otherwise get a second
            // copy. The bytes are the very ones submitted, and \Seen keeps the user's own mail
            // from counting as unread.
            auto filing = append(bytes, *sentMailbox, {"\\Seen"});
            (void)co_await std::move(filing);
        }
        if (draftsMailbox) {
            // Comes last, so the draft is still on the server while the Sent copy is being filed.
            // A messageID that is not one bracketed token makes deleteMessage return an error,
            // which is dropped here like any other.
            auto removing = deleteMessage(message.messageID, *draftsMailbox);
            (void)co_await std::move(removing);
        }
        co_return ok();
    };
    auto running = onStrand(std::move(job));
    co_return co_await std::move(running);
}

AccountSession::Task<void> AccountSession::sendInvitationReply(std::string raw, std::vector<std::string> recipients) {
    auto job = [this, raw = std::move(raw), recipients = std::move(recipients)]() -> Task<void> {
        if (auto refusal = insecureSMTP(account_)) co_return std::unexpected(std::move(*refusal));
        if (recipients.empty()) co_return std::unexpected(failure(MailError::notFound(std::string(kNoOrganizerText))));

        auto opening = openSMTP();
        auto client = co_await std::move(opening);
        if (!client) co_return std::unexpected(std::move(client.error()));

        // The envelope sender is the account's own address; the raw message is sent as given and
        // not read for one.
        auto submitting = (*client)->send(account_.email, recipients, raw);
        auto submitted = co_await std::move(submitting);
        // QUIT goes out before the result is looked at, so the connection is closed after success
        // and failure alike.
        auto quitting = quitQuietly(*client);
        co_await std::move(quitting);
        if (!submitted) co_return std::unexpected(Error{std::move(submitted.error())});
        co_return ok();
    };
    auto running = onStrand(std::move(job));
    co_return co_await std::move(running);
}

}  // namespace corvane
