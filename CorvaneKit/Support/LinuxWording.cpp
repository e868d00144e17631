#include "Support/LinuxWording.h"

#include <array>

#include "Support/Text.h"

namespace corvane::LinuxWording {

namespace {

// Longer phrases first: the first entry that matches at a position wins.
constexpr std::array<Override, 25> table{{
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

}  // namespace

std::span<const Override> overrides() { return table; }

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
