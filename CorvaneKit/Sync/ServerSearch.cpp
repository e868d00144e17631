#include "Sync/ServerSearch.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_set>

#include <unicode/calendar.h>

namespace corvane::ServerSearch {

namespace {

// Account (empty without one), U+001F, Message-ID: a message's key across its copies in several
// mailboxes of one account.
std::string messageIDKey(const MessageSummary& message) {
    std::string key = message.accountID ? message.accountID->string() : std::string();
    key += MessageSummary::keySeparator;
    key += *message.messageID;
    return key;
}

bool newerFirst(const MessageSummary& a, const MessageSummary& b) { return a.date > b.date; }

// The year of `date` in `calendar`, or none when ICU cannot tell.
std::optional<std::int32_t> yearOf(Date date, const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> copy(calendar.clone());
    if (!copy) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch());
    copy->setTime(static_cast<UDate>(milliseconds.count()), status);
    const std::int32_t year = copy->get(UCAL_YEAR, status);
    if (U_FAILURE(status)) return std::nullopt;
    return year;
}

}  // namespace

std::vector<MessageSummary> newHits(const std::vector<MessageSummary>& hits, const std::vector<MessageSummary>& local) {
    std::unordered_set<std::string> knownIDs;
    std::unordered_set<std::string> knownMessageIDs;
    for (const MessageSummary& message : local) {
        knownIDs.insert(message.id());
        if (message.messageID) knownMessageIDs.insert(messageIDKey(message));
    }
    std::vector<MessageSummary> ordered = hits;
    std::stable_sort(ordered.begin(), ordered.end(), [](const MessageSummary& a, const MessageSummary& b) {
        if (a.date != b.date) return a.date > b.date;
        return a.uid > b.uid;
    });
    std::vector<MessageSummary> result;
    for (MessageSummary& hit : ordered) {
        std::string id = hit.id();
        if (knownIDs.contains(id)) continue;
        std::optional<std::string> key;
        if (hit.messageID) {
            key = messageIDKey(hit);
            if (knownMessageIDs.contains(*key)) continue;
        }
        knownIDs.insert(std::move(id));
        if (key) knownMessageIDs.insert(std::move(*key));
        result.push_back(std::move(hit));
    }
    return result;
}

std::vector<MessageSummary> merged(const std::vector<MessageSummary>& local, const std::vector<MessageSummary>& hits) {
    std::vector<MessageSummary> result;
    result.reserve(local.size() + hits.size());
    result.insert(result.end(), local.begin(), local.end());
    result.insert(result.end(), hits.begin(), hits.end());
    std::stable_sort(result.begin(), result.end(), newerFirst);
    return result;
}

std::string subtitle(const std::optional<std::string>& accountName, Date date, Date now,
                     const icu::Calendar& calendar) {
    std::string text = "Found on server";
    if (accountName && !accountName->empty()) text += " \u00B7 " + *accountName;
    const auto year = yearOf(date, calendar);
    if (year && year != yearOf(now, calendar)) text += " \u00B7 " + std::to_string(*year);
    return text;
}

}  // namespace corvane::ServerSearch
