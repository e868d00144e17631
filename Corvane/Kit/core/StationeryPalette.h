#pragma once
// The app's named colours. Ten follow the chosen theme: under "system" they show the app's own
// light, dark and high-contrast values, under any other theme each is bound to a kit token that
// the theme may recolour. Six hues and three desktop colours are fixed. The desktop's accent (the
// palette's Highlight) stands in for the system accent, selection and focus colours.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "Kit/core/KitColor.h"
#include "Kit/core/TandrelThemeColor.h"
#include "MessageList/InkAppearance.h"

namespace corvane {

struct TandrelTheme;

enum class StationeryColor { page, deep, card, ink, inkSoft, inkFaint, rule, accent, accentWash, selection };

enum class FixedColor { alert, replyLater, setAside, success, snoozed, screener, flag, selectedRow, focusRing };

// One themed colour as built for one theme id: it still resolves per appearance and accent.
class ThemedColor {
public:
    ThemedColor(StationeryColor color, bool themed) : color_(color), themed_(themed) {}
    // The colour in `appearance`, with the desktop's `systemAccent` and the current theme.
    KitColor resolve(InkAppearance appearance, KitColor systemAccent, const TandrelTheme& theme) const;

private:
    StationeryColor color_;
    bool themed_;  // built under a theme other than "system"
};

class StationeryPalette {
public:
    static std::span<const StationeryColor> allColors();
    // "page", "inkSoft" ...: the colour's name, also the second half of its cache key.
    static std::string_view name(StationeryColor color);
    static std::optional<StationeryColor> colorFromName(std::string_view name);
    // The kit token the colour is bound to under a theme other than "system".
    static TandrelThemeColor::Token token(StationeryColor color);
    // The app's own value under "system" (the accent-based three from `systemAccent`).
    static KitColor base(StationeryColor color, InkAppearance appearance, KitColor systemAccent);

    // The colour for `themeID`, built once per theme id and colour and kept for the process.
    static const ThemedColor& themed(StationeryColor color, std::string_view themeID);
    // How many themed colours were built so far (each key once).
    static std::size_t builtCount();

    static std::string_view name(FixedColor color);
    static KitColor fixed(FixedColor color, bool isDark, KitColor systemAccent);

    // The account ink at `index`, wrapped into the palette's 24 entries (negative indices too).
    static KitColor account(long long index, InkAppearance appearance);
    static std::string_view accountName(long long index);
};

}  // namespace corvane
