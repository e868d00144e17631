#pragma once
// Tells simple HTML mail (text, a few links, a signature) from designed mail (newsletters,
// receipts, marketing layouts) by counting layout signals in one pass over the bytes and weighing
// them into a score; 4 or more is designed. Only simple mail may be recoloured for a dark page.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Reader/HTMLDesign.h"

namespace corvane::HTMLDesignDetector {

// The counted layout signals.
struct Signals {
    std::int64_t tables = 0;            // table start tags
    std::int64_t sizedTables = 0;       // tables at least 300 wide or 90 percent
    std::int64_t bgcolors = 0;          // bgcolor attributes with a colour that is not neutral
    std::int64_t backgroundImages = 0;  // background attributes, style pictures, style elements with one
    std::int64_t styledElements = 0;    // start tags other than style with a style attribute
    std::int64_t coloredBackgrounds = 0;  // style attributes with a background colour that is not neutral
    std::int64_t largeImages = 0;       // img start tags at least 200 wide
    std::int64_t styleBytes = 0;        // UTF-8 length of all style elements' lower-cased contents
    std::int64_t fontTags = 0;          // font start tags (counted, not weighed)
    std::int64_t mediaQueries = 0;      // style elements containing "@media"

    friend bool operator==(const Signals&, const Signals&) = default;
};

// Colours that do not make a layout, compared after normalisation (lower case, no spaces, no
// "!important").
inline constexpr std::array<std::string_view, 12> neutralColors{
    "#fff", "#ffffff", "white", "transparent", "none", "inherit", "initial", "#fefefe", "#fdfdfd",
    "rgb(255,255,255)", "rgba(0,0,0,0)", ""};

Signals signals(std::string_view html);
// The signals weighed into a score.
int score(const Signals& signals);
HTMLDesign classify(std::string_view html);

// The tag name at `at` (just after a "<"): the run of ASCII letters, digits and "-", lower-cased.
std::string tagName(std::string_view bytes, std::size_t at);
// The trimmed, lower-case value of the first declaration of `property` (lower case) in a style
// attribute's text, or nothing.
std::optional<std::string> cssValue(std::string_view property, std::string_view style);
// A width of at least 90 percent, or one whose digits make at least `minimum`.
bool isWide(std::string_view value, std::int64_t minimum);

}  // namespace corvane::HTMLDesignDetector

template <>
struct std::hash<corvane::HTMLDesignDetector::Signals> {
    std::size_t operator()(const corvane::HTMLDesignDetector::Signals& s) const noexcept;
};
