#pragma once
// What a header fetch has in hand as it goes, kept by its caller across attempts: the summaries
// built so far (the snippets of the last chunk may still be empty when the fetch broke off) and
// the UIDs whose responses the server sent unreadable, with the last such response's error.
#include <cstdint>
#include <optional>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Protocols/IMAPClientError.h"

namespace corvane {

struct SummaryFetch {
    std::vector<MessageSummary> summaries;
    std::vector<std::uint32_t> unreadable;
    std::optional<IMAPClientError> unreadableError;
};

}  // namespace corvane
