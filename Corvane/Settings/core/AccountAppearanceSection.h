#pragma once
// The account form's Appearance section: the badge's editing rules. A symbol button or the initials
// button rebuilds the badge; typed emoji and short labels go through the badge's cleaning rules,
// and the two text fields are rewritten only where the cleaned value must show. The badge itself
// belongs to the form, which loads and saves it.
#include <string>
#include <string_view>
#include <vector>

#include "Organize/AccountBadge.h"

namespace corvane {

class AccountAppearanceSection {
public:
    struct SymbolButton {
        std::string symbol;
        std::string title;
        bool selected = false;
    };

    // The texts of the two fields, as shown.
    std::string emojiText;
    std::string labelText;

    // The section comes on screen: the fields take the badge's emoji and short label.
    void show(const AccountBadge& badge);

    void pickSymbol(AccountBadge& badge, std::string_view symbol);
    // No symbol and no emoji (the short label stays); the Emoji field empties.
    void pickInitials(AccountBadge& badge);
    void typeEmoji(AccountBadge& badge, std::string text);
    void typeLabel(AccountBadge& badge, std::string text);

    // The twelve badge symbols in order, with their titles and which one the badge shows.
    static std::vector<SymbolButton> symbolButtons(const AccountBadge& badge);
    static bool initialsSelected(const AccountBadge& badge) { return !badge.symbol && !badge.emoji; }
};

}  // namespace corvane
