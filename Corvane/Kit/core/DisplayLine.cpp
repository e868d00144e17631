#include "Kit/core/DisplayLine.h"

#include "Support/Text.h"

namespace corvane::DisplayLine {

std::string of(std::string_view text) {
    // A character of more than this many bytes is no text a person wrote: looking no further than
    // this keeps the cut's cost bounded whatever the text's length.
    constexpr std::size_t bytesLooked = shownCharacters * 64;
    std::string_view looked = text.substr(0, bytesLooked);
    // Ends on a scalar's boundary (a cut through a UTF-8 sequence would count as a character).
    while (looked.size() < text.size() && !looked.empty() &&
           (static_cast<unsigned char>(text[looked.size()]) & 0xC0) == 0x80)
        looked.remove_suffix(1);
    std::string shown = text::characterPrefix(looked, shownCharacters);
    if (shown.size() == text.size()) return shown;
    return shown + "…";
}

}  // namespace corvane::DisplayLine
