/*
 * Builds a tile's short glyph text and its spoken label from the values passed in.
 */
#include "Kit/core/ProfileTile.h"

#include "Support/CharacterWalk.h"

namespace corvane {

std::string ProfileTile::monogram(std::string_view text) {
    std::string out;
    int taken = 0;
    forEachCharacter(text, [&](std::string_view character) {
        // Counts characters as the walk delivers them, not bytes, so a multi-byte character is
        // kept whole.
        if (taken++ < 2) out += character;
    });
    return out;
}

std::string ProfileTile::accessibilityLabel(std::string_view title, long long count, AccountStatusMark status) {
    std::string label(title);
    // A count of zero or below is left out.
    if (count >= 1) label += ", " + std::to_string(count) + " unread";
    if (status != AccountStatusMark::none) {
        label += ", ";
        label += spokenName(status);
    }
    return label;
}

}  // namespace corvane
