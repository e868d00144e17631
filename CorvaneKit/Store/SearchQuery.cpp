#include "Store/SearchQuery.h"

#include "Store/SearchCharacters.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

std::vector<SearchQuery::Word> SearchQuery::words(std::string_view typed) {
    std::string repaired;
    if (!text::isValidUtf8(typed)) {
        repaired = text::repairUtf8(typed);
        typed = repaired;
    }
    std::vector<Word> words;
    Word word;
    bool inQuotes = false;
    auto endWord = [&] {
        if (!word.text.empty()) words.push_back(std::move(word));  // a quoted empty word is dropped anyway
        word = Word{};
    };
    for (std::string_view character : SearchCharacters::split(typed)) {
        // A Prepend scalar (U+0600 and the like) joins the quote or space after it into one
        // character. That quote or space still counts as one, or the closing quote of a phrase,
        // or the space after a word, ending in such a scalar would become part of its text.
        if (const std::size_t prepended = SearchCharacters::prependedLength(character); prepended > 0) {
            word.text += character.substr(0, prepended);
            word.raw += character.substr(0, prepended);
            character.remove_prefix(prepended);
        }
        if (character.starts_with('"')) {
            // A quote carrying combining marks is still a quote; the marks belong to the text.
            // Otherwise a phrase whose text begins with a mark would not read back from its token.
            inQuotes = !inQuotes;
            word.quoted = true;
            word.raw += character;
            word.text += character.substr(1);
        } else if (!inQuotes && SearchCharacters::isWhitespace(character)) {
            // Marks that cling to the separator start the next word rather than vanish, so
            // that a value beginning with a mark reads back from its token.
            endWord();
            const std::size_t separator = SearchCharacters::whitespaceLength(character);
            word.text += character.substr(separator);
            word.raw += character.substr(separator);
        } else {
            word.text += character;
            word.raw += character;
        }
    }
    endWord();
    return words;
}

SearchQuery SearchQuery::parse(std::string_view text) { return appendingParsed({}, text); }

SearchQuery SearchQuery::appendingParsed(std::vector<SearchTerm> terms, std::string_view typed) {
    // Canonically equivalent texts are the same query: the typed text is read in its NFC form
    // (repaired first, so that ill-formed bytes come out as they always did).
    const std::string composed =
        text::isValidUtf8(typed) ? text::nfc(typed) : text::nfc(text::repairUtf8(typed));
    for (const Word& word : words(composed))
        if (auto term = SearchTerm::fromWord(word.text, word.quoted)) terms.push_back(std::move(*term));
    return SearchQuery{std::move(terms)};
}

SearchQuery::ExtractedTokens SearchQuery::extractTokens(std::string_view typed) {
    const std::vector<Word> all = words(typed);
    std::string_view last;
    if (!typed.empty()) {
        const std::vector<std::string_view> characters = SearchCharacters::split(typed);
        if (!characters.empty()) last = characters.back();
    }
    // Ill-formed bytes at the end are no white space, so the text is still being typed.
    const bool stillTyping = !typed.empty() && !SearchCharacters::isWhitespace(
                                                   last.substr(SearchCharacters::prependedLength(last)));
    ExtractedTokens result;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool keep = [&] {
            if (i + 1 == all.size() && stillTyping) return true;
            const auto term = SearchTerm::fromWord(all[i].text, all[i].quoted);
            if (term && term->field != SearchField::text) {
                result.chips.push_back(*term);
                return false;
            }
            return true;
        }();
        if (!keep) continue;
        if (!result.remainder.empty()) result.remainder += ' ';
        result.remainder += all[i].raw;
    }
    if (!result.remainder.empty() && !stillTyping) result.remainder += ' ';
    return result;
}

std::string SearchQuery::text() const {
    std::string out;
    for (const SearchTerm& term : terms) {
        if (!out.empty()) out += ' ';
        out += term.token();
    }
    return out;
}

std::vector<SearchTerm> SearchQuery::textTerms() const {
    std::vector<SearchTerm> out;
    for (const SearchTerm& term : terms)
        if (term.field == SearchField::text) out.push_back(term);
    return out;
}

std::vector<SearchTerm> SearchQuery::accountNames() const {
    std::vector<SearchTerm> out;
    for (const SearchTerm& term : terms)
        if (term.field == SearchField::account && !term.isProfileTerm() && !term.isAllAccountsWord())
            out.push_back(term);
    return out;
}

std::vector<SearchTerm> SearchQuery::profileNames() const {
    std::vector<SearchTerm> out;
    for (const SearchTerm& term : terms)
        if (term.isProfileTerm() && !term.isAllAccountsWord()) out.push_back(term);
    return out;
}

bool SearchQuery::hasAccountTerm() const {
    for (const SearchTerm& term : terms)
        if (term.field == SearchField::account) return true;
    return false;
}

bool SearchQuery::wantsAllAccounts() const {
    for (const SearchTerm& term : terms)
        if (term.isAllAccountsWord()) return true;
    return false;
}

}  // namespace corvane

std::size_t std::hash<corvane::SearchQuery>::operator()(const corvane::SearchQuery& value) const noexcept {
    std::size_t seed = value.terms.size();
    for (const corvane::SearchTerm& term : value.terms)
        corvane::hashCombine(seed, std::hash<corvane::SearchTerm>{}(term));
    return seed;
}
