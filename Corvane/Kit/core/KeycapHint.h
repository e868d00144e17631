#pragma once
// A keyboard shortcut drawn as a row of small key caps, pressed together or one after another.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct KeycapHint {
    static constexpr double minimumCapSize = 18;
    static constexpr double cornerRadius = 4;

    // The word read for one key, a glyph or a key name of this desktop, as LinuxWording reads it
    // ("Control" for "⌘", "Backspace", not "BACKSPACE"); else the key upper-cased.
    static std::string spokenName(std::string_view key);
    // The spoken names joined by a space for a chord, by " then " for a sequence.
    static std::string accessibilityLabel(std::span<const std::string> keys, bool isSequence);
    // A chord of modifier glyphs as its Linux caps ("⇧⌘R": "Ctrl", "Shift", "R"); any other text one
    // key per character (a glyph of several bytes is one key).
    static std::vector<std::string> keysFromText(std::string_view text);
    // A key of several characters (a word) gets 4 points on each side; a single one none.
    static double horizontalPadding(std::string_view key);
    static constexpr double spacing(bool isSequence) { return isSequence ? 4 : 2; }
};

}  // namespace corvane
