#pragma once
// How many messages with a Message-ID a harness user's mailbox holds, read over a session of
// its own: what the sending tests check delivery and Sent copies by.
#include <asio/io_context.hpp>

#include <cstddef>
#include <string>

#include "Sync/tests/server/AccountSessionOpsServerSupport.h"

namespace corvane::opstest {

inline std::size_t messageCopies(const std::string& user, const std::string& mailbox, const std::string& messageID) {
    asio::io_context context;
    AccountSession session(context.get_executor(), harnessAccount(user), harnessPassword(user), defaultTransportFactory);
    const auto found = runToEnd(context, session.uids({messageID}, mailbox));
    runToEnd(context, session.disconnect());
    return found ? found->size() : 0;
}

}  // namespace corvane::opstest
