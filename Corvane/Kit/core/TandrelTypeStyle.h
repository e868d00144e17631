#pragma once
// One text style of the scale (TandrelTypeSpec).
// How one text style looks: size, weight, design, line height, tracking and whether digits are
// tabular, all in points at scale 1. Plain values; variants are copies.
#include <array>
#include <optional>
#include <string_view>

namespace corvane {

enum class TandrelFontWeight { regular = 400, medium = 500, semibold = 600, bold = 700 };
inline constexpr std::array<TandrelFontWeight, 4> allFontWeights = {
    TandrelFontWeight::regular, TandrelFontWeight::medium, TandrelFontWeight::semibold, TandrelFontWeight::bold};
// Exactly 400, 500, 600 or 700.
std::optional<TandrelFontWeight> fontWeightFromRaw(int raw);

enum class TandrelFontDesign { standard, rounded, monospaced };
// Exactly "standard", "rounded" or "monospaced".
std::optional<TandrelFontDesign> fontDesignFromRaw(std::string_view raw);
std::string_view rawValue(TandrelFontDesign design);

struct TandrelTypeStyle {
    double size = 13;
    TandrelFontWeight weight = TandrelFontWeight::regular;
    TandrelFontDesign design = TandrelFontDesign::standard;
    double lineHeight = 18;
    double tracking = 0;
    bool tabularDigits = false;

    // The ratio of natural line height to size assumed when the font's own is not known.
    static constexpr double defaultLineHeightMultiple = 1.2;

    double lineHeightMultiple() const { return lineHeight / size; }
    double relativeTracking() const { return tracking / size; }

    TandrelTypeStyle withWeight(TandrelFontWeight w) const;
    TandrelTypeStyle withDesign(TandrelFontDesign d) const;
    TandrelTypeStyle withTabularDigits(bool on) const;
    // Size and tracking times `factor`, the line height to the nearest half point; a factor that
    // is 1, not above 0 or not a number leaves the style as it is.
    TandrelTypeStyle scaled(double factor) const;
    // The extra space between lines that puts baselines lineHeight x scale apart, given the font's
    // natural line height (size x scale x 1.2 when absent); never negative.
    double lineSpacing(double scale, std::optional<double> naturalLineHeight = std::nullopt) const;

    // Numbers compare as numbers: a field that is not a number makes the style unequal to all.
    friend bool operator==(const TandrelTypeStyle&, const TandrelTypeStyle&) = default;
};

}  // namespace corvane
