/*
 * Decides whether a message is simple or designed by tallying layout signals in one forward scan
 * and weighing the tally. signals() finds the tags, measures the text of style elements itself and
 * hands other start tags to examineStartTag(), which adds to the same Signals object. classify()
 * then compares the score() of that tally with the threshold. Nothing is kept between calls, so
 * the result depends on the bytes alone.
 */
#include "Reader/HTMLDesignDetector.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

#include "Support/HashCombine.h"
#include "Support/Text.h"
#include "Trust/HTMLTagScanner.h"
#include "Trust/ScanWork.h"

namespace corvane::HTMLDesignDetector {
namespace {

bool isASCIILetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Lower case, no spaces, no "!important".
std::string normalizedColor(std::string_view value) {
    std::string lower = text::lowercased(value);
    // Spaces go before the search, so "! important" is found too: "#FFF ! important" becomes
    // "#fff".
    std::erase(lower, ' ');
    constexpr std::string_view important = "!important";
    std::string out;
    out.reserve(lower.size());
    std::size_t from = 0;
    for (std::size_t at = lower.find(important); at != std::string::npos; at = lower.find(important, from)) {
        out.append(lower, from, at - from);
        from = at + important.size();
    }
    out.append(lower, from);
    return out;
}

bool isNeutral(std::string_view color) {
    const std::string normalized = normalizedColor(color);
    return std::find(neutralColors.begin(), neutralColors.end(), normalized) != neutralColors.end();
}

// The characters of a value that are numbers (any script), in order.
std::string numericCharacters(std::string_view value) {
    std::string out;
    std::size_t pos = 0;
    while (pos < value.size()) {
        const char32_t c = text::nextScalar(value, pos);
        // The mask covers the decimal, letter and other number categories, so characters such as
        // "½" pass as well as digits.
        if (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) text::appendScalar(out, c);
    }
    return out;
}

// Units drop out, so "600px" is 600. "auto" has no numeric characters and gives nothing, which the
// img check needs to tell a missing number from a small one.
std::optional<std::int64_t> parsedWidth(std::string_view value) {
    const std::string digits = numericCharacters(value);
    if (digits.empty()) return std::nullopt;
    return text::parseInteger(digits);
}

const PrivacyShield::Attribute* attribute(const std::vector<PrivacyShield::Attribute>& attributes,
                                          std::string_view name) {
    return PrivacyShield::firstAttribute(attributes, name);
}

// Adds one start tag's signals to the tally. A single tag can raise several counters, and the same
// counter twice: a background attribute and a style picture are counted separately.
void examineStartTag(std::string_view name, std::string_view tag, Signals& s) {
    const std::vector<PrivacyShield::Attribute> attributes = PrivacyShield::Attribute::parse(tag);
    const PrivacyShield::Attribute* style = attribute(attributes, "style");
    const PrivacyShield::Attribute* width = attribute(attributes, "width");
    const std::string styleText = style ? text::lowercased(style->value) : std::string();

    if (name == "table") {
        ++s.tables;
        // A wide attribute settles it, so a table counts at most once. A narrow or missing
        // attribute still leaves the style a say: width="100" with "width: 600px" is sized.
        if (width && isWide(width->value, 300)) {
            ++s.sizedTables;
        } else if (style) {
            if (const auto w = cssValue("width", style->value); w && isWide(*w, 300)) ++s.sizedTables;
        }
    }
    if (name == "font") ++s.fontTags;
    if (const auto* bgcolor = attribute(attributes, "bgcolor"); bgcolor && !isNeutral(bgcolor->value)) ++s.bgcolors;
    if (attribute(attributes, "background")) ++s.backgroundImages;
    if (style) {
        ++s.styledElements;
        const bool picture = styleText.find("background-image") != std::string::npos ||
                             (styleText.find("background") != std::string::npos &&
                              styleText.find("url(") != std::string::npos);
        if (picture) ++s.backgroundImages;
        // The shorthand is consulted when there is no background-color, and its whole value is
        // compared. "background: url(a.png)" is therefore both a picture and a coloured
        // background, 3 + 2 = 5 points.
        std::optional<std::string> color = cssValue("background-color", style->value);
        if (!color) color = cssValue("background", style->value);
        if (color && !isNeutral(*color)) ++s.coloredBackgrounds;
    }
    if (name == "img") {
        // Unlike for tables, a number in the attribute wins even when it is small: width="100"
        // with "width: 600px" stays 100 and is not large.
        std::optional<std::int64_t> pixels = width ? parsedWidth(width->value) : std::nullopt;
        if (!pixels && style) {
            if (const auto w = cssValue("width", style->value)) pixels = parsedWidth(*w);
        }
        if (pixels && *pixels >= 200) ++s.largeImages;
    }
}

}  // namespace

// Empty when no name character stands at `at`. DarkModeReformatter writes this name into its
// rewritten tags, so a change here alters its output as well.
std::string tagName(std::string_view bytes, std::size_t at) {
    std::string name;
    for (std::size_t p = at; p < bytes.size(); ++p) {
        const char c = bytes[p];
        if (!isASCIILetter(c) && !(c >= '0' && c <= '9') && c != '-') break;
        name += text::asciiLower(c);
    }
    return name;
}

std::optional<std::string> cssValue(std::string_view property, std::string_view style) {
    const std::string lower = text::lowercased(style);
    for (const std::string_view declaration : text::nonEmptyPieces(lower, ';')) {
        // Splitting at the first colon keeps later ones in the value, as in "background:
        // url(https:...)".
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view key = declaration.substr(0, colon);
        const std::string_view value = declaration.substr(colon + 1);
        if (key.empty() || value.empty()) continue;  // one piece only
        // The whole property name must match, so asking for "background" does not find
        // "background-color". The result is copied because the pieces point into the local
        // `lower`.
        if (text::trimWhitespace(key) == property) return std::string(text::trimWhitespace(value));
    }
    return std::nullopt;
}

bool isWide(std::string_view value, std::int64_t minimum) {
    const std::string_view trimmed = text::trimWhitespace(value);
    // Percentages ignore `minimum`: "95%" is wide and "50%" is not, whatever the caller asks for.
    if (trimmed.ends_with('%')) {
        const auto percent = text::parseInteger(trimmed.substr(0, trimmed.size() - 1));
        return percent && *percent >= 90;
    }
    // A value without a number counts as 0 and so fails any positive minimum.
    const std::int64_t number = parsedWidth(trimmed).value_or(0);
    return number >= minimum;
}

Signals signals(std::string_view html) {
    Signals s;
    const std::size_t n = html.size();
    std::size_t p = 0;
    while (p < n) {
        // A "<" before anything but a letter or "/" is stepped over by one byte, so tags written
        // inside an HTML comment are still examined.
        if (html[p] != '<' || p + 1 >= n || !(isASCIILetter(html[p + 1]) || html[p + 1] == '/')) {
            ++p;
            continue;
        }
        // The position of the closing ">", which is why the tag's length adds 1. Without one the
        // scan stops but keeps what it has counted so far.
        const std::optional<std::size_t> close = PrivacyShield::tagEnd(html, p + 1);
        if (!close) {
            ScanWork::add(n - p);
            break;  // an unterminated tag ends the scan
        }
        ScanWork::add(*close + 1 - p);
        if (html[p + 1] == '/') {
            p = *close + 1;
            continue;
        }
        const std::string name = tagName(html, p + 1);
        if (name != "style") {
            examineStartTag(name, html.substr(p, *close + 1 - p), s);
            p = *close + 1;
            continue;
        }
        // A style element: its content runs to the first "</style" that leaves room for the end tag.
        const std::size_t contentStart = *close + 1;
        // With fewer than the 8 bytes of "</style>" left, the content is empty and the scan
        // resumes right after the start tag.
        std::size_t contentEnd = contentStart;
        if (n - contentStart >= 8) {
            // Stands when no end tag is found: the content then takes all but the last 7 bytes,
            // too few for "</style>".
            contentEnd = n - 7;
            for (std::size_t q = html.find("</", contentStart); q != std::string_view::npos && n - q >= 8;
                 q = html.find("</", q + 1)) {
                if (PrivacyShield::tagNameMatches(html, q + 2, "style")) {
                    contentEnd = q;
                    break;
                }
            }
        }
        ScanWork::add(contentEnd - contentStart);
        const std::string content = text::lowercased(html.substr(contentStart, contentEnd - contentStart));
        s.styleBytes += static_cast<std::int64_t>(content.size());
        if (content.find("@media") != std::string::npos) ++s.mediaQueries;
        // Adds one for the element, however many pictures its rules name.
        if (content.find("background-image") != std::string::npos || content.find("url(") != std::string::npos)
            ++s.backgroundImages;
        // Resumes at the end tag itself, which the "/" branch above then skips.
        p = contentEnd;
    }
    return s;
}

int score(const Signals& s) {
    // Clamping before the cast keeps a huge count from overflowing int, and caps what one kind of
    // signal can add: ten sized tables give 6 points, as three do.
    const auto capped = [](std::int64_t value, std::int64_t cap) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, cap)); };
    int points = 2 * capped(s.sizedTables, 3) + (s.tables >= 3 ? 2 : 0) + 2 * capped(s.bgcolors, 3) +
                 3 * capped(s.backgroundImages, 2) + 2 * capped(s.coloredBackgrounds, 3) +
                 2 * capped(s.largeImages, 2);
    // These tiers replace one another: 13 to 30 styled elements give 1 point, 31 or more give 3
    // and not 4.
    points += s.styledElements >= 31 ? 3 : (s.styledElements >= 13 ? 1 : 0);
    points += s.styleBytes >= 1501 ? 3 : (s.styleBytes >= 401 ? 1 : 0);
    points += s.mediaQueries >= 1 ? 4 : 0;
    return points;
}

HTMLDesign classify(std::string_view html) {
    // Three tables with one 600 wide make 2 + 2 = 4, designed; that wide table alone makes 2,
    // simple. One style element with "@media" reaches 4 by itself.
    return score(signals(html)) >= 4 ? HTMLDesign::designed : HTMLDesign::simple;
}

}  // namespace corvane::HTMLDesignDetector

std::size_t std::hash<corvane::HTMLDesignDetector::Signals>::operator()(
    const corvane::HTMLDesignDetector::Signals& s) const noexcept {
    std::size_t seed = 0;
    // Equality compares all fields by default, but this list is kept by hand. A field missing here
    // would still hash equal tallies alike, though tallies differing in it alone would collide.
    for (const std::int64_t v : {s.tables, s.sizedTables, s.bgcolors, s.backgroundImages, s.styledElements,
                                 s.coloredBackgrounds, s.largeImages, s.styleBytes, s.fontTags, s.mediaQueries})
        corvane::hashCombine(seed, std::hash<std::int64_t>{}(v));
    return seed;
}
