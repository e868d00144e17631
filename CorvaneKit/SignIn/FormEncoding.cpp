/*
 * Percent-encodes text for sign-in requests and splits a URL's query into decoded items.
 */
#include "SignIn/FormEncoding.h"

#include "Support/Text.h"

namespace corvane::FormEncoding {

namespace {

// Takes an unsigned byte, so the bytes of non-ASCII letters fall outside the ranges and are
// escaped.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string encode(std::string_view text) { return text::percentEncoded(text, isUnreserved); }

std::vector<QueryItem> queryItems(std::string_view url) {
    std::vector<QueryItem> items;
    const std::size_t question = url.find('?');
    if (question == std::string_view::npos) return items;
    std::string_view query = url.substr(question + 1);
    if (const std::size_t hash = query.find('#'); hash != std::string_view::npos)
        query = query.substr(0, hash);
    // Without this return, a URL ending in "?" would yield one item with an empty name.
    if (query.empty()) return items;
    std::size_t start = 0;
    while (true) {
        const std::size_t amp = query.find('&', start);
        const std::string_view piece =
            query.substr(start, amp == std::string_view::npos ? query.npos : amp - start);
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) {
            items.push_back({text::percentDecodedOrAsWritten(piece), std::nullopt});
        } else {
            // Decoding comes after splitting, so "%26" or "%3D" inside a value can't act as a
            // separator. "x=a=b" gives "a=b", and "x=" an empty value, not an absent one.
            items.push_back({text::percentDecodedOrAsWritten(piece.substr(0, equals)), text::percentDecodedOrAsWritten(piece.substr(equals + 1))});
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return items;
}

}  // namespace corvane::FormEncoding
