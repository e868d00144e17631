#include "MailStore/core/ThreadSummaryKey.h"

namespace corvane {

// completed by s22outbox
std::string threadSummaryKey(const std::vector<OpenMessage>& thread) {
    const std::string first = thread.empty() ? std::string() : thread.front().summary.id();
    return first + "#" + std::to_string(thread.size());
}

}  // namespace corvane
