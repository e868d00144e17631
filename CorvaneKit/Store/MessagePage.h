#pragma once
// One page of a mailbox's summaries, newest first, as the store returns it.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Store/PageCursor.h"

namespace corvane {

struct MessagePage {
    std::vector<MessageSummary> messages;  // date descending, then UID descending
    // The UIDVALIDITY the store recorded for the mailbox; absent without a mailbox row or value.
    std::optional<std::uint32_t> uidValidity;
    bool hasMore = false;  // at least one more message follows the last of this page

    MessagePage() = default;
    MessagePage(std::vector<MessageSummary> messages, std::optional<std::uint32_t> uidValidity, bool hasMore)
        : messages(std::move(messages)), uidValidity(uidValidity), hasMore(hasMore) {}

    // The cursor for the next page: that of the last message; absent for an empty page.
    std::optional<PageCursor> nextCursor() const {
        if (messages.empty()) return std::nullopt;
        return PageCursor(messages.back());
    }

    friend bool operator==(const MessagePage&, const MessagePage&) = default;
};

}  // namespace corvane
