// The one-line summary of a query shown above the results.
#include <unicode/uchar.h>

#include "Store/SearchCharacters.h"
#include "Store/SearchDate.h"
#include "Store/SearchQuery.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr std::string_view kOpenQuote = "\u201C";
constexpr std::string_view kCloseQuote = "\u201D";

std::string quoted(std::string_view value) {
    return std::string(kOpenQuote) + std::string(value) + std::string(kCloseQuote);
}

// The first character upper-cased when it is a lower-case letter.
std::string withCapital(const std::string& part) {
    // Splitting by character, not byte, keeps a multi-byte letter whole. The pieces are views into
    // part, which outlives them here.
    const std::vector<std::string_view> characters = SearchCharacters::split(part);
    if (characters.empty()) return part;
    std::size_t pos = 0;
    const char32_t first = text::nextScalar(characters.front(), pos);
    // A part that opens with a quotation mark or a digit stays as it is, so “invoice” is not
    // capitalised inside its quotes.
    if (!u_islower(static_cast<UChar32>(first))) return part;
    // The rest is cut at the original character's byte length, since its upper-case form may take
    // a different number of bytes.
    return text::uppercased(characters.front()) + part.substr(characters.front().size());
}

}  // namespace

// Works in two passes: plain text words are gathered into one quoted part at the front, then the
// other terms follow in query order. Typing from:billing invoice is:unread thus puts “invoice”
// before "from billing".
std::string SearchQuery::humanDescription(const icu::Calendar& calendar, const icu::Locale& locale,
                                          Date now) const {
    std::vector<std::string> parts;
    std::string words;
    for (const SearchTerm& term : terms) {
        if (term.field != SearchField::text || term.negated) continue;
        if (!words.empty()) words += ' ';
        words += term.value;
    }
    if (!words.empty()) parts.push_back(quoted(words));

    for (const SearchTerm& term : terms) {
        const std::string p = term.negated ? "not " : "";
        switch (term.field) {
            // Positive text is already in the front part, so only negated text adds a part here.
            case SearchField::text:
                if (term.negated) parts.push_back("without " + quoted(term.value));
                break;
            case SearchField::from:
                parts.push_back(p + "from " + term.value);
                break;
            case SearchField::to:
                parts.push_back(p + "to " + term.value);
                break;
            case SearchField::subject:
                parts.push_back((term.negated ? "subject without " : "subject ") + quoted(term.value));
                break;
            case SearchField::has:
                parts.push_back(term.negated ? "without attachments" : "with attachments");
                break;
            case SearchField::is:
                // Lower-cased to read well in mid-line; withCapital restores the capital if this
                // part comes first.
                parts.push_back(text::lowercased(term.title()));
                break;
            case SearchField::in:
                // Both spellings share the field, so the alias picks the wording; in:spam reads
                // "in Junk" through folderTitle.
                parts.push_back(p + (term.alias == SearchTerm::labelAlias ? "labelled " : "in ") +
                                folderTitle(term.value));
                break;
            case SearchField::account:
                if (term.isAllAccountsWord())
                    parts.push_back(term.isProfileTerm() ? "all profiles" : "all accounts");
                else
                    parts.push_back(p + (term.isProfileTerm() ? "profile " : "account ") + term.value);
                break;
            case SearchField::before:
            case SearchField::after:
                parts.push_back(p + SearchDate::describe(term, calendar, locale, now));
                break;
        }
    }
    // An empty query ends here, because front() below needs at least one part.
    if (parts.empty()) return {};
    // Only the first part gets a capital: from:billing is:unread starts with "From billing", and
    // "unread" stays lower-case.
    std::string out = withCapital(parts.front());
    for (std::size_t i = 1; i < parts.size(); ++i) out += " \u00B7 " + parts[i];
    return out;
}

}  // namespace corvane
