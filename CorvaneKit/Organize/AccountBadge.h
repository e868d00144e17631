#pragma once
// The small decoration of one account in the sidebar: a symbol, one emoji or a short label.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Support/Json.h"

namespace corvane {

struct AccountBadge {
    static constexpr std::size_t shortLabelLimit = 4;  // characters
    static const std::array<std::string_view, 12> suggestedSymbols;

    std::optional<std::string> symbol;
    std::optional<std::string> emoji;
    std::optional<std::string> shortLabel;

    AccountBadge() = default;
    // The symbol as given; the emoji and the label through their normalisers.
    AccountBadge(std::optional<std::string_view> symbol, std::optional<std::string_view> emoji,
                 std::optional<std::string_view> shortLabel);

    bool isEmpty() const { return !symbol && !emoji && !shortLabel; }

    // The first character of the trimmed text when it shows as an emoji: one with an
    // Emoji_Presentation scalar, or several scalars of which one above U+00FF is an Emoji
    // (a symbol with the emoji variation selector). Plain letters, digits and text-style symbols
    // give nullopt.
    static std::optional<std::string> normalizedEmoji(std::string_view text);
    // Control and line-break scalars removed, spaces and tabs trimmed, the first four characters;
    // nullopt when nothing is left.
    static std::optional<std::string> normalizedShortLabel(std::string_view text);

    friend bool operator==(const AccountBadge&, const AccountBadge&) = default;
};

// {"symbol", "emoji", "shortLabel"}, absent ones left out. Read as stored, without normalising;
// a value of the wrong type fails the badge.
template <>
struct JsonCodec<AccountBadge> {
    static void write(const JsonWriter& out, const AccountBadge& value);
    static JsonResult<AccountBadge> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::AccountBadge> {
    std::size_t operator()(const corvane::AccountBadge& value) const noexcept;
};
