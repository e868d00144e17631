#include "Support/LinuxWording.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Support/Text.h"

namespace corvane::LinuxWording {

namespace {

// Longer phrases first: the first entry that matches at a position wins.
constexpr std::array<Override, 28> table{{
    {"your Mac's Keychain", "your keyring"},
    {"your Mac password", "your login password"},
    {"your Mac's", "your computer's"},
    {"Your Mac's", "Your computer's"},
    {"your Mac", "your computer"},
    {"Your Mac", "Your computer"},
    {"their Mac", "their computer"},
    {"this Mac", "this computer"},
    {"This Mac", "This computer"},
    {"the Mac", "the computer"},
    {"The Mac", "The computer"},
    {"in Keychain", "in the keyring"},
    {"the Keychain", "the keyring"},
    {"The Keychain", "The keyring"},
    {"Try Keychain Again", "Try Keyring Again"},
    {"Keychain", "keyring"},
    {"Touch ID or your password", "your password"},
    {"Touch ID", "your password"},
    {"the Dock", "the panel"},
    {"Dock", "the panel"},
    {"the Finder", "the file manager"},
    {"Finder", "the file manager"},
    {"in Spotlight", "in desktop search"},
    {"Spotlight", "desktop search"},
    {"Previews with Quick Look", "Opens a preview"},
    {"Quick Look", "Preview"},
    {"Mac apps", "apps"},
    {"Mac", "computer"},
}};

bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where a sentence begins, a replacement starts with a capital ("Keychain access was denied."
// becomes "Keyring access was denied.").
bool startsSentence(std::string_view text, std::size_t at) {
    if (at == 0) return true;
    if (at >= 2 && text[at - 1] == ' ') {
        const char before = text[at - 2];
        return before == '.' || before == '!' || before == '?';
    }
    return false;
}

// ⌘ and ⌃ both become Ctrl, so the two Control shortcuts of the product move to Alt; and
// Ctrl+Shift+U starts Unicode entry in GTK programs and IBus.
constexpr std::array<KeyOverride, 5> keyTable{{
    {"\u2303\u2318A", "Ctrl+Alt+A"},               // ⌃⌘A (Archive): Ctrl+A selects all
    {"\u21E7\u2318U", "Ctrl+Alt+U"},               // ⇧⌘U (Mark Read / Unread)
    {"\u23030", "Alt+0"},                          // ⌃0 (All Profiles), beside Alt+1…Alt+9
    {"\u23031\u2026\u23039", "Alt+1\u2026Alt+9"},  // ⌃1…⌃9 (profiles): Ctrl+1…Ctrl+9 are the favourites
    {"\u2303\u2318L", "Ctrl+Alt+Shift+L"},          // ⌃⌘L (Lock Corvane): Ctrl+Alt+L locks the desktop itself
}};

constexpr std::array<std::string_view, 17> reservedKeys{
    "Ctrl+A",      "Ctrl+C",        "Ctrl+V",        "Ctrl+X",          "Ctrl+Shift+U",
    "Ctrl+Alt+T",  "Ctrl+Alt+L",    "Ctrl+Alt+D",    "Ctrl+Alt+Delete", "Ctrl+Alt+Backspace",
    "Ctrl+Alt+Up", "Ctrl+Alt+Down", "Ctrl+Alt+Left", "Ctrl+Alt+Right",  "Ctrl+Alt+Tab",
    "Ctrl+Q",      "Ctrl+W",
};

constexpr std::string_view kEllipsis = "\u2026";

// Every key as the product draws it (none for a key it never draws), as this desktop names it
// (the names menu keys are written in), and the word read for it.
struct KeyWords {
    std::string_view glyph;
    std::string_view name;
    std::string_view spoken;
};
constexpr std::array<KeyWords, 22> kKeys{{
    {"\u2303", "Ctrl", "Control"},
    {"\u2318", "Ctrl", "Control"},
    {"\u2325", "Alt", "Alt"},
    {"\u21E7", "Shift", "Shift"},
    {"", "Super", "Super"},
    {"\u232B", "Backspace", "Backspace"},
    {"\u21A9", "Return", "Return"},
    {"\u23CE", "Return", "Return"},
    {"", "Enter", "Enter"},
    {"\u2191", "Up", "Up Arrow"},
    {"\u2193", "Down", "Down Arrow"},
    {"\u2190", "Left", "Left Arrow"},
    {"\u2192", "Right", "Right Arrow"},
    {"\u2423", "Space", "Space"},
    {" ", "Space", "Space"},
    {"\u21E5", "Tab", "Tab"},
    {"\u238B", "Escape", "Escape"},
    {"", "Delete", "Delete"},
    {"", "Home", "Home"},
    {"", "End", "End"},
    {"", "PgUp", "Page Up"},
    {"", "PgDown", "Page Down"},
}};

bool isModifierName(std::string_view name) { return name == "Ctrl" || name == "Alt" || name == "Shift"; }

// One shortcut of glyphs, such as "⇧⌘R", as "Ctrl+Shift+R".
std::string oneMenuKey(std::string_view glyphs) {
    bool ctrl = false, alt = false, shift = false;
    for (bool more = true; more;) {
        more = false;
        for (const KeyWords& m : kKeys) {
            if (m.glyph.empty() || !isModifierName(m.name) || !glyphs.starts_with(m.glyph)) continue;
            glyphs.remove_prefix(m.glyph.size());
            (m.name == "Ctrl" ? ctrl : m.name == "Alt" ? alt : shift) = true;
            more = true;
        }
    }
    std::string out;
    if (ctrl) out += "Ctrl+";
    if (alt) out += "Alt+";
    if (shift) out += "Shift+";
    for (const KeyWords& k : kKeys)
        if (!k.glyph.empty() && !isModifierName(k.name) && glyphs == k.glyph)
            return out + std::string(k.name);
    return out + std::string(glyphs);
}

}  // namespace

std::span<const Override> overrides() { return table; }

std::span<const KeyOverride> keyOverrides() { return keyTable; }

std::span<const std::string_view> desktopReservedKeys() { return reservedKeys; }

std::string menuKeys(std::string_view glyphs) {
    for (const KeyOverride& entry : keyTable)
        if (entry.from == glyphs) return std::string(entry.to);
    // Control with a digit picks a profile; here that is Alt with the digit, as Ctrl+1 to Ctrl+9
    // are the favourites.
    constexpr std::string_view control = "\u2303";
    if (glyphs.size() == control.size() + 1 && glyphs.starts_with(control) && glyphs.back() >= '0' && glyphs.back() <= '9')
        return "Alt+" + std::string(1, glyphs.back());
    const std::size_t dots = glyphs.find(kEllipsis);
    if (dots == std::string_view::npos) return oneMenuKey(glyphs);
    return oneMenuKey(glyphs.substr(0, dots)) + std::string(kEllipsis) +
           oneMenuKey(glyphs.substr(dots + kEllipsis.size()));
}

std::optional<std::string_view> spokenKeyName(std::string_view key) {
    for (const KeyWords& k : kKeys)
        if (k.name == key || (!k.glyph.empty() && k.glyph == key)) return k.spoken;
    return std::nullopt;
}

std::string spokenKeys(std::string_view glyphs) {
    const std::string shown = menuKeys(glyphs);
    std::string out;
    std::string_view rest = shown;
    while (!rest.empty()) {
        if (rest.starts_with(kEllipsis)) {
            out += " to ";
            rest.remove_prefix(kEllipsis.size());
            continue;
        }
        // One key of a chord: up to the next "+" or "…" (a "+" key itself comes last).
        std::size_t end = rest.find('+', 1);
        end = std::min(end, rest.find(kEllipsis, 1));
        const std::string_view key = rest.substr(0, end);
        out += spokenKeyName(key).value_or(key);
        rest.remove_prefix(key.size());
        if (rest.starts_with('+')) {
            out += ' ';
            rest.remove_prefix(1);
        }
    }
    return out;
}

std::string localized(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Override* hit = nullptr;
        if (i == 0 || !isWordByte(text[i - 1])) {
            for (const auto& entry : table) {
                if (text.substr(i).starts_with(entry.from)) {
                    const std::size_t end = i + entry.from.size();
                    if (end < text.size() && isWordByte(text[end])) continue;
                    hit = &entry;
                    break;
                }
            }
        }
        if (hit == nullptr) {
            out.push_back(text[i++]);
            continue;
        }
        const std::size_t start = out.size();
        out.append(hit->to);
        if (startsSentence(text, i)) out[start] = text::asciiUpper(out[start]);
        i += hit->from.size();
    }
    return out;
}

}  // namespace corvane::LinuxWording
