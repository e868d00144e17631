#pragma once
// The intents: NewMessageIntent, SearchMailIntent, ArchiveMessageIntent, FlagMessageIntent,
// SnoozeMessageIntent, UnreadCountIntent and CheckMailIntent, with the lookups (MessageEntityQuery,
// AccountEntityQuery).
// The intents scripts and the desktop can run on the app's mail (through the session bus and
// corvane-ctl): write or send a message, search, archive, star or snooze one message, count unread
// mail, check for new mail, and the message and account lookups behind them. Each starts with
// IntentSupport::readyStore and runs on the main executor.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MIME/OutgoingAttachment.h"
#include "Support/Date.h"
#include "Surfaces/MailtoRequest.h"
#include "System/core/AccountEntity.h"
#include "System/core/IntentSupport.h"
#include "System/core/MailIntentError.h"
#include "System/core/MessageEntity.h"

namespace corvane {

class MailIntents {
public:
    template <class T>
    using Result = std::expected<T, MailIntentError>;

    struct Services {
        asio::any_io_executor main;
        IntentSupport::IsLocked isLocked;
        // Opens a compose window for the request with these files attached (the router's way).
        std::function<void(const MailtoRequest&, const std::vector<std::string>& files)> openCompose;
    };
    // A search answers at least one and at most this many messages.
    static constexpr int maxSearchLimit = 200;
    static constexpr int suggestedLimit = 10;
    static constexpr int matchingLimit = 50;

    explicit MailIntents(Services services) : services_(std::move(services)) {}
    const Services& services() const { return services_; }

    // Opens a compose window, or with `sendNow` queues the message at once (refused addresses
    // refuse the whole message; nothing is queued then).
    asio::awaitable<Result<void>> newMessage(MailtoRequest request, std::vector<std::string> files,
                                             std::vector<OutgoingAttachment> attachments, bool sendNow);
    asio::awaitable<Result<std::vector<MessageEntity>>> searchMail(std::string query, std::int64_t limit);
    asio::awaitable<Result<void>> archive(std::string messageID);
    asio::awaitable<Result<void>> star(std::string messageID, bool starred);
    asio::awaitable<Result<void>> snooze(std::string messageID, Date until);
    // All accounts' inbox unread, or one account's (its inbox, else the mailbox named "INBOX").
    asio::awaitable<Result<std::int64_t>> unreadCount(std::optional<std::string> accountID);
    asio::awaitable<Result<void>> checkMail();

    asio::awaitable<Result<std::vector<MessageEntity>>> messages(std::vector<std::string> ids);
    asio::awaitable<Result<std::vector<MessageEntity>>> matchingMessages(std::string text);
    asio::awaitable<Result<std::vector<MessageEntity>>> suggestedMessages();
    asio::awaitable<Result<std::vector<AccountEntity>>> accounts(std::optional<std::vector<std::string>> ids);

private:
    asio::awaitable<std::expected<std::shared_ptr<MailStore>, MailIntentError>> store();
    static std::vector<MessageEntity> matching(const MailStore& store, std::string_view text, std::size_t limit);

    Services services_;
};

}  // namespace corvane
