#pragma once
// A parsed search: the ordered list of its terms, the parser of the typed language, and the
// read-only questions every consumer (search SQL, server criteria, in-memory match, the app's
// chips and scopes) asks of it, so repeated and negated terms resolve the same way everywhere.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "Accounts/SpecialUse.h"
#include "Store/SearchOperatorHint.h"
#include "Store/SearchTerm.h"
#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
class Locale;
U_NAMESPACE_END

namespace corvane {

struct MessageSummary;

struct SearchQuery {
    // One word of a typed text.
    struct Word {
        std::string text;     // without its double-quote characters
        bool quoted = false;  // a double quote occurred in the word
        std::string raw;      // exactly as typed, quotes included
        friend bool operator==(const Word&, const Word&) = default;
    };

    // The finished operators of a typed text turned into chips, and what stays typed.
    struct ExtractedTokens {
        std::vector<SearchTerm> chips;
        std::string remainder;
        friend bool operator==(const ExtractedTokens&, const ExtractedTokens&) = default;
    };

    // Start inclusive, end exclusive; each absent when no term bounds that side.
    struct DateWindow {
        std::optional<Date> start;
        std::optional<Date> end;
        friend bool operator==(const DateWindow&, const DateWindow&) = default;
    };

    std::vector<SearchTerm> terms;

    // --- The typed language --------------------------------------------------------------------
    // Never fails: words that give no term are dropped. The text is read in its NFC form, so
    // canonically equivalent texts give equal queries.
    static SearchQuery parse(std::string_view text);
    // The given terms (chips already shown) followed by the terms parsed from `text`.
    static SearchQuery appendingParsed(std::vector<SearchTerm> terms, std::string_view text);
    // Splits at white space outside double quotes; quotes toggle, a closing one does not end
    // the word, an unterminated one runs to the end; empty words are dropped.
    static std::vector<Word> words(std::string_view text);
    // Chips for the finished operator words; the word still being typed at the end stays text.
    static ExtractedTokens extractTokens(std::string_view text);

    // The tokens of all terms joined with one space.
    std::string text() const;
    std::vector<SearchTerm> textTerms() const;

    // --- Accounts and profiles -----------------------------------------------------------------
    // Account terms naming accounts: not profile terms, not all-accounts words (a negated "all"
    // stays), in query order.
    std::vector<SearchTerm> accountNames() const;
    // The same for profile terms.
    std::vector<SearchTerm> profileNames() const;
    bool hasAccountTerm() const;
    bool wantsAllAccounts() const;
    // Whether the account with this address and display name is searched: a negated account term
    // found in either (substring, ignoring case and diacritics) excludes it; with positive terms
    // one of them must be found.
    bool includesAccount(std::string_view emailAddress, std::string_view displayName) const;

    // --- Filters: the last matching term wins; absent when the query says nothing -------------
    std::optional<bool> attachmentFilter() const;
    // true for unread only, false for read only; is:unread anywhere outranks is:read.
    std::optional<bool> unreadFilter() const;
    std::optional<bool> flaggedFilter() const;
    std::optional<bool> answeredFilter() const;
    // The latest range end of the after-terms and the earliest range start of the before-terms
    // (negated and unparsable ones skipped), with `calendar`'s time zone and `now`.
    DateWindow dateWindow(const icu::Calendar& calendar, Date now) const;

    // --- Term lists (query order) ----------------------------------------------------------------
    // Every term but free text.
    std::vector<SearchTerm> operatorTerms() const;
    // Every in term, typed with "in" or "label".
    std::vector<SearchTerm> mailboxTerms() const;
    // The in terms typed with "label".
    std::vector<SearchTerm> labelTerms() const;
    // The query without its label terms.
    SearchQuery removingLabelTerms() const;

    // --- Mailboxes -----------------------------------------------------------------------------
    // No negated in term names the mailbox, and, with positive in terms, one of them does.
    bool allowsMailbox(std::string_view name, std::optional<SpecialUse> specialUse) const;
    // Whether the mailbox (path as stored, modified UTF-7) is the one an in term's value names:
    // folder words ("spam", "bin", "all mail", ...) by special use, else the name, ignoring case,
    // as decoded, as stored, or by its last "/" or "." piece.
    static bool mailboxMatches(std::string_view name, std::optional<SpecialUse> specialUse,
                               std::string_view term);
    // "Junk" for "spam", "All Mail" for "allmail", ...; any other text unchanged.
    static std::string folderTitle(std::string_view text);

    // --- Suggestions, description, in-memory match ---------------------------------------------
    // At most `limit` operator hints fitting the token being typed at the end of `text`, in
    // the order of the operator list.
    static std::vector<SearchOperatorHint> suggestions(std::string_view text, std::size_t limit);
    // The one-line summary above the results: “invoice” · from billing · unread · in Junk.
    std::string humanDescription(const icu::Calendar& calendar, const icu::Locale& locale, Date now) const;
    // Whether the message satisfies the query (mailbox and account terms are the caller's).
    bool matches(const MessageSummary& message, const icu::Calendar& calendar, Date now) const;

    friend bool operator==(const SearchQuery&, const SearchQuery&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SearchQuery> {
    std::size_t operator()(const corvane::SearchQuery& value) const noexcept;
};
