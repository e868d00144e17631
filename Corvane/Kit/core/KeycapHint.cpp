/*
 * Splits shortcut text into key caps and words them for a screen reader. keysFromText() decides
 * between a chord, which is cut at its plus signs, and loose text, which gives one cap per
 * character. Its result can go on to accessibilityLabel(), which names each key through
 * spokenName().
 */
#include "Kit/core/KeycapHint.h"

#include "Support/CharacterWalk.h"
#include "Support/LinuxWording.h"
#include "Support/Text.h"

namespace corvane {

namespace {

bool startsWithModifier(std::string_view text) {
    for (std::string_view glyph : {"\u2303", "\u2325", "\u21E7", "\u2318"})
        if (text.starts_with(glyph)) return true;
    return false;
}

// A chord already in this desktop's words: "Ctrl+O", "Ctrl+Alt+2".
bool startsWithModifierName(std::string_view text) {
    // The name must be followed by something: "Ctrl+" alone is not a chord and falls apart into
    // five single keys.
    for (std::string_view name : {"Ctrl+", "Shift+", "Alt+", "Super+"})
        if (text.starts_with(name) && text.size() > name.size()) return true;
    return false;
}

}  // namespace

std::string KeycapHint::spokenName(std::string_view key) {
    if (const auto named = LinuxWording::spokenKeyName(key)) return std::string(*named);
    return text::uppercased(key);
}

std::string KeycapHint::accessibilityLabel(std::span<const std::string> keys, bool isSequence) {
    std::string label;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) label += isSequence ? " then " : " ";
        label += spokenName(keys[i]);
    }
    return label;
}

std::vector<std::string> KeycapHint::keysFromText(std::string_view text) {
    std::vector<std::string> keys;
    if (startsWithModifier(text) || startsWithModifierName(text)) {
        // A chord shows the caps of its Linux form: "⇧⌘R" is Ctrl, Shift, R.
        const std::string shown = startsWithModifierName(text) ? std::string(text) : LinuxWording::menuKeys(text);
        std::string_view rest = shown;
        while (!rest.empty()) {
            // The search starts at index 1 so that a leading "+" counts as a key. "Ctrl++" finds
            // the plus at 4, gives "Ctrl", leaves "+", finds no more and gives "+" as the last
            // cap.
            const auto plus = rest.find('+', 1);  // a "+" key itself comes last
            keys.emplace_back(rest.substr(0, plus));
            if (plus == std::string_view::npos) break;
            rest.remove_prefix(plus + 1);
        }
        return keys;
    }
    forEachCharacter(text, [&](std::string_view character) { keys.emplace_back(character); });
    return keys;
}

double KeycapHint::horizontalPadding(std::string_view key) {
    // Counts characters, not bytes: "⌘" is three bytes but one character and gets 0, "Ctrl" gets
    // 4.
    int characters = 0;
    forEachCharacter(key, [&](std::string_view) { ++characters; });
    return characters > 1 ? 4 : 0;
}

}  // namespace corvane
