#pragma once
// Splits a plain-text mail body into what the sender wrote now and the quoted history below it
// (an attribution line followed by ">" lines, an Outlook "-----Original Message-----" block, or a
// "From:"/"Sent:" header block), so that the reader can show the first and fold the second.
// Also the folded block the reader wraps quoted history in, for plain text and for HTML alike.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct QuoteFolder {
    struct PlainSplit {
        std::string visible;
        std::optional<std::string> quoted;  // absent when the text was not split

        friend bool operator==(const PlainSplit&, const PlainSplit&) = default;
    };

    // The split of a plain-text body. CR LF becomes LF in both parts and trailing white space is
    // removed from each; the split is taken only when the quote runs to the end, something
    // readable stands before it and the quote holds at least 12 letters or digits. Otherwise the
    // input comes back unchanged with no quoted part. Never fails.
    static PlainSplit foldPlain(std::string_view text);

    // Index of the line where the quoted history begins, or nullopt. Lines are compared trimmed of
    // spaces and tabs. Linear in the number of lines.
    static std::optional<std::size_t> plainQuoteStart(const std::vector<std::string_view>& lines);

    // A reply attribution: "On … wrote:" on one line or over two (`next` is the following line),
    // and its common translations ending with ":". The compose side's quote stripper uses it too.
    static bool isAttributionLine(std::string_view line, std::string_view next);

    // Number of Unicode scalars that are letters, marks or digits.
    static std::size_t alphanumericCount(std::string_view text);

    // The collapsible block around quoted history: opening, bar, body start, the quote, closing.
    static constexpr std::string_view className = "zq-quote";
    static constexpr std::string_view opening = "<details class=\"zq-quote\">";
    static constexpr std::string_view openedOpening = "<details class=\"zq-quote\" open>";
    static constexpr std::string_view bar =
        "<summary class=\"zq-quote-bar\" title=\"Show or hide the quoted text (Q)\">"
        "<span class=\"zq-quote-dots\" aria-hidden=\"true\">\u2022\u2022\u2022</span>"
        "<span class=\"zq-quote-show\">Show quoted text</span>"
        "<span class=\"zq-quote-hide\">Hide quoted text</span></summary>";
    static constexpr std::string_view bodyStart = "<div class=\"zq-quote-body\">";
    static constexpr std::string_view closing = "</div></details>";

    // The same HTML with every folded block shown open from the start; idempotent.
    static std::string expanded(std::string_view html);
    // Whether the HTML holds a folded block.
    static bool hasFoldedQuote(std::string_view html);
};

}  // namespace corvane

template <>
struct std::hash<corvane::QuoteFolder::PlainSplit> {
    std::size_t operator()(const corvane::QuoteFolder::PlainSplit& split) const noexcept;
};
