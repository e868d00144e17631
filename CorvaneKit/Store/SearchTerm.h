#pragma once
// One condition of a typed search: a field, a value, a negation and a phrase flag, and the alias
// keyword it was typed with.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Store/SearchField.h"
#include "Support/Json.h"

namespace corvane {

struct SearchTerm {
    SearchField field = SearchField::text;
    std::string value;  // free text keeps its case; has, is and dates are normalised
    bool negated = false;
    bool isPhrase = false;  // the typed word held a double quote
    // The alias keyword the term was typed with (one of the four constants below), else absent.
    std::optional<std::string> alias;

    static constexpr std::string_view labelAlias = "label";
    static constexpr std::string_view profileAlias = "profile";
    static constexpr std::string_view olderThanAlias = "older_than";
    static constexpr std::string_view newerThanAlias = "newer_than";

    // Account values that mean every account (or every profile) when not negated.
    static constexpr std::array<std::string_view, 3> allAccountsWords{"all", "any", "everywhere"};

    // The alias a lower-cased keyword records: "older_than", "newer_than", "label", "profile" (also
    // for "desk"); nullopt for every other keyword ("cc", "older" and "newer" included).
    static std::optional<std::string_view> keywordAlias(std::string_view keyword);

    // One typed word (without its quote characters) to a term; nullopt for a word that gives none
    // (a bare "from:", a lone "-", punctuation only). The word is read in its NFC form.
    static std::optional<SearchTerm> fromWord(std::string_view word, bool quoted);

    // The canonical text ("-has:attachment", "profile:Work", "\"two words\""); parsing it gives an
    // equal term back.
    std::string token() const;
    std::string id() const { return token(); }

    // field account with the alias "profile".
    bool isProfileTerm() const;
    // field account, not negated, and an all-accounts value (the alias is not looked at).
    bool isAllAccountsWord() const;
    // field before or after with a relative span ("2d", "3w") as its value.
    bool isRelativeDate() const;

    // The chip's title ("From ann", "No Attachment", "Newer than 2 days") and symbol name.
    std::string title() const;
    std::string_view symbol() const;

    friend bool operator==(const SearchTerm&, const SearchTerm&) = default;
};

// {"field", "value", "negated", "isPhrase", "alias"}; "alias" only when present.
template <>
struct JsonCodec<SearchTerm> {
    static void write(const JsonWriter& out, const SearchTerm& value);
    static JsonResult<SearchTerm> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SearchTerm> {
    std::size_t operator()(const corvane::SearchTerm& value) const noexcept;
};
