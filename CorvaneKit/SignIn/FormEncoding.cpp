#include "SignIn/FormEncoding.h"

#include "Support/Text.h"

namespace corvane::FormEncoding {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

std::string decodedOrRaw(std::string_view text) {
    if (auto decoded = percentDecode(text)) return std::move(*decoded);
    return std::string(text);
}

}  // namespace

std::string encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) { return text::percentDecoded(text); }

std::vector<QueryItem> queryItems(std::string_view url) {
    std::vector<QueryItem> items;
    const std::size_t question = url.find('?');
    if (question == std::string_view::npos) return items;
    std::string_view query = url.substr(question + 1);
    if (const std::size_t hash = query.find('#'); hash != std::string_view::npos)
        query = query.substr(0, hash);
    if (query.empty()) return items;
    std::size_t start = 0;
    while (true) {
        const std::size_t amp = query.find('&', start);
        const std::string_view piece =
            query.substr(start, amp == std::string_view::npos ? query.npos : amp - start);
        const std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos) {
            items.push_back({decodedOrRaw(piece), std::nullopt});
        } else {
            items.push_back({decodedOrRaw(piece.substr(0, equals)), decodedOrRaw(piece.substr(equals + 1))});
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return items;
}

}  // namespace corvane::FormEncoding
