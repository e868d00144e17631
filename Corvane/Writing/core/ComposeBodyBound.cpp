#include "Writing/core/ComposeBodyBound.h"

#include <algorithm>

namespace corvane {

ComposeBodyBound::Split ComposeBodyBound::split(std::string_view text, std::size_t longestLine, std::size_t mostText) {
    std::size_t cut = std::min(text.size(), mostText);
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < cut; ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lineStart = i + 1;
        } else if (i - lineStart >= longestLine) {
            cut = i;
            break;
        }
    }
    if (cut == text.size()) return {text, {}};
    // Back to the start of a character, and before the CR of a CR LF.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    if (cut > 0 && text[cut] == '\n' && text[cut - 1] == '\r') --cut;
    return {text.substr(0, cut), text.substr(cut)};
}

}  // namespace corvane
