#pragma once
// A theme: a stable id, a display name and one or two palettes. A theme with only one palette
// forces that appearance on the app. The kit ships eight; an unknown id resolves to "system".
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Kit/core/TandrelPalette.h"

namespace corvane {

struct TandrelTheme {
    std::string id;
    std::string name;
    std::optional<TandrelPalette> light;
    std::optional<TandrelPalette> dark;

    // The palette for the appearance, or the one the theme has when it lacks that one.
    const TandrelPalette& palette(bool isDark) const;
    // Light-only or dark-only.
    bool isSingleAppearance() const { return !light || !dark; }

    // The eight built-in themes, in the order of the appearance settings' swatches.
    static std::span<const TandrelTheme> all();
    // The built-in theme whose id equals `id` exactly, else the system theme.
    static const TandrelTheme& theme(std::string_view id);

    static const TandrelTheme& system();
    static const TandrelTheme& graphite();
    static const TandrelTheme& rosePine();
    static const TandrelTheme& paper();
    static const TandrelTheme& solarizedLight();
    static const TandrelTheme& midnight();
    static const TandrelTheme& nord();
    static const TandrelTheme& solarizedDark();

    friend bool operator==(const TandrelTheme&, const TandrelTheme&) = default;
};

}  // namespace corvane
