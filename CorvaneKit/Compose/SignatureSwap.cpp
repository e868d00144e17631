/*
 * Exchanges a signature block inside a body by exact text search, with both signatures trimmed
 * first. If the old one is empty or not found, the new one goes through Signature::apply, or the
 * body is returned unchanged when there is no new one.
 */
#include "Compose/SignatureSwap.h"

#include "MIME/Signature.h"
#include "Support/Text.h"

namespace corvane::SignatureSwap {

std::string swap(std::string_view body, const std::optional<std::string>& from,
                 const std::optional<std::string>& to) {
    const std::string_view oldSignature = from ? text::trimWhitespaceAndNewlines(*from) : std::string_view();
    const std::string_view newSignature = to ? text::trimWhitespaceAndNewlines(*to) : std::string_view();
    if (!oldSignature.empty()) {
        const std::string block =
            std::string("\n") + std::string(Signature::delimiter) + "\n" + std::string(oldSignature);
        std::size_t start = body.find(block);
        if (start != std::string_view::npos) {
            const std::size_t end = start + block.size();
            // Takes in the newline of the blank line, which the "\n\n" below puts back. When the
            // signature is just removed, that blank line goes too.
            if (start > 0 && body[start - 1] == '\n') --start;
            std::string out(body.substr(0, start));
            if (!newSignature.empty()) {
                out += "\n\n";
                out += Signature::delimiter;
                out += '\n';
                out += newSignature;
            }
            out += body.substr(end);
            return out;
        }
    }
    if (newSignature.empty()) return std::string(body);
    return Signature::apply(std::string(newSignature), body);
}

}  // namespace corvane::SignatureSwap
