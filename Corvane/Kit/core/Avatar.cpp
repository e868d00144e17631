/*
 * Walks the name one character at a time, with a flag marking where a piece begins, and keeps at
 * most two leading letters.
 */
#include "Kit/core/Avatar.h"

#include "Support/CharacterClass.h"
#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane {

std::string Avatar::initials(std::string_view name) {
    std::string out;
    int kept = 0;
    bool atPieceStart = true;
    forEachCharacter(name, [&](std::string_view character) {
        if (character == "\"") return;  // quotes vanish without splitting ("Acme" Support)
        if (character == " " || character == "." || character == "@") {
            atPieceStart = true;
            return;
        }
        if (!atPieceStart) return;
        // The first character uses up its piece even when it isn't a letter: "3com Ltd" gives "L",
        // since the c no longer starts a piece.
        atPieceStart = false;
        std::size_t pos = 0;
        if (kept < 2 && CharacterClass::isLetter(text::nextScalar(character, pos))) {
            out += text::uppercased(character);
            ++kept;
        }
    });
    return kept == 0 ? std::string("\u00B7") : out;
}

}  // namespace corvane
