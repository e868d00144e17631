#pragma once
// Whether the text the user wrote says that something is attached: the earliest phrase of thirteen
// languages ("attach", "anbei", "ci-joint", "添付" ...) that is not negated ("no attachment",
// "ohne Anhang"), in the user's own text only (quoted and forwarded text and the signature cut off),
// and whether its sentence speaks of a picture.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct AttachmentMention {
    struct Pattern {
        std::string_view text;      // lower case; matched ignoring case and accents
        std::string_view language;  // two-letter code
        bool stem = false;          // may go on with letters or digits; the match runs to the word's end
        bool cjk = false;           // found anywhere, never negated
    };

    struct Match {
        std::string phrase;  // as typed, a stem extended to the end of its word
        std::string language;
        bool refersToImage = false;

        friend bool operator==(const Match&, const Match&) = default;
    };

    static const std::vector<Pattern>& attachmentPatterns();
    static const std::vector<Pattern>& imagePatterns();

    // The match to warn about when sending, or none: none with attached files, and none for a
    // picture phrase when the body shows an inline image.
    static std::optional<Match> warning(std::string_view body, const std::optional<std::string>& signature,
                                        bool hasAttachments, std::int64_t inlineImageCount);
    // The earliest attachment phrase of the authored text that is not negated.
    static std::optional<Match> detect(std::string_view body, const std::optional<std::string>& signature);
    // The lines above the first quote boundary, without the last occurrence of the signature, trimmed.
    static std::string authoredText(std::string_view body, const std::optional<std::string>& signature);
    // Whether `line` opens quoted or forwarded text or the signature; `following` holds up to four
    // lines after it.
    static bool isQuoteBoundary(std::string_view line, const std::vector<std::string_view>& following);
};

}  // namespace corvane
