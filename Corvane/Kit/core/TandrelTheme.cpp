/*
 * Holds the built-in themes in one table and finds them by id or by position. The table is built
 * on first use and lives until the program ends, so the references and the span handed out stay
 * valid. theme() compares ids in table order and falls back to the first entry; palette() then
 * picks the side to draw with.
 */
#include "Kit/core/TandrelTheme.h"

#include <array>

namespace corvane {

namespace {

// Takes the colours in the field order of TandrelPalette. They are all plain integers, so two
// swapped arguments would still compile.
TandrelPalette palette(bool isDark, std::uint32_t background, std::uint32_t sidebar, std::uint32_t surface,
                       std::uint32_t elevated, std::uint32_t text, std::uint32_t textSecondary,
                       std::uint32_t textTertiary, std::uint32_t accent, double separatorOpacity) {
    return {isDark, background, sidebar, surface, elevated, text, textSecondary, textTertiary, accent, separatorOpacity};
}

// No colours: every token shows the desktop's.
TandrelPalette systemPalette(bool isDark) {
    TandrelPalette palette;
    palette.isDark = isDark;
    return palette;
}

const std::array<TandrelTheme, 8>& builtIn() {
    // A function-local static is initialised once, even with several threads, and is ready for
    // other statics that need a theme while they are being built. In each entry the light palette
    // comes before the dark one, and nullopt marks the side a theme lacks.
    static const std::array<TandrelTheme, 8> themes = {{
        {"system", "Default", systemPalette(false), systemPalette(true)},
        {"graphite", "Graphite",
         palette(false, 0xF5F5F6, 0xECECEE, 0xFFFFFF, 0xFFFFFF, 0x1D1D1F, 0x5F5F66, 0x8A8A92, 0x5B5B66, 0.1),
         palette(true, 0x1A1A1C, 0x202023, 0x26262A, 0x2E2E33, 0xECECEE, 0xA2A2AA, 0x74747C, 0xA8A8B3, 0.1)},
        {"rose-pine", "Ros\u00e9 Pine",
         palette(false, 0xFAF4ED, 0xF2E9E1, 0xFFFAF3, 0xFFFFFF, 0x464261, 0x6E6A86, 0x8F8AA3, 0x907AA9, 0.11),
         palette(true, 0x232136, 0x1F1D30, 0x2A273F, 0x393552, 0xE0DEF4, 0xB1ADCA, 0x8682A0, 0xC4A7E7, 0.1)},
        {"paper", "Paper",
         palette(false, 0xFBF8F1, 0xF3EEE2, 0xFFFDF8, 0xFFFFFF, 0x2B2722, 0x6B645A, 0x968E82, 0xB4572E, 0.11),
         std::nullopt},
        {"solarized-light", "Solarized Light",
         palette(false, 0xFDF6E3, 0xEEE8D5, 0xFFFBEF, 0xFFFDF5, 0x073642, 0x566C73, 0x7D8B8C, 0x268BD2, 0.12),
         std::nullopt},
        {"midnight", "Midnight", std::nullopt,
         palette(true, 0x0B0E14, 0x0F131B, 0x141924, 0x1A2030, 0xE2E8F4, 0x9AA5BA, 0x6B768C, 0x7AA2FF, 0.1)},
        {"nord", "Nord", std::nullopt,
         palette(true, 0x2E3440, 0x292E39, 0x343B49, 0x3B4252, 0xECEFF4, 0xB4BCCB, 0x8590A6, 0x88C0D0, 0.1)},
        {"solarized-dark", "Solarized Dark", std::nullopt,
         palette(true, 0x002B36, 0x00252F, 0x073642, 0x0B3F4C, 0xEEE8D5, 0xA3B1B2, 0x7A8D90, 0x2AA198, 0.12)},
    }};
    return themes;
}

}  // namespace

const TandrelPalette& TandrelTheme::palette(bool isDark) const {
    // At least one palette must be present, as in every built-in theme, because the fallback is
    // dereferenced unchecked. "paper" asked for dark gives its light palette.
    if (isDark) return dark ? *dark : *light;
    return light ? *light : *dark;
}

std::span<const TandrelTheme> TandrelTheme::all() { return builtIn(); }

const TandrelTheme& TandrelTheme::theme(std::string_view id) {
    for (const auto& theme : builtIn()) {
        if (theme.id == id) return theme;
    }
    return system();
}

// These indexes must follow the table: a theme inserted before "nord" would be what nord()
// returns. Entry 0 must stay the system theme, as theme() falls back to it.
const TandrelTheme& TandrelTheme::system() { return builtIn()[0]; }
const TandrelTheme& TandrelTheme::graphite() { return builtIn()[1]; }
const TandrelTheme& TandrelTheme::rosePine() { return builtIn()[2]; }
const TandrelTheme& TandrelTheme::paper() { return builtIn()[3]; }
const TandrelTheme& TandrelTheme::solarizedLight() { return builtIn()[4]; }
const TandrelTheme& TandrelTheme::midnight() { return builtIn()[5]; }
const TandrelTheme& TandrelTheme::nord() { return builtIn()[6]; }
const TandrelTheme& TandrelTheme::solarizedDark() { return builtIn()[7]; }

}  // namespace corvane
