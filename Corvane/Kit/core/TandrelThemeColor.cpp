/*
 * Turns a colour token into a colour in two steps: field() picks the palette's optional value, and
 * resolve() uses it or the fallback. The overload taking SystemColors looks up the desktop's
 * colour first and passes it on as that fallback. The conversions to and from text rely on arrays
 * kept in enum order.
 */
#include "Kit/core/TandrelThemeColor.h"

#include "Kit/core/SystemColors.h"
#include "Kit/core/TandrelTheme.h"

namespace corvane {

namespace {

using Token = TandrelThemeColor::Token;

constexpr std::array<Token, 9> tokens = {Token::background, Token::sidebar, Token::surface,
                                         Token::elevated, Token::text, Token::textSecondary,
                                         Token::textTertiary, Token::separator, Token::accent};
// Must match the order of both the Token enum and tokens: rawValue() indexes by the enum's value,
// and tokenFromRaw() uses one index for both arrays.
constexpr std::array<std::string_view, 9> names = {"background", "sidebar", "surface", "elevated", "text",
                                                   "textSecondary", "textTertiary", "separator", "accent"};

// Returns a reference into the palette, so it is valid only as long as the palette passed in.
const std::optional<std::uint32_t>& field(const TandrelPalette& palette, Token token) {
    switch (token) {
        case Token::background: return palette.background;
        case Token::sidebar: return palette.sidebar;
        case Token::surface: return palette.surface;
        case Token::elevated: return palette.elevated;
        case Token::text:
        case Token::separator: return palette.text;
        case Token::textSecondary: return palette.textSecondary;
        case Token::textTertiary: return palette.textTertiary;
        case Token::accent: break;
    }
    return palette.accent;
}

}  // namespace

std::span<const Token> TandrelThemeColor::allTokens() { return tokens; }

std::string_view TandrelThemeColor::rawValue(Token token) { return names[std::size_t(token)]; }

std::optional<Token> TandrelThemeColor::tokenFromRaw(std::string_view raw) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == raw) return tokens[i];
    }
    return std::nullopt;
}

bool TandrelThemeColor::hasColor(const TandrelPalette& palette, Token token) {
    return field(palette, token).has_value();
}

KitColor TandrelThemeColor::resolve(Token token, const TandrelPalette& palette, KitColor fallback) {
    const auto& own = field(palette, token);
    // The fallback is returned as it is; the separator opacity is not applied to it.
    if (!own) return fallback;
    // For graphite in light, text is 0x1D1D1F at 1.0 and the separator the same colour at 0.1.
    return KitColor::hex(*own, token == Token::separator ? palette.separatorOpacity : 1.0);
}

KitColor TandrelThemeColor::resolve(Token token, const TandrelPalette& palette, const SystemColors& system) {
    return resolve(token, palette, system.color(token));
}

const TandrelPalette& TandrelThemeColor::palette(std::string_view themeID, bool isDark) {
    return TandrelTheme::theme(themeID).palette(isDark);
}

}  // namespace corvane
