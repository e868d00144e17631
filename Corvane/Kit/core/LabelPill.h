#pragma once
// One label as a tinted capsule: an optional symbol, the text, an optional remove button.
#include <string>
#include <string_view>

namespace corvane {

struct LabelPill {
    enum class Size { small, regular };

    struct Metrics {
        double height, leading, trailing, symbolSize, markSize;
    };
    // The trailing padding shrinks to 3 points after the remove mark.
    static constexpr Metrics metrics(Size size, bool removable) {
        double leading = size == Size::regular ? 8 : 6;
        return {size == Size::regular ? 22.0 : 18.0, leading, removable ? 3 : leading,
                size == Size::regular ? 10.5 : 9, size == Size::regular ? 8.5 : 7.5};
    }
    // The wash behind the text: the foreground at 0.22 on a selected row, else 0.12.
    static constexpr double fillOpacity(bool onSelectedRow) { return onSelectedRow ? 0.22 : 0.12; }
    // The remove button's tooltip, also the named accessibility action.
    static std::string removeTitle(std::string_view text) { return "Remove " + std::string(text); }
};

}  // namespace corvane
