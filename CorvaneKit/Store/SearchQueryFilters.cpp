// The read-only questions asked of a parsed query: flag filters, the date window, term lists,
// mailboxes and accounts.
#include <unicode/calendar.h>

#include <algorithm>
#include <utility>

#include "Accounts/ModifiedUTF7.h"
#include "Store/SearchCharacters.h"
#include "Store/SearchDate.h"
#include "Store/SearchQuery.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Several words may share one use. The words must stay in lower case, because folderWord
// lower-cases the typed text and then compares for exact equality.
struct FolderWord {
    std::string_view word;
    SpecialUse::Value use;
};

// Read-only constant data: nothing to build at run time, so sharing it across threads is safe.
constexpr FolderWord kFolderWords[] = {
    {"inbox", SpecialUse::inbox},     {"sent", SpecialUse::sent},       {"drafts", SpecialUse::drafts},
    {"draft", SpecialUse::drafts},    {"archive", SpecialUse::archive}, {"archived", SpecialUse::archive},
    {"all", SpecialUse::all},         {"allmail", SpecialUse::all},     {"all mail", SpecialUse::all},
    {"flagged", SpecialUse::flagged}, {"starred", SpecialUse::flagged}, {"junk", SpecialUse::junk},
    {"spam", SpecialUse::junk},       {"trash", SpecialUse::trash},     {"bin", SpecialUse::trash},
    {"deleted", SpecialUse::trash},
};

// The whole text has to equal a table word, so "Spam" gives junk while "spam mail" gives nullopt
// and is left to comparison by name.
std::optional<SpecialUse> folderWord(std::string_view text) {
    const std::string lower = text::lowercased(text);
    for (const FolderWord& entry : kFolderWords)
        if (entry.word == lower) return SpecialUse(entry.use);
    return std::nullopt;
}

// Words that share a use also share a title: "bin" and "deleted" both end up as "Trash".
std::string_view folderTitleOf(SpecialUse use) {
    switch (use) {
        case SpecialUse::inbox:
            return "Inbox";
        case SpecialUse::sent:
            return "Sent";
        case SpecialUse::drafts:
            return "Drafts";
        case SpecialUse::archive:
            return "Archive";
        case SpecialUse::all:
            return "All Mail";
        case SpecialUse::flagged:
            return "Flagged";
        case SpecialUse::junk:
            return "Junk";
        case SpecialUse::trash:
            return "Trash";
    }
    // Reached only by a value outside the cases above; it gives every path a result.
    return "Inbox";
}

// From the last term back, the first term that `decides` answers for gives the answer.
template <class Decide>
std::optional<bool> lastWins(const std::vector<SearchTerm>& terms, Decide decides) {
    // Terms keep their order in the query, so "is:flagged -is:flagged" answers false: the negated
    // term is met first and the walk stops there.
    for (auto term = terms.rbegin(); term != terms.rend(); ++term)
        if (const std::optional<bool> answer = decides(*term)) return answer;
    return std::nullopt;
}

// nullopt means the term speaks of something else, which lets lastWins go on to an earlier term. A
// match answers true, or false when negated, so "-has:attachment" asks for messages without one.
std::optional<bool> stateTerm(const SearchTerm& term, SearchField field, std::string_view value) {
    if (term.field != field || term.value != value) return std::nullopt;
    return !term.negated;
}

// Negated terms that match exclude; otherwise with positive terms one of them must match.
template <class Matches>
bool admitted(const std::vector<SearchTerm>& terms, Matches matches) {
    // Both flags are needed to tell "no positive term at all", which admits, from "positive terms,
    // none matched", which refuses.
    bool anyPositive = false;
    bool positiveMatched = false;
    for (const SearchTerm& term : terms) {
        const bool found = matches(term);
        if (term.negated) {
            if (found) return false;
        } else {
            anyPositive = true;
            // A positive match does not return early, since a negated term further on may still
            // exclude the item.
            positiveMatched = positiveMatched || found;
        }
    }
    // An empty list, or one with negated terms only, admits whatever was not excluded.
    return !anyPositive || positiveMatched;
}

}  // namespace

std::optional<bool> SearchQuery::attachmentFilter() const {
    return lastWins(terms,
                    [](const SearchTerm& term) { return stateTerm(term, SearchField::has, "attachment"); });
}

std::optional<bool> SearchQuery::unreadFilter() const {
    // Unread terms are asked first and read terms only when there are none, so with both present
    // the unread term decides, wherever it stands.
    if (auto unread =
            lastWins(terms, [](const SearchTerm& t) { return stateTerm(t, SearchField::is, "unread"); }))
        return unread;
    // Read is the opposite of unread, so the answer is turned round: "is:read" gives false and
    // "-is:read" gives true.
    if (auto read =
            lastWins(terms, [](const SearchTerm& t) { return stateTerm(t, SearchField::is, "read"); }))
        return !*read;
    return std::nullopt;
}

std::optional<bool> SearchQuery::flaggedFilter() const {
    return lastWins(terms,
                    [](const SearchTerm& term) { return stateTerm(term, SearchField::is, "flagged"); });
}

std::optional<bool> SearchQuery::answeredFilter() const {
    return lastWins(terms,
                    [](const SearchTerm& term) { return stateTerm(term, SearchField::is, "answered"); });
}

// Narrows one window by each date term in turn. The start is inclusive and the end exclusive, as
// matches() tests them; a side with no term stays unset and sets no bound. Contradictory terms can
// leave a start after the end, and then no date fits.
SearchQuery::DateWindow SearchQuery::dateWindow(const icu::Calendar& calendar, Date now) const {
    DateWindow window;
    for (const SearchTerm& term : terms) {
        // Negated date terms, like values that do not parse, leave the window as it is.
        if (term.negated || (term.field != SearchField::before && term.field != SearchField::after)) continue;
        const auto range = SearchDate::parse(term.value, calendar, now);
        if (!range) continue;
        if (term.field == SearchField::after) {
            // "After" begins where the named range is over, and the latest such point wins: ranges
            // ending at 20 and 40 give a start of 40, in either order.
            if (!window.start || range->end >= *window.start) window.start = range->end;
        } else {
            // "Before" stops where the named range begins, and the earliest such point wins:
            // ranges starting at 50 and 30 give an end of 30.
            if (!window.end || range->start < *window.end) window.end = range->start;
        }
    }
    return window;
}

// Copies the terms in query order, negated ones included.
std::vector<SearchTerm> SearchQuery::operatorTerms() const {
    std::vector<SearchTerm> out;
    for (const SearchTerm& term : terms)
        if (term.field != SearchField::text) out.push_back(term);
    return out;
}

// Label terms are included, since they share the field and differ only in their alias. A caller
// that wants mailboxes alone has to drop them first with removingLabelTerms().
std::vector<SearchTerm> SearchQuery::mailboxTerms() const {
    std::vector<SearchTerm> out;
    for (const SearchTerm& term : terms)
        if (term.field == SearchField::in) out.push_back(term);
    return out;
}

std::vector<SearchTerm> SearchQuery::labelTerms() const {
    std::vector<SearchTerm> out;
    for (const SearchTerm& term : terms)
        if (term.field == SearchField::in && term.alias == SearchTerm::labelAlias) out.push_back(term);
    return out;
}

// The complement of labelTerms(): each term of the query lands in exactly one of the two results,
// with the order kept.
SearchQuery SearchQuery::removingLabelTerms() const {
    SearchQuery out;
    for (const SearchTerm& term : terms)
        if (term.field != SearchField::in || term.alias != SearchTerm::labelAlias) out.terms.push_back(term);
    return out;
}

// Positive terms are alternatives: "in:inbox in:sent" admits both mailboxes, while "-in:trash"
// alone admits all but the trash.
bool SearchQuery::allowsMailbox(std::string_view name, std::optional<SpecialUse> specialUse) const {
    return admitted(mailboxTerms(),
                    [&](const SearchTerm& term) { return mailboxMatches(name, specialUse, term.value); });
}

bool SearchQuery::mailboxMatches(std::string_view name, std::optional<SpecialUse> specialUse,
                                 std::string_view term) {
    if (const auto word = folderWord(term)) {
        // A known special use outranks the name: a mailbox marked as archive does not match
        // "trash", even if it is called Trash.
        if (specialUse) return *specialUse == *word;
        // Without a special use, only the top-level name INBOX in any letter case counts as the
        // inbox, so "Work/Inbox" is refused here. Other folder words go on to the name comparison
        // below.
        if (*word == SpecialUse::inbox) return text::uppercased(name) == "INBOX";
    }
    // IMAP names may be encoded in modified UTF-7, where "Entw&APw-rfe" stands for "Entwürfe".
    // Both forms are compared, so either spelling finds the mailbox.
    const std::string decoded = ModifiedUTF7::decode(name);
    if (SearchCharacters::equalIgnoringCase(decoded, term) || SearchCharacters::equalIgnoringCase(name, term))
        return true;
    // A view into decoded, which has to outlive it. It keeps the whole name if no non-empty piece
    // is found.
    std::string_view last = decoded;
    // The index runs one past the last byte so that the end closes the final piece like a
    // separator. For "Work/Clients" the slash at 4 sets start to 5, and the end at 12 yields
    // "Clients".
    for (std::size_t start = 0, i = 0; i <= decoded.size(); ++i) {
        if (i == decoded.size() || decoded[i] == '/' || decoded[i] == '.') {
            // Empty pieces are passed over, so "Work/Clients/" still gives "Clients".
            if (i > start) last = std::string_view(decoded).substr(start, i - start);
            start = i + 1;
        }
    }
    return SearchCharacters::equalIgnoringCase(last, term);
}

// Text that is no folder word comes back unchanged, with its letter case.
std::string SearchQuery::folderTitle(std::string_view text) {
    if (const auto word = folderWord(text)) return std::string(folderTitleOf(*word));
    return std::string(text);
}

// A term matches when its value occurs anywhere in the address or the display name, so part of a
// name is enough. When accountNames() yields no terms, each account is included.
bool SearchQuery::includesAccount(std::string_view emailAddress, std::string_view displayName) const {
    return admitted(accountNames(), [&](const SearchTerm& term) {
        return SearchCharacters::containsFolded(emailAddress, term.value) ||
               SearchCharacters::containsFolded(displayName, term.value);
    });
}

}  // namespace corvane
