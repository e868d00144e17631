#pragma once
// What the people card shows of one address: how many loaded messages came from it and went to
// it, the first and last dates, the best display name and the most recent distinct subjects.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Support/Date.h"

namespace corvane {

struct PersonSummary {
    std::string email;  // as the caller passed it
    std::optional<std::string> name;
    std::optional<Date> firstDate;
    std::optional<Date> lastDate;
    std::int64_t received = 0;  // messages, not occurrences
    std::int64_t sent = 0;
    std::vector<std::string> recentSubjects;  // newest first

    PersonSummary() = default;
    // Drafts are skipped. `received` are inbox-like lists (From is compared), `sent` Sent lists
    // (To and Cc are compared); at most `subjectLimit` subjects.
    PersonSummary(std::string_view address, const std::vector<MessageSummary>& received,
                  const std::vector<MessageSummary>& sent, std::size_t subjectLimit);
    // The same over several lists of each kind, read in order, so a caller holding the mail in
    // lists of its own needn't join them into copies.
    using Lists = std::vector<std::span<const MessageSummary>>;
    PersonSummary(std::string_view address, const Lists& received, const Lists& sent, std::size_t subjectLimit);

    // The subject trimmed, without its leading reply and forward prefixes.
    static std::string displaySubject(std::string_view subject);

    friend bool operator==(const PersonSummary&, const PersonSummary&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::PersonSummary> {
    std::size_t operator()(const corvane::PersonSummary& value) const noexcept;
};
