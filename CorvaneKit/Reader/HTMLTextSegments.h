#pragma once
// An HTML text cut into markup and text pieces, so that its text can be translated and put back
// without touching the markup. Joining the pieces in order gives back the input.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace corvane {

struct HTMLTextSegments {
    struct Markup {
        std::string text;  // one tag, or a whole style element
        friend bool operator==(const Markup&, const Markup&) = default;
    };
    struct Text {
        std::string text;  // as it stands in the HTML, character references not decoded
        friend bool operator==(const Text&, const Text&) = default;
    };
    using Piece = std::variant<Markup, Text>;

    std::vector<Piece> pieces;

    // Never fails; linear in the input. No piece is empty.
    static HTMLTextSegments split(std::string_view html);

    // The text pieces that hold a letter once their character references are decoded, as they stand.
    std::vector<std::string> texts() const;
    // The same pieces decoded, with white space runs collapsed to single spaces.
    std::vector<std::string> normalizedTexts() const;
    // The HTML with the letter-bearing text pieces replaced in order (each trimmed and escaped,
    // the piece's own leading and trailing white space kept); pieces beyond the replacements stay.
    std::string replacingTexts(const std::vector<std::string>& replacements) const;

    friend bool operator==(const HTMLTextSegments&, const HTMLTextSegments&) = default;
};

}  // namespace corvane
