#pragma once
// The one table of wording overrides for this platform. Our user texts are written as the
// product's own words; where such a text names the Mac or one of its services ("this Mac",
// "Keychain", "Touch ID", ...), the Linux counterpart is said instead. Every fixed text that can
// name the platform goes through localized() before the user sees it, so a test of the final
// text checks what is really shown. Never pass user or server data through it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::LinuxWording {

struct Override {
    std::string_view from;  // the phrase as the product texts write it
    std::string_view to;    // what is said on Linux
};

// Longer phrases come before the shorter ones they contain; each phrase is replaced only where it
// stands as whole words.
std::span<const Override> overrides();

// The text with every override applied, left to right; text without such phrases comes back
// unchanged.
std::string localized(std::string_view text);

// --- Menu key equivalents ---------------------------------------------------------------------
// The product writes a menu key as glyphs: modifiers in the order ⌃ ⌥ ⇧ ⌘, then the key ("⇧⌘R"),
// and a range of keys as two such texts around "…" ("⌘1…⌘9"). Here ⌘ is Ctrl, ⌥ is Alt and ⌃
// is Ctrl as well; where that makes two shortcuts one, or takes a key the desktop keeps for
// itself, keyOverrides() says what is used instead.
struct KeyOverride {
    std::string_view from;  // the glyph text as the product writes it
    std::string_view to;    // what is used here
};
std::span<const KeyOverride> keyOverrides();

// Shortcuts that the desktop (or the input method) keeps for itself, or that every Linux
// program gives another meaning: no menu key of ours may become one of them.
std::span<const std::string_view> desktopReservedKeys();

// The glyph text as shown here: "⇧⌘R" gives "Ctrl+Shift+R", "⌘⌫" "Ctrl+Backspace", "⌘1…⌘9"
// "Ctrl+1…Ctrl+9"; an entry of keyOverrides() wins over the rule.
std::string menuKeys(std::string_view glyphs);

// The same in words for speech: "Ctrl+Shift+R" reads "Control Shift R", a range reads "Control 1
// to Control 9".
std::string spokenKeys(std::string_view glyphs);

// The word read for a key, as this desktop names it or as the product draws it: "Ctrl" and "⌘"
// read "Control", "Down" and "↓" "Down Arrow", "Backspace" and "⌫" "Backspace", "Super" and the
// other key names as they are written; none for a text that names no key (a letter, a digit, a
// sign). Every spoken key goes by it, keycaps' too.
std::optional<std::string_view> spokenKeyName(std::string_view key);

}  // namespace corvane::LinuxWording
