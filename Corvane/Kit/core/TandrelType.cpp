/*
 * Holds the type scale as a table and answers lookups by style, by name and by size. spec() and
 * rawValue() index the table with the style's enum value, styleFromRaw() scans it for the name,
 * and nearest() walks a separate list of size limits. All of it is constexpr data, so the span,
 * views and references handed out stay valid for the whole run.
 */
#include "Kit/core/TandrelType.h"

namespace corvane {

namespace {

using Style = TandrelType::Style;
using W = TandrelFontWeight;
using D = TandrelFontDesign;

struct Row {
    Style style;
    std::string_view name;
    TandrelTypeStyle spec;
};

// The rows must be in the order of the Style enum, whose value is the index; a row out of place
// would give a style another one's name and figures.
constexpr std::array<Row, 16> rows = {{
    {Style::display, "display", {32, W::bold, D::standard, 38, -0.6, false}},
    {Style::largeTitle, "largeTitle", {26, W::semibold, D::standard, 32, -0.4, false}},
    {Style::title, "title", {20, W::semibold, D::standard, 25, -0.25, false}},
    {Style::title2, "title2", {17, W::semibold, D::standard, 22, -0.1, false}},
    {Style::title3, "title3", {15, W::semibold, D::standard, 20, 0, false}},
    {Style::headline, "headline", {13, W::semibold, D::standard, 18, 0, false}},
    {Style::body, "body", {13, W::regular, D::standard, 18, 0, false}},
    {Style::reading, "reading", {14, W::regular, D::standard, 21, 0, false}},
    {Style::callout, "callout", {12, W::regular, D::standard, 16, 0, false}},
    {Style::subheadline, "subheadline", {11, W::regular, D::standard, 14, 0, false}},
    {Style::sectionLabel, "sectionLabel", {11, W::semibold, D::standard, 14, 0, false}},
    {Style::footnote, "footnote", {10, W::regular, D::standard, 13, 0, false}},
    {Style::caption, "caption", {10, W::medium, D::standard, 13, 0, false}},
    {Style::mono, "mono", {12, W::regular, D::monospaced, 17, 0, false}},
    {Style::monoSmall, "monoSmall", {11, W::regular, D::monospaced, 15, 0, false}},
    {Style::numeral, "numeral", {22, W::semibold, D::standard, 26, -0.2, true}},
}};

// Filled from rows at compile time, so the list cannot drift from the table.
constexpr std::array<Style, 16> styles = [] {
    std::array<Style, 16> out{};
    for (std::size_t i = 0; i < rows.size(); ++i) out[i] = rows[i].style;
    return out;
}();

// Upper bounds (exclusive), with the plain and the emphasised style below each.
struct Step {
    double below;
    Style plain;
    Style emphasized;
};
// The limits must rise, because nearest() stops at the first one above the size. numeral, mono and
// monoSmall are in no step, so nearest() never returns them.
constexpr std::array<Step, 9> steps = {{
    {10.75, Style::footnote, Style::caption},
    {11.75, Style::subheadline, Style::sectionLabel},
    {12.75, Style::callout, Style::callout},
    {13.75, Style::body, Style::headline},
    {14.75, Style::reading, Style::headline},
    {16.5, Style::title3, Style::title3},
    {18.5, Style::title2, Style::title2},
    {23.5, Style::title, Style::title},
    {29, Style::largeTitle, Style::largeTitle},
}};

}  // namespace

std::span<const Style> TandrelType::allStyles() { return styles; }

std::string_view TandrelType::rawValue(Style style) { return rows[std::size_t(style)].name; }

std::optional<Style> TandrelType::styleFromRaw(std::string_view raw) {
    for (const auto& row : rows) {
        if (row.name == raw) return row.style;
    }
    return std::nullopt;
}

const TandrelTypeStyle& TandrelType::spec(Style style) { return rows[std::size_t(style)].spec; }

// Size 13 is not below 12.75 but is below 13.75, so it gives body, or headline when emphasised. A
// size equal to a limit belongs to the next step: 10.75 gives subheadline. Zero and negative sizes
// give the first step.
Style TandrelType::nearest(double size, bool emphasized) {
    for (const auto& step : steps) {
        if (size < step.below) return emphasized ? step.emphasized : step.plain;
    }
    // Reached from 29 upwards, where emphasis makes no difference.
    return Style::display;
}

}  // namespace corvane
