#pragma once
// The summary of the day shown when no message is open: greeting, date, the first messages on
// the Reply Later pile, due follow-ups, today's returning snoozes, scheduled sends and people
// to write to. Built in one pure call from the books other folders keep.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "Accounts/FollowUp.h"
#include "Accounts/PileEntry.h"
#include "MIME/MailAddress.h"
#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
class Locale;
U_NAMESPACE_END

namespace corvane {

struct PileBook;
struct FollowUpBook;
struct SnoozeEntry;
struct OutboxItem;

struct FrontPage {
    std::string greeting;
    std::string dateLine;
    std::vector<PileEntry> replyLater;  // the oldest few
    std::int64_t replyLaterCount = 0;
    std::vector<FollowUp> dueFollowUps;  // the earliest few
    std::int64_t dueFollowUpCount = 0;
    std::int64_t snoozedToday = 0;
    std::int64_t scheduled = 0;
    std::vector<MailAddress> writeTo;

    static constexpr std::size_t previewLimit = 3;
    static constexpr std::size_t writeToLimit = 5;

    bool isAllClear() const { return replyLaterCount == 0 && dueFollowUpCount == 0 && snoozedToday == 0 && scheduled == 0; }
    bool needsAttention() const { return replyLaterCount > 0 || dueFollowUpCount > 0; }

    static FrontPage build(const std::optional<std::string>& displayName, const PileBook& piles,
                           const FollowUpBook& followUps, std::span<const SnoozeEntry> snoozes,
                           std::span<const OutboxItem> outbox, std::span<const MailAddress> writeTo, Date now,
                           const icu::Calendar& calendar, const icu::Locale& locale);

    // "Good morning" (5-11 h), "Good afternoon" (12-17 h) or "Good evening", with ", " and the
    // first name when one is known.
    static std::string greetingFor(const std::optional<std::string>& name, Date now, const icu::Calendar& calendar);
    // Weekday, day and month in the locale's own order; no year.
    static std::string dateLineFor(Date now, const icu::Calendar& calendar, const icu::Locale& locale);
    // The given name from "Given Family" or "Family, Given Other"; nothing for a blank name or an
    // address.
    static std::optional<std::string> firstName(const std::optional<std::string>& displayName);

    friend bool operator==(const FrontPage&, const FrontPage&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::FrontPage> {
    std::size_t operator()(const corvane::FrontPage& page) const noexcept;
};
