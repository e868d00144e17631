/*
 * Prepares a server search and shapes its outcome without doing any network work. On the way out,
 * `isWorthSearching` gates the query, `mailboxPaths` picks where to look and `criteria` turns free
 * text into IMAP arguments through `wordCriteria`. On the way back, `newHits` drops what is
 * already known, `merged` joins the rest with the local rows, and `subtitle` labels a row. The
 * functions share no state, so each works from its arguments alone.
 */
#include "Sync/ServerSearch.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_set>

#include <unicode/calendar.h>

#include "Store/SearchQuery.h"
#include "Support/Text.h"
#include "Sync/AccountSession.h"

namespace corvane::ServerSearch {

namespace {

// The session's term limit when it builds criteria for a typed query.
constexpr int kStructuredTermLimit = 8;

bool isTextField(SearchField field) {
    return field == SearchField::text || field == SearchField::from || field == SearchField::to ||
           field == SearchField::subject;
}

// Account (empty without one), U+001F, Message-ID: a message's key across its copies in several
// mailboxes of one account.
std::string messageIDKey(const MessageSummary& message) {
    // `message.messageID` is dereferenced below unchecked, so callers test it first.
    std::string key = message.accountID ? message.accountID->string() : std::string();
    key += MessageSummary::keySeparator;
    key += *message.messageID;
    return key;
}

// Strictly greater, so that `stable_sort` leaves messages of equal date in the order they came in.
bool newerFirst(const MessageSummary& a, const MessageSummary& b) { return a.date > b.date; }

// The year of `date` in `calendar`, or none when ICU cannot tell.
std::optional<std::int32_t> yearOf(Date date, const icu::Calendar& calendar) {
    // `setTime` changes the calendar, so it works on a clone and leaves the caller's calendar as
    // it was.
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
    // Both sets start with the local messages and grow with each accepted hit, so one lookup
    // rejects local copies and repeated hits alike.
    std::unordered_set<std::string> knownIDs;
    std::unordered_set<std::string> knownMessageIDs;
    for (const MessageSummary& message : local) {
        knownIDs.insert(message.id());
        if (message.messageID) knownMessageIDs.insert(messageIDKey(message));
    }
    // Sorting comes before filtering: of several copies of one message, the first in this order
    // survives and the others are dropped.
    std::vector<MessageSummary> ordered = hits;
    std::stable_sort(ordered.begin(), ordered.end(), MessageSummary::newestFirst);
    std::vector<MessageSummary> result;
    for (MessageSummary& hit : ordered) {
        std::string id = hit.id();
        if (knownIDs.contains(id)) continue;
        std::optional<std::string> key;
        // A hit without a Message-ID can be recognised by its message key alone.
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
    // If the year of `now` cannot be found, the comparison with an empty optional counts as
    // different and the message's year is shown. With a message from 2021 and a current year of
    // 2023 the text ends in 2021.
    if (year && year != yearOf(now, calendar)) text += " \u00B7 " + std::to_string(*year);
    return text;
}

}  // namespace corvane::ServerSearch

namespace corvane::ServerSearch {

std::vector<IMAPArg> wordCriteria(const std::string& word) {
    // OR is a prefix operator taking two keys, so the second OR, with its own two keys, is the
    // right-hand side of the first: FROM w, or else SUBJECT w or TEXT w.
    return {IMAPArg::raw("OR FROM"), IMAPArg::astring(word), IMAPArg::raw("OR SUBJECT"),
            IMAPArg::astring(word),  IMAPArg::raw("TEXT"),    IMAPArg::astring(word)};
}

std::vector<IMAPArg> criteria(std::string_view text, int maxWords) {
    std::vector<std::string> words;
    std::string word;
    // `std::cmp_less` compares signed with unsigned correctly: a `maxWords` of 0 or below ends the
    // loop at once instead of being read as a huge limit.
    for (std::size_t position = 0; position < text.size() && std::cmp_less(words.size(), maxWords);) {
        const std::size_t start = position;
        const char32_t scalar = text::nextScalar(text, position);
        if (text::isWhitespaceOrNewline(scalar)) {
            if (!word.empty()) words.push_back(std::exchange(word, {}));
        } else {
            // Copies the original bytes of the scalar, which `nextScalar` has just stepped over by
            // advancing `position`.
            word.append(text.substr(start, position - start));
        }
    }
    // The last word has no white space after it to close it, so it is added here if there is still
    // room.
    if (!word.empty() && std::cmp_less(words.size(), maxWords)) words.push_back(std::move(word));

    std::vector<IMAPArg> arguments;
    // Checked on the kept words, so a non-ASCII word beyond `maxWords` does not add the charset.
    // The charset has to precede the search keys.
    if (std::any_of(words.begin(), words.end(), [](const std::string& kept) { return text::containsNonASCII(kept); }))
        arguments.push_back(IMAPArg::raw("CHARSET UTF-8"));
    for (const std::string& kept : words) {
        auto keys = wordCriteria(kept);
        arguments.insert(arguments.end(), std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
    }
    return arguments;
}

bool isWorthSearching(const SearchQuery& query) {
    bool hasTextTerms = false;
    for (const SearchTerm& term : query.terms) {
        if (!isTextField(term.field) || term.negated) continue;
        if (text::characterCount(term.value) >= 2) return true;
        // Remembers a one-character term. If no longer one turns up, the query is turned down
        // below even when it also has an operator term such as is:. Negated text terms were
        // skipped and have no say either way.
        hasTextTerms = true;
    }
    if (hasTextTerms) return false;
    // Nothing is worth sending when the session cannot build criteria from the query.
    if (!AccountSession::searchCriteria(query, kStructuredTermLimit)) return false;
    for (const SearchTerm& term : query.operatorTerms()) {
        if (term.field == SearchField::is || term.field == SearchField::has || term.field == SearchField::before ||
            term.field == SearchField::after)
            return true;
    }
    return false;
}

std::vector<std::string> mailboxPaths(const SearchQuery& query, const std::vector<CandidateMailbox>& candidates,
                                      const std::string& inboxPath, const std::optional<std::string>& currentPath,
                                      int limit) {
    std::vector<std::string> paths;
    const auto add = [&](const std::string& path) {
        // Keeps the first position of a path, so a current mailbox that is also the inbox is
        // searched once.
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    };
    const auto firstWith = [&](SpecialUse use) -> const CandidateMailbox* {
        for (const CandidateMailbox& candidate : candidates)
            if (candidate.specialUse == use) return &candidate;
        return nullptr;
    };

    if (!query.mailboxTerms().empty()) {
        for (const CandidateMailbox& candidate : candidates)
            if (query.allowsMailbox(candidate.path, candidate.specialUse)) paths.push_back(candidate.path);
        // With no mailbox list to test against, the inbox is the one path that can still be
        // matched to the folder terms.
        if (candidates.empty() && query.allowsMailbox(inboxPath, SpecialUse::inbox)) paths.push_back(inboxPath);
    } else if (const CandidateMailbox* all = firstWith(SpecialUse::all)) {
        paths.push_back(all->path);
    } else {
        add(inboxPath);
        if (const CandidateMailbox* archive = firstWith(SpecialUse::archive)) add(archive->path);
        if (const CandidateMailbox* sent = firstWith(SpecialUse::sent)) add(sent->path);
        if (currentPath) add(*currentPath);
    }
    // The limit cuts from the end, so the order above is the priority: with a limit of 2, inbox
    // and archive stay while sent and the current mailbox go. A negative limit counts as 0 and
    // gives an empty list.
    paths.resize(std::min(paths.size(), static_cast<std::size_t>(std::max(0, limit))));
    return paths;
}

}  // namespace corvane::ServerSearch
