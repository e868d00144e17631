/*
 * Turns text into a checked sequence of one or two keys and renders it for display and for speech.
 * validatedKeyText is the gate: it splits the text into characters, tests them with isAllowedKey
 * and then calls the private constructor, so the other methods split raw_ again without checking
 * it. JSON input passes the same gate.
 */
#include "Surfaces/KeySequence.h"

#include <unicode/uchar.h>

#include "Support/CharacterWalk.h"
#include "Support/Text.h"

namespace corvane {

namespace {

// The views point into the memory behind `text`, which must outlive the result; keys() copies them
// into strings before handing them out.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    forEachCharacter(text, [&](std::string_view c) { out.push_back(c); });
    return out;
}

// One key's piece of the display text: a shifted letter as "⇧" and the letter, anything else
// upper-cased.
std::string piece(std::string_view key) {
    std::size_t at = 0;
    const char32_t scalar = text::nextScalar(key, at);
    // The last test leaves out capitals without a lower-case form, such as the mathematical bold A
    // (U+1D400), which get no Shift sign.
    if (u_isalpha(static_cast<UChar32>(scalar)) && u_isUUppercase(static_cast<UChar32>(scalar)) &&
        text::lowercased(key) != key)
        return "\u21E7" + std::string(key);
    return text::uppercased(key);
}

}  // namespace

bool KeySequence::isAllowedKey(std::string_view character) {
    if (character.empty() || !text::isValidUtf8(character)) return false;
    std::size_t at = 0;
    const char32_t scalar = text::nextScalar(character, at);
    // A letter with a combining accent after it is one character but two scalars: `at` stops short
    // of the size and the key is refused.
    if (at != character.size()) return false;  // exactly one scalar
    if (text::isWhitespaceOrNewline(scalar)) return false;
    if (u_charType(static_cast<UChar32>(scalar)) == U_CONTROL_CHAR) return false;
    if (scalar == 0x7F) return false;
    return scalar < 0xF700 || scalar > 0xF8FF;
}

std::optional<KeySequence> KeySequence::validatedKeyText(std::string_view text) {
    if (!text::isValidUtf8(text)) return std::nullopt;
    const auto keys = characters(text);
    if (keys.empty() || keys.size() > 2) return std::nullopt;
    for (const std::string_view key : keys)
        if (!isAllowedKey(key)) return std::nullopt;
    return KeySequence(std::string(text));
}

std::vector<std::string> KeySequence::keys() const {
    std::vector<std::string> out;
    for (const std::string_view c : characters(raw_)) out.emplace_back(c);
    return out;
}

bool KeySequence::isChord() const { return characters(raw_).size() > 1; }

std::string KeySequence::displayText() const {
    std::string out;
    for (const std::string_view key : characters(raw_)) {
        if (!out.empty()) out += ' ';
        out += piece(key);
    }
    return out;
}

std::string KeySequence::spokenText() const {
    std::string out;
    for (const std::string_view key : characters(raw_)) {
        if (!out.empty()) out += " then ";
        std::string p = piece(key);
        // The arrow is three bytes long in UTF-8, so substr(3) leaves the letter: "gE" reads "G
        // then Shift E".
        if (p.starts_with("\u21E7")) p = "Shift " + p.substr(3);
        out += p;
    }
    return out;
}

JsonResult<KeySequence> JsonCodec<KeySequence>::read(const JsonReader& in) {
    auto text = in.string();
    if (!text) return std::unexpected(std::move(text.error()));
    if (auto sequence = KeySequence::validatedKeyText(*text)) return *sequence;
    return std::unexpected(in.error("Not a key sequence: " + *text));
}

}  // namespace corvane
