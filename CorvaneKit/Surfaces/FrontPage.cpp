/*
 * Gathers the day's summary into one FrontPage value. build takes the moment, calendar and locale
 * as arguments, so every part of a page is worked out for the same now. The greeting and date line
 * come from their own static helpers, the lists are counted in full and then cut to a preview, and
 * the snooze and outbox figures are plain counts. The hash at the end lets a page serve as a key
 * in unordered containers.
 */
#include "Surfaces/FrontPage.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "Accounts/FollowUpBook.h"
#include "Accounts/OutboxItem.h"
#include "Accounts/PileBook.h"
#include "Accounts/SnoozeEntry.h"
#include "Support/HashCombine.h"
#include "Support/IcuInstant.h"
#include "Support/Text.h"
#include "Support/WallCalendar.h"

namespace corvane {
namespace {

// The limit is clamped to the size, since an iterator past the end would be undefined; a list of
// two with limit 3 is copied whole.
template <class T>
std::vector<T> firstFew(const std::vector<T>& all, std::size_t limit) {
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(limit, all.size()))};
}

std::optional<std::string> firstWord(std::string_view text) {
    const auto words = text::nonEmptyPieces(text, ' ');
    if (words.empty()) return std::nullopt;
    return std::string(words.front());
}

}  // namespace

std::optional<std::string> FrontPage::firstName(const std::optional<std::string>& displayName) {
    if (!displayName) return std::nullopt;
    const std::string_view name = text::trimWhitespaceAndNewlines(*displayName);
    // An @ anywhere means the display name is taken for an address, which makes a poor greeting.
    if (name.empty() || name.find('@') != std::string_view::npos) return std::nullopt;
    // "Family, Given Other" yields "Given". With no word after the comma, control falls through to
    // the first word of the whole name.
    if (const std::size_t comma = name.find(','); comma != std::string_view::npos) {
        if (auto given = firstWord(text::trimWhitespace(name.substr(comma + 1)))) return given;
    }
    return firstWord(name);
}

std::string FrontPage::greetingFor(const std::optional<std::string>& name, Date now, const icu::Calendar& calendar) {
    WallCalendar wall(calendar);
    // An hour that can't be read counts as 0, which falls in the evening range along with 18 to 23
    // and 1 to 4.
    const int hour = wall.field(now, UCAL_HOUR_OF_DAY).value_or(0);
    std::string out = hour >= 5 && hour <= 11 ? "Good morning" : hour >= 12 && hour <= 17 ? "Good afternoon" : "Good evening";
    if (const auto first = firstName(name)) out += ", " + *first;
    return out;
}

std::string FrontPage::dateLineFor(Date now, const icu::Calendar& calendar, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return {};
    // The skeleton only names the wanted fields; the generator picks their order and punctuation
    // for the locale. ICU calls do nothing once status holds a failure, so the single check after
    // the constructor covers both steps.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(u"EEEEdMMMM"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return {};
    // A new SimpleDateFormat works in the default time zone. Without the caller's calendar and
    // zone, a moment near midnight could print as the neighbouring day.
    format.setCalendar(calendar);
    format.setTimeZone(calendar.getTimeZone());
    icu::UnicodeString formatted;
    format.format(IcuInstant::from(now).millis, formatted);
    std::string out;
    formatted.toUTF8String(out);
    return out;
}

FrontPage FrontPage::build(const std::optional<std::string>& displayName, const PileBook& piles,
                           const FollowUpBook& followUps, std::span<const SnoozeEntry> snoozes,
                           std::span<const OutboxItem> outbox, std::span<const MailAddress> writeTo, Date now,
                           const icu::Calendar& calendar, const icu::Locale& locale) {
    FrontPage page;
    page.greeting = greetingFor(displayName, now, calendar);
    page.dateLine = dateLineFor(now, calendar, locale);

    const std::vector<PileEntry> replyLater = piles.entriesOf(PileKind::replyLater);
    // Counted before the list is cut: seven entries give a count of 7 and a preview of three.
    // isAllClear and needsAttention rely on these full counts.
    page.replyLaterCount = static_cast<std::int64_t>(replyLater.size());
    page.replyLater = firstFew(replyLater, previewLimit);

    std::vector<FollowUp> due;
    for (FollowUp& followUp : followUps.sortedItems()) {
        // A follow-up already notified stays in the list even if its due time is after now.
        // Filtering keeps the order of sortedItems, so the preview holds its first matches.
        if (followUp.notified || followUp.due <= now) due.push_back(std::move(followUp));
    }
    page.dueFollowUpCount = static_cast<std::int64_t>(due.size());
    page.dueFollowUps = firstFew(due, previewLimit);

    WallCalendar wall(calendar);
    const std::optional<Date> today = wall.startOfDay(now);
    // Adding a calendar day rather than 24 hours keeps the boundary right on days of 23 or 25
    // hours.
    const std::optional<Date> calendarTomorrow = today ? wall.addingDays(*today, 1) : std::nullopt;
    // The fallback is 24 hours after the start of today, or after now if that start is unknown
    // too: at 15:00 the limit becomes 15:00 tomorrow. If even that sum overflows, Date::max()
    // leaves no upper limit in practice.
    const Date tomorrow = calendarTomorrow.value_or(checkedAdding(today.value_or(now), std::chrono::hours(24)).value_or(Date::max()));
    // Both bounds are strict: a snooze ending exactly now is no longer waiting, and one ending
    // exactly at the boundary belongs to tomorrow.
    page.snoozedToday = std::ranges::count_if(snoozes, [&](const SnoozeEntry& entry) { return entry.until > now && entry.until < tomorrow; });

    page.scheduled = std::ranges::count_if(outbox, [](const OutboxItem& item) { return item.isScheduled && item.isWaiting(); });

    page.writeTo.assign(writeTo.begin(), writeTo.begin() + static_cast<std::ptrdiff_t>(std::min(writeToLimit, writeTo.size())));
    return page;
}

}  // namespace corvane

// Covers the same fields as the defaulted operator==, so equal pages hash alike. A field left out
// of that comparison must stay out of here as well.
std::size_t std::hash<corvane::FrontPage>::operator()(const corvane::FrontPage& page) const noexcept {
    std::size_t seed = 0;
    corvane::hashCombine(seed, std::hash<std::string>{}(page.greeting));
    corvane::hashCombine(seed, std::hash<std::string>{}(page.dateLine));
    for (const auto& entry : page.replyLater) corvane::hashCombine(seed, std::hash<corvane::PileEntry>{}(entry));
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(page.replyLaterCount));
    for (const auto& followUp : page.dueFollowUps) corvane::hashCombine(seed, std::hash<corvane::FollowUp>{}(followUp));
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(page.dueFollowUpCount));
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(page.snoozedToday));
    corvane::hashCombine(seed, std::hash<std::int64_t>{}(page.scheduled));
    for (const auto& address : page.writeTo) corvane::hashCombine(seed, std::hash<corvane::MailAddress>{}(address));
    return seed;
}
