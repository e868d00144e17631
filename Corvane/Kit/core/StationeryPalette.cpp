/*
 * Resolves named colours from two constant tables, one for colours that follow the theme and one
 * for fixed ones. A themed colour is fetched through a mutex-guarded cache, and the cached object
 * holds no colour value, only which colour it is and whether a theme applies. Its resolve() takes
 * the appearance, accent and theme at each use, computes the app's own value with base(), and
 * passes that as the fallback when a theme's token is looked up. Account colours come from
 * AccountPalette instead.
 */
#include "Kit/core/StationeryPalette.h"

#include "Kit/core/TandrelTheme.h"
#include "Kit/core/TandrelThemeStore.h"
#include "MessageList/AccountPalette.h"

namespace corvane {

namespace {

using Token = TandrelThemeColor::Token;

// A row's base value comes either from the four hex values or from accentAlpha applied to the
// accent, never from both.
struct ColorRow {
    StationeryColor color;
    std::string_view name;
    Token token;
    std::uint32_t light, dark, lightContrast, darkContrast;  // unused by the three accent-based colours
    std::array<double, 4> accentAlpha;                       // light, dark, HC light, HC dark; 0: not accent-based
    double themedOpacity;                                    // further opacity under another theme
};

// Rows are found by casting the enum to an index, so their order must match StationeryColor; a
// misplaced row would give one colour another's values.
constexpr std::array<ColorRow, 10> rows = {{
    {StationeryColor::page, "page", Token::background, 0xFFFFFF, 0x1E1E1E, 0xFFFFFF, 0x1E1E1E, {}, 1},
    {StationeryColor::deep, "deep", Token::sidebar, 0xF5F5F7, 0x262628, 0xEBEBF0, 0x2C2C2E, {}, 1},
    {StationeryColor::card, "card", Token::surface, 0xFFFFFF, 0x2C2C2E, 0xFFFFFF, 0x2C2C2E, {}, 1},
    {StationeryColor::ink, "ink", Token::text, 0x1D1D1F, 0xECECEE, 0x000000, 0xFFFFFF, {}, 1},
    {StationeryColor::inkSoft, "inkSoft", Token::textSecondary, 0x5E5E63, 0xAEAEB2, 0x3A3A3C, 0xD1D1D6, {}, 1},
    {StationeryColor::inkFaint, "inkFaint", Token::textTertiary, 0x6E6E73, 0x98989D, 0x48484A, 0xC7C7CC, {}, 1},
    {StationeryColor::rule, "rule", Token::separator, 0xE5E5EA, 0x38383A, 0x8E8E93, 0x8E8E93, {}, 1},
    {StationeryColor::accent, "accent", Token::accent, 0, 0, 0, 0, {1, 1, 1, 1}, 1},
    {StationeryColor::accentWash, "accentWash", Token::accent, 0, 0, 0, 0, {0.10, 0.20, 0.18, 0.28}, 0.16},
    {StationeryColor::selection, "selection", Token::accent, 0, 0, 0, 0, {0.16, 0.30, 0.24, 0.38}, 0.20},
}};

// Copied from the table at compile time, so the list behind allColors() keeps the same order and
// entries as the rows.
constexpr std::array<StationeryColor, 10> colors = [] {
    std::array<StationeryColor, 10> out{};
    for (std::size_t i = 0; i < rows.size(); ++i) out[i] = rows[i].color;
    return out;
}();

// Rows of this type are indexed by FixedColor's value, so their order must follow that enum.
struct FixedRow {
    std::string_view name;
    std::uint32_t light, dark;
};
// flag is the desktop-neutral orange; selectedRow and focusRing take the accent (0 here).
constexpr std::array<FixedRow, 9> fixedRows = {{
    {"alert", 0xD70015, 0xFF6961},
    {"replyLater", 0xC93400, 0xFFB340},
    {"setAside", 0x248A3D, 0x30D158},
    {"success", 0x248A3D, 0x30D158},
    {"snoozed", 0x8944AB, 0xDA8FFF},
    {"screener", 0x007D8F, 0x5AC8DC},
    {"flag", 0xFF9500, 0xFF9F0A},
    {"selectedRow", 0, 0},
    {"focusRing", 0, 0},
}};

// The index serves both accentAlpha and the values array in base(), so all three must keep one
// order: light 0, dark 1, light contrast 2, dark contrast 3.
std::size_t slot(InkAppearance appearance) {
    switch (appearance) {
        case InkAppearance::dark: return 1;
        case InkAppearance::lightContrast: return 2;
        case InkAppearance::darkContrast: return 3;
        case InkAppearance::light: break;
    }
    return 0;
}

// The lock covers both the map and the count; hold it before touching either.
struct Cache {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<ThemedColor>, std::less<>> colors;
    std::size_t built = 0;
};

Cache& cache() {
    static Cache* instance = new Cache;  // never freed: colours are read until the process ends
    return *instance;
}

}  // namespace

KitColor ThemedColor::resolve(InkAppearance appearance, KitColor systemAccent, const TandrelTheme& theme) const {
    auto fallback = StationeryPalette::base(color_, appearance, systemAccent);
    if (!themed_) return fallback;
    const auto& row = rows[std::size_t(color_)];
    // The theme's palette is chosen by dark or light alone, so a high-contrast appearance makes a
    // difference only through the fallback.
    auto resolved = TandrelThemeColor::resolve(row.token, theme.palette(appearance.isDark()), fallback);
    // Scales the alpha already there instead of replacing it: an accent resolved at alpha 1 ends
    // at 0.16 for accentWash and 0.20 for selection.
    return row.themedOpacity == 1 ? resolved : resolved.withAlpha(resolved.alpha * row.themedOpacity);
}

std::span<const StationeryColor> StationeryPalette::allColors() { return colors; }

std::string_view StationeryPalette::name(StationeryColor color) { return rows[std::size_t(color)].name; }

std::optional<StationeryColor> StationeryPalette::colorFromName(std::string_view name) {
    for (const auto& row : rows) {
        // The match is exact and case-sensitive, so "inkSoft" is found and "inksoft" gives none.
        if (row.name == name) return row.color;
    }
    return std::nullopt;
}

TandrelThemeColor::Token StationeryPalette::token(StationeryColor color) { return rows[std::size_t(color)].token; }

KitColor StationeryPalette::base(StationeryColor color, InkAppearance appearance, KitColor systemAccent) {
    const auto& row = rows[std::size_t(color)];
    auto i = slot(appearance);
    // The light alpha alone marks a row as accent-based, so such a row needs it above 0. For
    // selection in dark contrast the slot is 3 and the accent gets alpha 0.38.
    if (row.accentAlpha[0] > 0) return systemAccent.withAlpha(row.accentAlpha[i]);
    std::array<std::uint32_t, 4> values = {row.light, row.dark, row.lightContrast, row.darkContrast};
    return KitColor::hex(values[i]);
}

const ThemedColor& StationeryPalette::themed(StationeryColor color, std::string_view themeID) {
    // No colour name contains a dot, so two different pairs of theme id and colour can't produce
    // the same key.
    std::string key = std::string(themeID) + "." + std::string(name(color));
    auto& c = cache();
    // Held from lookup to insertion, so two threads asking for the same key can't both build it.
    std::lock_guard guard(c.lock);
    auto found = c.colors.find(key);
    if (found != c.colors.end()) return *found->second;
    ++c.built;
    auto made = std::make_unique<ThemedColor>(color, themeID != TandrelThemeStore::defaultThemeID);
    // The object sits on the heap behind a unique_ptr and no entry is erased, so the returned
    // reference stays valid after the lock is released and the map grows.
    return *c.colors.emplace(std::move(key), std::move(made)).first->second;
}

std::size_t StationeryPalette::builtCount() {
    auto& c = cache();
    std::lock_guard guard(c.lock);
    return c.built;
}

std::string_view StationeryPalette::name(FixedColor color) { return fixedRows[std::size_t(color)].name; }

KitColor StationeryPalette::fixed(FixedColor color, bool isDark, KitColor systemAccent) {
    // Must come before the table lookup, where both colours hold only 0.
    if (color == FixedColor::selectedRow || color == FixedColor::focusRing) return systemAccent;
    const auto& row = fixedRows[std::size_t(color)];
    return KitColor::hex(isDark ? row.dark : row.light);
}

KitColor StationeryPalette::account(long long index, InkAppearance appearance) {
    return KitColor::hex(AccountPalette::ink(index).color(appearance));
}

std::string_view StationeryPalette::accountName(long long index) { return AccountPalette::ink(index).name; }

}  // namespace corvane
