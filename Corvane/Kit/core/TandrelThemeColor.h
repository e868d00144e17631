#pragma once
// The nine colour tokens views ask for. A token resolves to the chosen theme's colour for the
// appearance in force, or to the desktop's matching system colour when the theme has none.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "Kit/core/KitColor.h"
#include "Kit/core/TandrelPalette.h"

namespace corvane {

class SystemColors;
struct TandrelTheme;

struct TandrelThemeColor {
    enum class Token { background, sidebar, surface, elevated, text, textSecondary, textTertiary, separator, accent };

    static std::span<const Token> allTokens();
    // The case name: "background" ... "accent".
    static std::string_view rawValue(Token token);
    // Exactly a case name, case-sensitive.
    static std::optional<Token> tokenFromRaw(std::string_view raw);

    // The palette's own field for the token (`text` for the separator) is present.
    static bool hasColor(const TandrelPalette& palette, Token token);
    // The palette's colour (the separator: text at the separator opacity), else the system colour.
    static KitColor resolve(Token token, const TandrelPalette& palette, const SystemColors& system);
    // As resolve(), with `fallback` in place of the system colour.
    static KitColor resolve(Token token, const TandrelPalette& palette, KitColor fallback);
    // The palette a view inside a themed root with `themeID` uses in the appearance.
    static const TandrelPalette& palette(std::string_view themeID, bool isDark);
};

}  // namespace corvane
