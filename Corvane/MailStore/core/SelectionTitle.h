#pragma once
// What toasts, sheet headings and the Screener actions say about a set of conversations.
#include <string>
#include <vector>

#include "MIME/MailAddress.h"
#include "MessageList/MessageThread.h"

namespace corvane {

// One conversation: its quoted subject (empty when blank); any other count, zero included, the
// count followed by " conversations".
std::string selectionTitle(const std::vector<MessageThread>& threads);

// The first From address of every message, conversation after conversation, each normalized
// address once (the first spelling kept); addresses that don't normalize are left out.
std::vector<MailAddress> uniqueSenders(const std::vector<MessageThread>& threads);

}  // namespace corvane
