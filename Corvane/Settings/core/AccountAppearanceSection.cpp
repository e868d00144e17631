/*
 * Turns the user's picks and typing in the account appearance settings into an AccountBadge, and
 * keeps the text of the two input fields beside it. Each edit builds a whole new badge from the
 * changed part and the remaining ones, so the badge's constructor sees all parts together. The
 * field texts may differ from the badge, which holds the normalized form.
 */
#include "Settings/core/AccountAppearanceSection.h"

#include "Kit/core/SymbolTitle.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// The view points into the string passed in. Callers build the new badge completely before
// assigning it over the old one, so the views are read while their strings still exist.
std::optional<std::string_view> badgePart(const std::optional<std::string>& part) {
    return part ? std::optional<std::string_view>(*part) : std::nullopt;
}

}  // namespace

void AccountAppearanceSection::show(const AccountBadge& badge) {
    emojiText = badge.emoji.value_or(std::string());
    labelText = badge.shortLabel.value_or(std::string());
}

void AccountAppearanceSection::pickSymbol(AccountBadge& badge, std::string_view symbol) {
    badge = AccountBadge(symbol, badgePart(badge.emoji), badgePart(badge.shortLabel));
}

// Initials are what a badge without symbol and emoji stands for; the short label is kept.
void AccountAppearanceSection::pickInitials(AccountBadge& badge) {
    badge = AccountBadge(std::nullopt, std::nullopt, badgePart(badge.shortLabel));
    emojiText.clear();
}

void AccountAppearanceSection::typeEmoji(AccountBadge& badge, std::string text) {
    // Text without a usable emoji removes the emoji from the badge but remains in the field.
    const auto emoji = AccountBadge::normalizedEmoji(text);
    badge = AccountBadge(badgePart(badge.symbol), badgePart(emoji), badgePart(badge.shortLabel));
    // A house followed by a space and a word leaves just the house; a letter stays as typed.
    emojiText = emoji ? *emoji : std::move(text);
}

void AccountAppearanceSection::typeLabel(AccountBadge& badge, std::string text) {
    const auto label = AccountBadge::normalizedShortLabel(text);
    badge = AccountBadge(badgePart(badge.symbol), badgePart(badge.emoji), badgePart(label));
    // Shorter texts stay as typed, blanks and all, so typing isn't fought while it goes on.
    if (text::characterCount(text) > AccountBadge::shortLabelLimit)
        labelText = label.value_or(std::string());
    else
        labelText = std::move(text);
}

std::vector<AccountAppearanceSection::SymbolButton> AccountAppearanceSection::symbolButtons(
    const AccountBadge& badge) {
    std::vector<SymbolButton> buttons;
    // A badge without a symbol equals none of the suggestions, so no button is marked.
    for (const std::string_view symbol : AccountBadge::suggestedSymbols)
        buttons.push_back({std::string(symbol), SymbolTitle::of(symbol), badge.symbol == symbol});
    return buttons;
}

}  // namespace corvane
