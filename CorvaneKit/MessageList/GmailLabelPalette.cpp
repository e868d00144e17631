/*
 * Picks a palette slot for a label, either by nearest colour or, when there is none, by a hash of
 * the name, so the same arguments give the same slot each time.
 */
#include "MessageList/GmailLabelPalette.h"

#include "MessageList/AccountPalette.h"
#include "MessageList/InkMath.h"
#include "Support/Text.h"

namespace corvane::GmailLabels {

std::size_t paletteIndex(std::string_view name, std::optional<std::uint32_t> color) {
    if (color) {
        std::size_t best = 0;
        double bestDistance = 0;
        for (std::size_t i = 0; i < AccountPalette::count; ++i) {
            const double distance = InkMath::distance(*color, AccountPalette::inks[i].light);
            // The first ink seeds the minimum; the strict comparison then leaves a tie with the
            // lower slot.
            if (i == 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text::lowercased(name)) {
        // Without the cast, bytes above 0x7F would sign-extend where char is signed and change the
        // slot of non-ASCII names.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return static_cast<std::size_t>(hash % AccountPalette::count);
}

}  // namespace corvane::GmailLabels
