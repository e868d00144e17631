#pragma once
// Splits a plain-text mail body into what the sender wrote now and the quoted history below it
// (an attribution line followed by ">" lines, an Outlook "-----Original Message-----" block, or a
// "From:"/"Sent:" header block), so that the reader can show the first and fold the second.
#include <cstddef>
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
};

}  // namespace corvane
