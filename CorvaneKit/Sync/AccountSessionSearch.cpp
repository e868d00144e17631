/*
 * Turns a structured query or plain text into IMAP SEARCH arguments, runs them under the session
 * lock and returns summaries of the newest hits. Both searches take the same path: build the
 * arguments, stop with an empty list if they hold no condition, select the mailbox, search, cut
 * the UIDs to the newest, then fetch, filter and sort. Because the cut comes before the fetch, a
 * broad search costs a bounded number of summaries. An attachment filter is not sent to the server
 * but tested on what was fetched.
 */
#include <algorithm>
#include <array>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "MIME/MailDate.h"
#include "Store/SearchQuery.h"
#include "Support/Text.h"
#include "Sync/AccountSession.h"
#include "Sync/ServerSearch.h"

namespace corvane {

namespace {

constexpr int textSearchWordLimit = 6;
constexpr int queryTextTermLimit = 8;

// The newest `count` of ascending UIDs.
std::vector<std::uint32_t> newest(const std::vector<std::uint32_t>& ascending, std::int64_t count) {
    // Clamping at both ends keeps the iterator inside the vector: of {3, 8, 9}, a count of 2 gives
    // {8, 9}, 5 gives all three and -1 gives none.
    const auto kept = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(ascending.size())));
    return {ascending.end() - static_cast<std::ptrdiff_t>(kept), ascending.end()};
}

}  // namespace

// The result names the day the instant falls on in the calendar's time zone: 23:30 UTC on the 1st
// gives day 2 in a zone two hours ahead.
std::string AccountSession::searchDate(Date date, const icu::Calendar& calendar) {
    // IMAP dates are Gregorian whatever calendar the user reads; only the time zone is taken over.
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar gregorian(calendar.getTimeZone(), status);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    // ICU calls do nothing once status holds a failure, so the single check after the last get
    // covers them all.
    gregorian.setTime(static_cast<UDate>(millis), status);
    int day = gregorian.get(UCAL_DATE, status);
    int month = gregorian.get(UCAL_MONTH, status);
    int year = gregorian.get(UCAL_EXTENDED_YEAR, status);
    if (U_FAILURE(status)) {
        day = 1;
        month = 0;
        year = 1970;
    }
    // ICU counts months from 0, so the value indexes the name table directly.
    return std::to_string(day) + "-" + std::string(MailDate::monthNames[static_cast<std::size_t>(std::clamp(month, 0, 11))]) + "-" +
           std::to_string(year);
}

std::optional<std::vector<IMAPArg>> AccountSession::searchCriteria(const SearchQuery& query, int maxTextTerms) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::TimeZone::createDefault(), status));
    if (U_FAILURE(status) || !calendar) {
        // ICU would refuse to build the fallback while status still holds the first failure.
        status = U_ZERO_ERROR;
        calendar = std::make_unique<icu::GregorianCalendar>(status);
    }
    return searchCriteria(query, maxTextTerms, *calendar, corvane::currentDate());
}

// Keys placed side by side are ANDed by IMAP, so each condition is simply appended: a `from` term
// "ann" with an unread filter gives FROM ann UNSEEN UNDELETED. The result is nullopt when the
// query yields no condition, which keeps callers from listing the whole mailbox.
std::optional<std::vector<IMAPArg>> AccountSession::searchCriteria(const SearchQuery& query, int maxTextTerms,
                                                                   const icu::Calendar& calendar, Date now) {
    std::vector<const SearchTerm*> textTerms;
    for (const SearchTerm& term : query.terms) {
        const SearchField::Value field = term.field;
        if (field == SearchField::text || field == SearchField::from || field == SearchField::to ||
            field == SearchField::subject) {
            textTerms.push_back(&term);
        }
    }

    std::vector<IMAPArg> arguments;
    // Every text term counts here, also those beyond the limit.
    if (std::any_of(textTerms.begin(), textTerms.end(), [](const SearchTerm* term) { return text::containsNonASCII(term->value); })) {
        arguments.push_back(IMAPArg::raw("CHARSET UTF-8"));
    }
    // Taken after CHARSET, which is no condition: with maxTextTerms 0, a lone non-ASCII term
    // leaves only CHARSET, and the check at the end still returns nullopt.
    const std::size_t keysBefore = arguments.size();

    // Without the max, a negative limit would become a huge size_t and lift the limit.
    const auto used = std::min(textTerms.size(), static_cast<std::size_t>(std::max(0, maxTextTerms)));
    for (std::size_t index = 0; index < used; ++index) {
        const SearchTerm& term = *textTerms[index];
        if (term.negated) arguments.push_back(IMAPArg::raw("NOT"));
        switch (static_cast<SearchField::Value>(term.field)) {
            case SearchField::from:
                arguments.push_back(IMAPArg::raw("FROM"));
                arguments.push_back(IMAPArg::astring(term.value));
                break;
            case SearchField::to:
                // OR takes exactly the two keys that follow it, so a `to` term also finds people
                // in Cc, and a preceding NOT covers both.
                arguments.push_back(IMAPArg::raw("OR TO"));
                arguments.push_back(IMAPArg::astring(term.value));
                arguments.push_back(IMAPArg::raw("CC"));
                arguments.push_back(IMAPArg::astring(term.value));
                break;
            case SearchField::subject:
                arguments.push_back(IMAPArg::raw("SUBJECT"));
                arguments.push_back(IMAPArg::astring(term.value));
                break;
            default:
                auto keys = ServerSearch::wordCriteria(term.value);
                arguments.insert(arguments.end(), std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
                break;
        }
    }

    if (const auto unread = query.unreadFilter()) arguments.push_back(IMAPArg::raw(*unread ? "UNSEEN" : "SEEN"));
    if (const auto flagged = query.flaggedFilter()) arguments.push_back(IMAPArg::raw(*flagged ? "FLAGGED" : "UNFLAGGED"));
    if (const auto answered = query.answeredFilter()) {
        arguments.push_back(IMAPArg::raw(*answered ? "ANSWERED" : "UNANSWERED"));
    }
    const SearchQuery::DateWindow window = query.dateWindow(calendar, now);
    // SINCE includes its day and BEFORE excludes it, so a window from 1 March to 1 April covers
    // exactly March.
    if (window.start) arguments.push_back(IMAPArg::raw("SINCE " + searchDate(*window.start, calendar)));
    if (window.end) arguments.push_back(IMAPArg::raw("BEFORE " + searchDate(*window.end, calendar)));

    // A query with only an attachment filter goes on with UNDELETED alone, since search applies
    // that filter itself.
    if (arguments.size() == keysBefore && !query.attachmentFilter()) return std::nullopt;
    arguments.push_back(IMAPArg::raw("UNDELETED"));
    return arguments;
}

AccountSession::Task<std::vector<MessageSummary>> AccountSession::search(SearchQuery query, std::string mailbox,
                                                                         int limit) {
    auto criteria = searchCriteria(query, queryTextTermLimit);
    if (!criteria) co_return std::vector<MessageSummary>{};
    const std::optional<bool> attachments = query.attachmentFilter();
    // The references stay valid because this coroutine's frame waits for the body to finish. The
    // body copies from them and moves nothing out, so it can run again after a dropped connection.
    auto running = runLocked([&](IMAPClient& client) -> Task<std::vector<MessageSummary>> {
        auto selecting = selectIfNeeded(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        auto searching = client.uidSearch(*criteria);
        auto found = co_await std::move(searching);
        if (!found) co_return std::unexpected(std::move(found.error()));
        // The attachment test is made on the fetched summaries, so fetch more to fill the page.
        const std::int64_t fetchCount = attachments ? 3 * static_cast<std::int64_t>(limit) : limit;
        auto fetching = fetchSummaries(client, newest(*found, fetchCount), mailbox);
        auto summaries = co_await std::move(fetching);
        if (!summaries) co_return std::unexpected(std::move(summaries.error()));
        if (attachments) {
            std::erase_if(*summaries, [&](const MessageSummary& summary) { return summary.hasAttachments != *attachments; });
        }
        // The search asked for UNDELETED, but a message may have been flagged between the search
        // and the fetch.
        std::erase_if(*summaries, [](const MessageSummary& summary) { return summary.isDeleted(); });
        sortNewestFirst(*summaries);
        // Cutting comes after sorting so that the surplus fetched for an attachment filter loses
        // its oldest entries.
        if (summaries->size() > static_cast<std::size_t>(std::max(0, limit))) {
            summaries->resize(static_cast<std::size_t>(std::max(0, limit)));
        }
        co_return std::move(*summaries);
    });
    co_return co_await std::move(running);
}

AccountSession::Task<std::vector<MessageSummary>> AccountSession::searchText(std::string text, std::string mailbox,
                                                                             int limit) {
    auto criteria = ServerSearch::criteria(text, textSearchWordLimit);
    if (criteria.empty()) co_return std::vector<MessageSummary>{};
    auto running = runLocked([&](IMAPClient& client) -> Task<std::vector<MessageSummary>> {
        auto selecting = selectIfNeeded(client, mailbox);
        if (auto selected = co_await std::move(selecting); !selected) co_return std::unexpected(selected.error());
        auto searching = client.uidSearch(criteria);
        auto found = co_await std::move(searching);
        if (!found) co_return std::unexpected(std::move(found.error()));
        // No filter on attachments follows, so limit UIDs are enough and the result needs no cut
        // afterwards.
        auto fetching = fetchSummaries(client, newest(*found, limit), mailbox);
        auto summaries = co_await std::move(fetching);
        if (!summaries) co_return std::unexpected(std::move(summaries.error()));
        // Server reads never show messages waiting to be expunged.
        std::erase_if(*summaries, [](const MessageSummary& summary) { return summary.isDeleted(); });
        sortNewestFirst(*summaries);
        co_return std::move(*summaries);
    });
    co_return co_await std::move(running);
}

}  // namespace corvane
