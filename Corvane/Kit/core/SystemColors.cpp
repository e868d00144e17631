/*
 * Fills the nine-entry table that color() indexes by token, with separate neutrals for dark and
 * light and the caller's accent unchanged in last place for both.
 */
#include "Kit/core/SystemColors.h"

namespace corvane {

SystemColors SystemColors::standard(bool isDark, KitColor accent) {
    // Order of TandrelThemeColor::Token.
    if (isDark) {
        // Entries are matched by position and share one type, so swapping two compiles but
        // exchanges the colours of two tokens.
        return SystemColors({KitColor::hex(0x1E1E1E), KitColor::hex(0x262628), KitColor::hex(0x2C2C2E),
                             KitColor::hex(0x2C2C2E), KitColor::hex(0xECECEE), KitColor::hex(0xAEAEB2),
                             KitColor::hex(0x8E8E93), KitColor::hex(0xFFFFFF, 0.12), accent});
    }
    return SystemColors({KitColor::hex(0xF5F5F7), KitColor::hex(0xEBEBF0), KitColor::hex(0xFFFFFF),
                         KitColor::hex(0xFFFFFF), KitColor::hex(0x1D1D1F), KitColor::hex(0x5E5E63),
                         KitColor::hex(0x8E8E93), KitColor::hex(0x000000, 0.1), accent});
}

}  // namespace corvane
