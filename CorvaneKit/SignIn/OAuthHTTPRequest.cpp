/*
 * Writes name and value pairs into a form-encoded body and reads such a body back into a map. The
 * constructor keeps the pairs in the order given, and since equality compares the body text, the
 * same fields in another order make a different request.
 */
#include "SignIn/OAuthHTTPRequest.h"

#include "SignIn/FormEncoding.h"
#include "Support/Text.h"

#include <cstdint>
#include <string_view>

namespace corvane {

namespace {

// Splits like a sequence split that omits empty pieces: empty pieces count for nothing, and
// after `maxSplits` kept pieces the rest is one last piece.
std::vector<std::string_view> splitOmittingEmpty(std::string_view text, char separator,
                                                 std::size_t maxSplits) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != separator) continue;
        const bool kept = i > start;
        if (kept) pieces.push_back(text.substr(start, i - start));
        start = i + 1;
        // With maxSplits 1, "a=b=c" gives "a" and then "b=c", so a value may contain "=".
        if (kept && pieces.size() == maxSplits) break;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

OAuthHTTPRequest::OAuthHTTPRequest(std::string targetURL,
                                   const std::vector<std::pair<std::string, std::string>>& form)
    : url(std::move(targetURL)) {
    for (const auto& [name, value] : form) {
        // Works as a first-pair test because a pair, even an empty one, leaves at least "=" in the
        // body.
        if (!body.empty()) body += '&';
        body += FormEncoding::encode(name);
        body += '=';
        body += FormEncoding::encode(value);
    }
}

std::map<std::string, std::string> OAuthHTTPRequest::formFields() const {
    std::map<std::string, std::string> fields;
    // The pieces below are views into this copy, so it has to outlive the loop.
    const std::string text = text::repairUtf8(body);
    for (const std::string_view piece : splitOmittingEmpty(text, '&', SIZE_MAX)) {
        const auto parts = splitOmittingEmpty(piece, '=', 1);
        if (parts.size() != 2) continue;
        fields[text::percentDecodedOrAsWritten(parts[0])] = text::percentDecodedOrAsWritten(parts[1]);
    }
    return fields;
}

}  // namespace corvane
