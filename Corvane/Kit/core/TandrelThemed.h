#pragma once
// What a themed window root asks for: the theme id its views resolve against, the appearance it
// prefers and the tint its controls take.
#include <optional>
#include <string_view>

#include "Kit/core/KitColor.h"
#include "Kit/core/TandrelAppearanceMode.h"
#include "Kit/core/TandrelThemeStore.h"

namespace corvane {

struct TandrelThemed {
    // The id published to the views: an unknown id is published as "system".
    static std::string_view publishedThemeID(std::string_view themeID);
    // A single-palette theme prefers its appearance; otherwise the mode, `system` preferring none.
    static std::optional<ForcedAppearance> preferredScheme(std::string_view themeID, TandrelAppearanceMode mode);
    // The palette's accent for the appearance, or none to keep the desktop's.
    static std::optional<KitColor> tint(std::string_view themeID, bool isDark);
};

}  // namespace corvane
