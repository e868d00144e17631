#pragma once
// What one term of a typed search tests, and the keyword table of the search language.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

// A small class around the case so that it carries its keyword; compares and switches as the case.
class SearchField {
public:
    enum Value : std::uint8_t { text, from, to, subject, has, is, before, after, in, account };

    constexpr SearchField(Value value) : value_(value) {}  // NOLINT: implicit like an enum case
    constexpr operator Value() const { return value_; }    // NOLINT: switch and compare as the case

    // "text", "from", ...: also the keyword written when a term is turned back into text.
    std::string_view rawValue() const;
    // Exactly one of the ten raw values; nullopt otherwise.
    static std::optional<SearchField> fromRawValue(std::string_view text);
    // The ten fields in declaration order.
    static std::span<const SearchField> allCases();

    // The field a typed keyword stands for ("cc" -> to, "older" -> before, "desk" -> account, ...).
    // `keyword` must already be lower-cased; nullopt for a word that is no keyword.
    static std::optional<SearchField> fromKeyword(std::string_view keyword);

    // The stored form of a typed value for this field, or nullopt when the value is not valid
    // for it: has -> "attachment"; is -> "unread", "read", "flagged" or "answered"; before and
    // after -> the lower-cased value when it is a search date (Gregorian calendar, the current
    // moment); any other field -> the value as typed.
    std::optional<std::string> normalizedValue(std::string_view value) const;

    // The words that has: accepts, all meaning "attachment".
    static constexpr std::array<std::string_view, 5> attachmentWords{"attachment", "attachments", "attach",
                                                                     "file", "files"};

private:
    Value value_;
};

// The raw value as one string; any other text fails.
template <>
struct JsonCodec<SearchField> {
    static void write(const JsonWriter& out, SearchField value);
    static JsonResult<SearchField> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::SearchField> {
    std::size_t operator()(corvane::SearchField value) const noexcept {
        return std::hash<int>{}(static_cast<int>(value));
    }
};
