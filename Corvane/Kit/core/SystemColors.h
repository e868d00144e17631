#pragma once
// The desktop's colour for each token in one appearance: what the system theme shows. Linux
// desktops publish only an accent (the palette's Highlight), so the neutrals are the kit's own,
// close to what GNOME and KDE draw; the accent is the desktop's.
#include <array>

#include "Kit/core/KitColor.h"
#include "Kit/core/TandrelThemeColor.h"

namespace corvane {

class SystemColors {
public:
    // The kit's neutrals for the appearance with the desktop's `accent`.
    static SystemColors standard(bool isDark, KitColor accent);

    KitColor color(TandrelThemeColor::Token token) const { return colors_[std::size_t(token)]; }

private:
    explicit SystemColors(std::array<KitColor, 9> colors) : colors_(colors) {}
    std::array<KitColor, 9> colors_;
};

}  // namespace corvane
