/*
 * Converts domain names one label at a time: a name is split at its dots, each label is converted
 * alone, and the results are joined again, so empty labels and a trailing dot survive both
 * directions. displayForm chains the two: to Unicode, to ASCII and back to Unicode, so the
 * readable text it shows is decoded from the very ASCII form printed beside it. No state is kept
 * between calls.
 */
#include "Trust/IDN.h"

#include <vector>

#include "Support/CleanedText.h"
#include "Support/ControlCharacters.h"
#include "Support/Text.h"
#include "Trust/Punycode.h"

namespace corvane::IDN {

namespace {

constexpr std::size_t kMaxLabelBytes = 63;
constexpr std::size_t kMaxDomainBytes = 253;

// "a.b." gives "a", "b" and "", and an empty domain gives one empty label, so joined puts back the
// same dots.
std::vector<std::string_view> labelsKeepingEmpty(std::string_view domain) {
    std::vector<std::string_view> labels;
    while (true) {
        const std::size_t dot = domain.find('.');
        labels.push_back(domain.substr(0, dot));
        if (dot == std::string_view::npos) return labels;
        domain.remove_prefix(dot + 1);
    }
}

bool hasACELabel(std::string_view domain) {
    const std::string lower = text::lowercased(domain);
    for (const auto label : text::nonEmptyPieces(lower, '.'))
        if (label.starts_with("xn--")) return true;
    return false;
}

std::string joined(const std::vector<std::string>& labels) {
    std::string out;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) out.push_back('.');
        out += labels[i];
    }
    return out;
}

}  // namespace

std::string toUnicode(std::string_view domain) {
    std::vector<std::string> labels;
    for (const auto label : labelsKeepingEmpty(domain)) {
        std::string lower = text::lowercased(label);
        if (lower.starts_with("xn--")) {
            const auto decoded = Punycode::decode(std::string_view(lower).substr(4));
            labels.push_back(decoded ? *decoded : std::move(lower));
        } else {
            labels.emplace_back(label);
        }
    }
    return joined(labels);
}

std::optional<std::string> toASCII(std::string_view domain) {
    std::vector<std::string> labels;
    for (const auto label : labelsKeepingEmpty(domain)) {
        // Composing first makes "e" plus a combining acute accent and the single letter "é" end as
        // the same ASCII label.
        std::string lower = text::lowercased(text::nfc(label));
        if (text::containsNonASCII(lower)) {
            const auto encoded = Punycode::encode(lower);
            if (!encoded) return std::nullopt;
            lower = "xn--" + *encoded;
        }
        // Measured after encoding, so the four bytes of "xn--" count towards the 63.
        if (lower.size() > kMaxLabelBytes) return std::nullopt;
        labels.push_back(std::move(lower));
    }
    std::string result = joined(labels);
    if (result.size() > kMaxDomainBytes) return std::nullopt;
    return result;
}

std::string displayForm(std::string_view domain) {
    if (!text::containsNonASCII(domain) && !hasACELabel(domain)) return std::string(domain);
    const auto ascii = toASCII(toUnicode(domain));
    if (!ascii) return std::string(domain);
    const std::string unicode = toUnicode(*ascii);
    // Reached, for example, when the only character beyond ASCII was the Kelvin sign, which
    // composes to a plain "K"; repeating the same text in parentheses would say nothing.
    if (unicode == *ascii) return *ascii;
    // A decoded label may hold controls or direction overrides that would disguise the rest of
    // the line; such a domain is shown only in its ASCII form.
    std::size_t pos = 0;
    while (pos < unicode.size()) {
        const char32_t c = text::nextScalar(unicode, pos);
        if (isControlCharacter(c) || isInvisibleCharacter(c)) return *ascii;
    }
    return unicode + " (" + *ascii + ")";
}

bool isInternational(std::string_view domain) {
    return text::containsNonASCII(domain) || hasACELabel(domain);
}

}  // namespace corvane::IDN
