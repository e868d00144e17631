#pragma once
// The key of an open conversation's summary: its first message's id, "#" and the number of its
// messages, so a conversation that gains or loses a message is summarised again.
#include <string>
#include <vector>

#include "MailStore/core/OpenMessage.h"

namespace corvane {

std::string threadSummaryKey(const std::vector<OpenMessage>& thread);

}  // namespace corvane
