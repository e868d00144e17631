/*
 * Answers from the built-in themes and holds no state; each function resolves the id itself, so an
 * unknown one behaves as "system".
 */
#include "Kit/core/TandrelThemed.h"

#include "Kit/core/TandrelTheme.h"

namespace corvane {

std::string_view TandrelThemed::publishedThemeID(std::string_view themeID) {
    // The view points into the built-in table, not at the argument, so it outlives the caller's
    // string.
    return TandrelTheme::theme(themeID).id;
}

std::optional<ForcedAppearance> TandrelThemed::preferredScheme(std::string_view themeID, TandrelAppearanceMode mode) {
    const auto& theme = TandrelTheme::theme(themeID);
    // Checked before the mode: "paper" gives light even when the mode is dark.
    if (!theme.light) return ForcedAppearance::dark;
    if (!theme.dark) return ForcedAppearance::light;
    switch (mode) {
        case TandrelAppearanceMode::light: return ForcedAppearance::light;
        case TandrelAppearanceMode::dark: return ForcedAppearance::dark;
        case TandrelAppearanceMode::system: break;
    }
    return std::nullopt;
}

std::optional<KitColor> TandrelThemed::tint(std::string_view themeID, bool isDark) {
    const auto& palette = TandrelTheme::theme(themeID).palette(isDark);
    if (!palette.accent) return std::nullopt;
    return KitColor::hex(*palette.accent);
}

}  // namespace corvane
