#pragma once
// The one table of wording overrides for this platform. Our user texts are written as the
// product's own words; where such a text names the Mac or one of its services ("this Mac",
// "Keychain", "Touch ID", ...), the Linux counterpart is said instead. Every fixed text that can
// name the platform goes through localized() before the user sees it, so a test of the final
// text checks what is really shown. Never pass user or server data through it.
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

}  // namespace corvane::LinuxWording
