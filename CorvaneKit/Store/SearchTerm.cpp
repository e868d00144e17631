/*
 * Turns one typed word into a search term and gives that term its text, title, symbol, JSON and
 * hash. fromWord composes the word, takes off a minus sign and splits at the first colon; what
 * does not work out as a field and value becomes free text. token() goes the other way. Several
 * keywords share one field, so token(), title() and symbol() consult the alias as well, which is
 * how label stays distinct from in, and profile from account.
 */
#include "Store/SearchTerm.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "Store/SearchCharacters.h"
#include "Store/SearchDate.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

namespace {

constexpr std::string_view kNot = "Not ";

// Each word with its first letter upper-cased and the rest lower-cased (root locale).
std::string capitalizedWords(std::string_view text) {
    icu::UnicodeString unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The null iterator lets ICU supply its own word breaks. The root locale keeps the result the
    // same in every user language, where Turkish rules, for one, would change the letter i.
    unicode.toTitle(nullptr, icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

}  // namespace

// Returns the class constants and never the argument, so the view stays valid after the keyword's
// string is gone. The match is exact, so the caller has to pass lower case.
std::optional<std::string_view> SearchTerm::keywordAlias(std::string_view keyword) {
    if (keyword == olderThanAlias) return olderThanAlias;
    if (keyword == newerThanAlias) return newerThanAlias;
    if (keyword == labelAlias) return labelAlias;
    // "desk" is recorded as "profile", so token() writes such a term back as "profile:".
    if (keyword == profileAlias || keyword == "desk") return profileAlias;
    return std::nullopt;
}

std::optional<SearchTerm> SearchTerm::fromWord(std::string_view word, bool quoted) {
    // Terms of canonically equivalent words are equal: the value is kept in NFC.
    const std::string composed =
        text::isValidUtf8(word) ? text::nfc(word) : text::nfc(text::repairUtf8(word));
    // From here on word is a view into composed, so everything kept in the result must be copied
    // out of it.
    word = composed;
    bool negated = false;
    // Only a whole "-" character negates (a minus carrying a combining mark is another character),
    // and a lone minus sign is no negation.
    if (word.starts_with('-') && text::characterCount(word) > 1 && text::characterPrefix(word, 1) == "-") {
        word.remove_prefix(1);
        negated = true;
    }
    // Splitting at the first colon leaves later ones in the value: "subject:re:done" has the value
    // "re:done".
    if (const std::size_t colon = word.find(':'); colon != std::string_view::npos) {
        const std::string keyword = text::lowercased(word.substr(0, colon));
        if (const auto field = SearchField::fromKeyword(keyword)) {
            const std::string_view value = text::trimWhitespace(word.substr(colon + 1));
            // An unquoted keyword without a value gives no term. A quoted one goes on to the free
            // text path below.
            if (value.empty() && !quoted) return std::nullopt;
            if (!value.empty()) {
                // When the field refuses the value, the word is kept as free text, keyword and
                // colon included, but without the minus that was already taken off.
                if (auto normalized = field->normalizedValue(value)) {
                    std::optional<std::string> alias;
                    if (const auto aliasWord = keywordAlias(keyword)) alias = std::string(*aliasWord);
                    return SearchTerm{*field, std::move(*normalized), negated, quoted, std::move(alias)};
                }
            }
        }
    }
    // Looks at what is left after the minus, so "-!!" gives no term either.
    if (!SearchCharacters::containsLetterOrNumber(word)) return std::nullopt;
    return SearchTerm{SearchField::text, std::string(word), negated, quoted, std::nullopt};
}

std::string SearchTerm::token() const {
    std::string out = negated ? "-" : "";
    if (field != SearchField::text) {
        // The alias goes before the field's own name, since the field alone would turn "label:x"
        // into a plain mailbox term.
        out += alias ? std::string_view(*alias) : field.rawValue();
        out += ':';
    }
    // A phrase keeps its quotes even around a single word, because the flag is part of equality
    // and would be lost on parsing. Inner quotes are removed so that they cannot end the value
    // early.
    if (isPhrase || SearchCharacters::containsWhitespace(value))
        out += '"' + SearchCharacters::withoutQuotes(value) + '"';
    else
        out += value;
    return out;
}

bool SearchTerm::isProfileTerm() const { return field == SearchField::account && alias == profileAlias; }

bool SearchTerm::isAllAccountsWord() const {
    if (field != SearchField::account || negated) return false;
    // Lower-cased first, because the list is in lower case and the value may hold any letter case.
    const std::string lower = text::lowercased(value);
    return std::ranges::find(allAccountsWords, lower) != allAccountsWords.end();
}

bool SearchTerm::isRelativeDate() const {
    return (field == SearchField::before || field == SearchField::after) &&
           SearchDate::Relative::parse(value);
}

std::string SearchTerm::title() const {
    const std::string n(negated ? kNot : "");
    switch (field) {
        case SearchField::text:
            return n + "\u201C" + value + "\u201D";
        case SearchField::from:
            return n + "From " + value;
        case SearchField::to:
            return n + "To " + value;
        case SearchField::subject:
            return n + "Subject " + value;
        case SearchField::has:
            // Has its own negated wording, without the "Not" prefix, and does not look at the
            // value.
            return negated ? "No Attachment" : "Has Attachment";
        case SearchField::is:
            // Negated read states take the name of the opposite state, in line with
            // unreadFilter(): "-is:unread" and "is:read" are both titled "Read".
            if (value == "unread") return negated ? "Read" : "Unread";
            if (value == "read") return negated ? "Unread" : "Read";
            if (value == "flagged") return n + "Starred";
            if (value == "answered") return n + "Replied";
            return n + capitalizedWords(value);
        case SearchField::before:
        case SearchField::after:
            // The value is kept as text, so it is parsed again to choose the wording: "2d" in an
            // after term reads "Newer than 2 days", while a calendar date reads "After" and the
            // date.
            if (const auto span = SearchDate::Relative::parse(value))
                return n + (field == SearchField::before ? "Older than " : "Newer than ") +
                       span->description();
            return n + (field == SearchField::before ? "Before " : "After ") + value;
        case SearchField::in:
            return n + (alias == labelAlias ? "Label " : "In ") + value;
        case SearchField::account:
            // A negated term is never an all-accounts word, so "-profile:all" is titled "Not
            // Profile all" and the short title needs no prefix.
            if (isProfileTerm()) return isAllAccountsWord() ? "All Profiles" : n + "Profile " + value;
            return isAllAccountsWord() ? "All Accounts" : n + "Account " + value;
    }
    return n + value;
}

// The views point to string literals, so they outlive the term.
std::string_view SearchTerm::symbol() const {
    switch (field) {
        case SearchField::text:
            return "text.quote";
        case SearchField::from:
            return "person";
        case SearchField::to:
            return "person.2";
        case SearchField::subject:
            return "textformat";
        case SearchField::has:
            return "paperclip";
        case SearchField::is:
            if (value == "flagged") return "star";
            if (value == "answered") return "arrowshape.turn.up.left";
            // Shared by read and unread, negated or not.
            return "envelope.badge";
        case SearchField::before:
        case SearchField::after:
            return isRelativeDate() ? "clock" : "calendar";
        case SearchField::in:
            return alias == labelAlias ? "tag" : "folder";
        case SearchField::account:
            return isProfileTerm() ? "square.grid.2x2" : "at";
    }
    return "text.quote";
}

void JsonCodec<SearchTerm>::write(const JsonWriter& out, const SearchTerm& value) {
    out.object()
        .set("field", value.field)
        .set("value", value.value)
        .set("negated", value.negated)
        .set("isPhrase", value.isPhrase)
        .set("alias", value.alias);
}

// The value is taken as stored and does not pass through fromWord. The alias is optional because
// write leaves it out for a term that has none.
JsonResult<SearchTerm> JsonCodec<SearchTerm>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    SearchTerm term;
    o.required("field", term.field)
        .required("value", term.value)
        .required("negated", term.negated)
        .required("isPhrase", term.isPhrase)
        .optional("alias", term.alias);
    return o.result(std::move(term));
}

}  // namespace corvane

// Mixes in each member that operator== compares, so equal terms hash alike. A member added to the
// struct can be left out here at the cost of more collisions, but a hashed member must also take
// part in equality.
std::size_t std::hash<corvane::SearchTerm>::operator()(const corvane::SearchTerm& value) const noexcept {
    auto mix = [](std::size_t seed, std::size_t next) {
        return corvane::hashCombined(seed, next);
    };
    std::size_t seed = std::hash<std::string_view>{}(value.field.rawValue());
    seed = mix(seed, std::hash<std::string>{}(value.value));
    seed = mix(seed, std::hash<bool>{}(value.negated));
    seed = mix(seed, std::hash<bool>{}(value.isPhrase));
    // The presence is mixed in on its own, so an absent alias and an empty one feed different
    // input. The text is read only when there is one.
    seed = mix(seed, std::hash<bool>{}(value.alias.has_value()));
    if (value.alias) seed = mix(seed, std::hash<std::string>{}(*value.alias));
    return seed;
}
