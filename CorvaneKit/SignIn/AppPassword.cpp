#include "SignIn/AppPassword.h"

#include "Support/Text.h"

#include <unicode/uchar.h>

#include <cstddef>

namespace corvane::AppPassword {

bool isSpaceLike(char32_t scalar) {
    switch (scalar) {
        case 0x00AD:
        case 0x180E:
        case 0x200B:
        case 0x200C:
        case 0x200D:
        case 0x2060:
        case 0xFEFF:
            return true;
        default:
            break;
    }
    if (text::isWhitespaceOrNewline(scalar)) return true;
    const auto type = u_charType(static_cast<UChar32>(scalar));
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

std::string cleaned(std::string_view password, std::optional<std::string_view> presetID) {
    if (presetID == "gmail") {
        std::string out;
        out.reserve(password.size());
        for (std::size_t pos = 0; pos < password.size();) {
            const std::size_t start = pos;
            const char32_t scalar = text::nextScalar(password, pos);
            if (!isSpaceLike(scalar)) out.append(password.substr(start, pos - start));
        }
        return out;
    }
    // Trim one scalar at a time from each end.
    std::size_t begin = 0;
    std::size_t firstKept = password.size();
    for (std::size_t pos = 0; pos < password.size();) {
        const std::size_t start = pos;
        if (!isSpaceLike(text::nextScalar(password, pos))) {
            firstKept = start;
            break;
        }
    }
    begin = firstKept;
    std::size_t end = begin;
    for (std::size_t pos = begin; pos < password.size();) {
        if (!isSpaceLike(text::nextScalar(password, pos))) end = pos;
    }
    return std::string(password.substr(begin, end - begin));
}

}  // namespace corvane::AppPassword
