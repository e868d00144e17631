#include "MIME/Signature.h"

#include "Support/Text.h"

namespace corvane {

std::string Signature::apply(const std::optional<std::string>& signature, std::string_view body) {
    if (!signature) return std::string(body);
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(*signature);
    if (trimmed.empty()) return std::string(body);

    std::string block = "\n\n";
    block += delimiter;
    block += '\n';
    block += trimmed;

    if (text::trimWhitespaceAndNewlines(body).empty()) return block;
    // A reply or forward body starts with two line feeds: the signature goes above the quote.
    if (body.starts_with("\n\n")) return block + std::string(body);
    return std::string(body) + block;
}

}  // namespace corvane
