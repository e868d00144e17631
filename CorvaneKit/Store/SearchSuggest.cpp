/*
 * Finds the unfinished token at the end of the typed text, offers hints for it and puts a chosen
 * completion in its place. tokenStart is the base of it all: currentToken copies the text from
 * that offset on, and applying erases from it. valueContext and SearchQuery::suggestions then work
 * on the string currentToken returns. Invalid UTF-8 is repaired before tokenStart runs, so the
 * offset belongs to the repaired string and must not be used on the original one.
 */
#include "Store/SearchSuggest.h"

#include <array>

#include "Store/SearchCharacters.h"
#include "Store/SearchQuery.h"
#include "Store/SearchTerm.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// Byte offset where the token being typed at the end of `text` starts; nullopt when none is.
std::optional<std::size_t> tokenStart(std::string_view text) {
    const std::vector<std::string_view> characters = SearchCharacters::split(text);
    // White space at the end means the last token is finished, even inside an open quote.
    if (characters.empty() || SearchCharacters::isWhitespace(characters.back())) return std::nullopt;
    std::size_t quotes = 0;
    for (const char byte : text) quotes += byte == '"' ? 1 : 0;
    // Views into `text`: their offsets are where they sit in it.
    auto offset = [&](std::string_view character) {
        return static_cast<std::size_t>(character.data() - text.data());
    };
    std::size_t limit = text.size();
    // White space from the last quote on is not looked at. In 'in:inbox subject:"two wo' the limit
    // is the quote at 17, so the last space that counts is at 8 and the token starts at 9.
    if (quotes % 2 == 1) limit = text.rfind('"');  // an open quoted value is one token, spaces included
    std::size_t start = 0;
    for (const std::string_view character : characters) {
        if (offset(character) >= limit) break;
        // The character's own size is added because white space outside ASCII takes more than one
        // byte.
        if (SearchCharacters::isWhitespace(character)) start = offset(character) + character.size();
    }
    return start;
}

}  // namespace

namespace SearchSuggest {

std::span<const SearchOperatorHint> operators() {
    // A function-local static: built once, safely when several threads ask at once.
    static const std::array<SearchOperatorHint, 16> list{{
        {"from:", "From a sender", "person"},
        {"to:", "To a recipient", "person.2"},
        {"subject:", "Words in the subject", "textformat"},
        {"has:attachment", "Has attachments", "paperclip"},
        {"is:unread", "Unread", "envelope.badge"},
        {"is:read", "Read", "envelope.open"},
        {"is:starred", "Starred", "star"},
        {"is:replied", "Replied", "arrowshape.turn.up.left"},
        {"newer_than:", "Newer than (2d, 3w, 6m, 1y)", "clock"},
        {"older_than:", "Older than (2d, 3w, 6m, 1y)", "clock"},
        {"after:", "After a date (2026-11-01)", "calendar"},
        {"before:", "Before a date (2026-11-01)", "calendar"},
        {"in:", "In a mailbox", "folder"},
        {"label:", "With a Gmail label", "tag"},
        {"account:", "In one account", "at"},
        {"profile:", "In one Profile", "square.grid.2x2"},
    }};
    return list;
}

std::optional<std::string> currentToken(std::string_view typed) {
    // Declared outside the branch because typed may become a view of it and is used until the end.
    std::string repaired;
    if (!text::isValidUtf8(typed)) {
        repaired = text::repairUtf8(typed);
        typed = repaired;
    }
    const auto start = tokenStart(typed);
    if (!start) return std::nullopt;
    // Returned as a copy, since the view may point into the local repaired string.
    return std::string(typed.substr(*start));
}

std::string applying(std::string_view completion, std::string_view typed) {
    std::string out = text::isValidUtf8(typed) ? std::string(typed) : text::repairUtf8(typed);
    if (const auto start = tokenStart(out)) {
        // The minus has to be read before the erase removes it with the token. Typing "-is:u" and
        // choosing "is:unread" gives "-is:unread "; a completion with its own minus gets no second
        // one.
        const bool minus = out.compare(*start, 1, "-") == 0;
        out.erase(*start);
        if (minus && !completion.starts_with('-')) out += '-';
    }
    out += completion;
    // After a colon the value is still to come, so the token stays open. Otherwise the space
    // closes it, and currentToken then finds none.
    if (!completion.ends_with(':')) out += ' ';
    return out;
}

std::optional<ValueContext> valueContext(std::string_view typed) {
    auto token = currentToken(typed);
    if (!token) return std::nullopt;
    std::string_view rest = *token;
    // The minus does not change which values fit, so it is dropped and the result does not report
    // it.
    if (rest.starts_with('-')) rest.remove_prefix(1);
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string keyword = text::lowercased(rest.substr(0, colon));
    const auto field = SearchField::fromKeyword(keyword);
    // Other fields, and words that are no keyword, give no context.
    if (!field || (*field != SearchField::from && *field != SearchField::to && *field != SearchField::in &&
                   *field != SearchField::account))
        return std::nullopt;
    // Tells apart keywords that share a field, such as label and in, or profile and account.
    std::optional<std::string> alias;
    if (const auto word = SearchTerm::keywordAlias(keyword)) alias = std::string(*word);
    return ValueContext{*field, std::move(alias), SearchCharacters::withoutQuotes(rest.substr(colon + 1))};
}

// Quotes are stripped before any are added, so a value that is already quoted is not wrapped
// twice: label with "two words" gives label:"two words" either way.
std::string completionToken(std::string_view keyword, std::string_view value) {
    std::string bare = SearchCharacters::withoutQuotes(value);
    if (SearchCharacters::containsWhitespace(bare)) bare = '"' + bare + '"';
    return std::string(keyword) + ":" + bare;
}

}  // namespace SearchSuggest

std::vector<SearchOperatorHint> SearchQuery::suggestions(std::string_view typed, std::size_t limit) {
    std::vector<SearchOperatorHint> out;
    const auto token = SearchSuggest::currentToken(typed);
    if (!token) return out;
    std::string lower = text::lowercased(*token);
    if (lower.starts_with('-')) lower.erase(0, 1);
    if (lower.empty()) return out;
    const std::size_t colon = lower.find(':');
    if (colon != std::string::npos) {
        const std::string_view keyword = std::string_view(lower).substr(0, colon);
        // Once a colon is typed, only these two keywords go on to get hints here.
        if (keyword != "is" && keyword != "has") return out;
    }
    // One or two characters match keywords only; from three on, words of the titles count too, so
    // "unr" finds "Unread". Characters are counted, not bytes.
    const bool titleWords = text::characterCount(lower) >= 3;
    for (const SearchOperatorHint& hint : SearchSuggest::operators()) {
        // Checked before adding, so a limit of 0 gives an empty list. Hints keep their display
        // order, and the limit cuts off the later ones.
        if (out.size() >= limit) break;
        bool fits = false;
        if (colon != std::string::npos) {
            // A hint that is already typed in full is left out: "is:un" can offer "is:unread", but
            // "is:unread" does not offer itself.
            fits = hint.isComplete() && hint.keyword.starts_with(lower) && hint.keyword != lower;
        } else {
            fits = hint.keyword.starts_with(lower);
            if (!fits && titleWords) {
                const std::string title = text::lowercased(hint.title);  // the pieces point into it
                for (const std::string_view word : text::nonEmptyPieces(title, ' '))
                    fits = fits || word.starts_with(lower);
            }
        }
        if (fits) out.push_back(hint);
    }
    return out;
}

}  // namespace corvane
