#pragma once
// How many messages with a Message-ID a harness user's mailbox holds, read over a session of
// its own: what the sending tests check delivery and Sent copies by; and messages put there.
#include <asio/io_context.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Sync/tests/server/AccountSessionOpsServerSupport.h"

namespace corvane::opstest {

inline std::size_t messageCopies(const std::string& user, const std::string& mailbox, const std::string& messageID) {
    asio::io_context context;
    AccountSession session(context.get_executor(), harnessAccount(user), harnessPassword(user), defaultTransportFactory);
    const auto found = runToEnd(context, session.uids({messageID}, mailbox));
    runToEnd(context, session.disconnect());
    return found ? found->size() : 0;
}

// Appends the messages to a harness user's mailbox over a session of its own; the UIDs the
// server gave them, found by their Message-IDs.
inline std::vector<std::uint32_t> appendedUIDs(const std::string& user, const std::string& mailbox,
                                               const std::vector<TransferredMessage>& messages,
                                               const std::vector<std::string>& messageIDs) {
    asio::io_context context;
    AccountSession session(context.get_executor(), harnessAccount(user), harnessPassword(user),
                           defaultTransportFactory);
    const bool appended = runToEnd(context, session.appendMessages(messages, mailbox)).has_value();
    const auto uids = runToEnd(context, session.uids(messageIDs, mailbox));
    runToEnd(context, session.disconnect());
    return appended && uids ? *uids : std::vector<std::uint32_t>{};
}

}  // namespace corvane::opstest
