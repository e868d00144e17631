/*
 * Maps raw weight numbers and design names to their enum values and derives variants of a text
 * style. Each variant method changes and returns a copy, so calls can be chained and a shared
 * style stays as it was. Input out of range gives nothing, the unchanged style or zero spacing,
 * not an error.
 */
#include "Kit/core/TandrelTypeStyle.h"

#include <cmath>

namespace corvane {

std::optional<TandrelFontWeight> fontWeightFromRaw(int raw) {
    for (auto weight : allFontWeights) {
        if (int(weight) == raw) return weight;
    }
    return std::nullopt;
}

std::string_view rawValue(TandrelFontDesign design) {
    switch (design) {
        case TandrelFontDesign::rounded: return "rounded";
        case TandrelFontDesign::monospaced: return "monospaced";
        case TandrelFontDesign::standard: break;
    }
    return "standard";
}

std::optional<TandrelFontDesign> fontDesignFromRaw(std::string_view raw) {
    // Matching through rawValue keeps both directions in step; a new design must join this list
    // too.
    for (auto design : {TandrelFontDesign::standard, TandrelFontDesign::rounded, TandrelFontDesign::monospaced}) {
        if (rawValue(design) == raw) return design;
    }
    return std::nullopt;
}

TandrelTypeStyle TandrelTypeStyle::withWeight(TandrelFontWeight w) const {
    auto copy = *this;
    copy.weight = w;
    return copy;
}

TandrelTypeStyle TandrelTypeStyle::withDesign(TandrelFontDesign d) const {
    auto copy = *this;
    copy.design = d;
    return copy;
}

TandrelTypeStyle TandrelTypeStyle::withTabularDigits(bool on) const {
    auto copy = *this;
    copy.tabularDigits = on;
    return copy;
}

TandrelTypeStyle TandrelTypeStyle::scaled(double factor) const {
    // The negated test also catches NaN, which "factor <= 0" would let through.
    if (!(factor > 0) || factor == 1) return *this;
    auto copy = *this;
    copy.size = size * factor;
    // Doubling before rounding gives half-point steps: 18 at factor 1.1 is 39.6, rounded to 40,
    // halved to 20.
    copy.lineHeight = std::round(2 * factor * lineHeight) / 2;  // std::round takes halves away from zero
    copy.tracking = tracking * factor;
    return copy;
}

double TandrelTypeStyle::lineSpacing(double scale, std::optional<double> naturalLineHeight) const {
    // A height passed in must already be scaled, as only the fallback applies `scale`. Size 13 at
    // scale 1 gives 15.6, so a line height of 18 leaves 2.4.
    double natural = naturalLineHeight.value_or(size * scale * defaultLineHeightMultiple);
    double spacing = scale * lineHeight - natural;
    return spacing >= 0 ? spacing : 0;  // a NaN fails the test too
}

}  // namespace corvane
