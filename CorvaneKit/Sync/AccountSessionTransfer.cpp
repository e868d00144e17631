// Whole messages carried between accounts: read with their flags and dates, written back with
// APPEND.
//
// Every APPEND is sent marked not repeatable: a message that reached the server before the
// connection dropped would otherwise be appended twice, so the wrapper reports the outcome as
// unknown instead of running the list again.
#include <algorithm>

#include "Sync/AccountSession.h"
#include "Sync/InternalDate.h"
#include "Sync/TransferFlags.h"

namespace corvane {

namespace {

constexpr std::size_t kRawFetchChunk = 25;
constexpr std::string_view kRawFetchItems = "(UID FLAGS INTERNALDATE BODY.PEEK[])";

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

}  // namespace

AccountSession::Task<std::vector<TransferredMessage>> AccountSession::fetchRawMessages(std::vector<std::uint32_t> uids,
                                                                                       std::string mailbox) {
    if (uids.empty()) co_return std::vector<TransferredMessage>{};
    auto body = [uids = std::move(uids),
                 mailbox = std::move(mailbox)](IMAPClient& client) -> Task<std::vector<TransferredMessage>> {
        auto selecting = selectIfNeeded(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        std::vector<TransferredMessage> messages;
        for (std::size_t start = 0; start < uids.size(); start += kRawFetchChunk) {
            const std::size_t end = std::min(uids.size(), start + kRawFetchChunk);
            std::vector<std::uint32_t> chunk(uids.begin() + static_cast<std::ptrdiff_t>(start),
                                             uids.begin() + static_cast<std::ptrdiff_t>(end));
            auto fetching = client.uidFetch(std::move(chunk), std::string(kRawFetchItems));
            auto responses = co_await std::move(fetching);
            if (!responses) co_return std::unexpected(std::move(responses.error()));
            for (FetchResponse& response : *responses) {
                const auto whole = response.sections.find("");
                if (!response.uid || whole == response.sections.end()) continue;
                messages.push_back(TransferredMessage{*response.uid, std::move(whole->second),
                                                      response.flags.value_or(std::vector<std::string>{}),
                                                      response.internalDate});
            }
        }
        co_return messages;
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<void> AccountSession::appendMessages(std::vector<TransferredMessage> messages,
                                                          std::string mailbox) {
    auto body = [messages = std::move(messages), mailbox = std::move(mailbox)](IMAPClient& client) -> Task<void> {
        for (const TransferredMessage& message : messages) {
            std::vector<IMAPArg> arguments{IMAPArg::raw("APPEND"), IMAPArg::astring(mailbox),
                                           IMAPArg::raw("(" + joined(TransferFlags::forAppend(message.flags)) + ")")};
            if (message.internalDate) {
                arguments.push_back(IMAPArg::raw("\"" + InternalDate::string(*message.internalDate) + "\""));
            }
            arguments.push_back(IMAPArg::literal(message.raw));
            auto appending = client.command(std::move(arguments), false);
            auto appended = co_await std::move(appending);
            if (!appended) co_return std::unexpected(std::move(appended.error()));
        }
        co_return std::expected<void, Error>{};
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

AccountSession::Task<void> AccountSession::append(std::string raw, std::string mailbox,
                                                  std::vector<std::string> flags) {
    auto body = [raw = std::move(raw), mailbox = std::move(mailbox),
                 flags = std::move(flags)](IMAPClient& client) -> Task<void> {
        auto appending = client.append(mailbox, flags, raw);
        auto appended = co_await std::move(appending);
        if (!appended) co_return std::unexpected(std::move(appended.error()));
        co_return std::expected<void, Error>{};
    };
    auto running = runLocked(std::move(body));
    co_return co_await std::move(running);
}

}  // namespace corvane
