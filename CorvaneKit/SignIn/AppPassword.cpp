/*
 * Cleans pasted passwords and finds the page where an app password is made. Cleaning walks the
 * text by Unicode scalar, with text::nextScalar moving the position on, and copies the original
 * bytes, so no character is cut in half.
 */
#include "SignIn/AppPassword.h"

#include "Accounts/AccountPreset.h"
#include "Accounts/PasswordProviderPresets.h"
#include "SignIn/GmailAppPassword.h"
#include "Support/Text.h"
#include "Support/URLComponents.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstddef>

namespace corvane::AppPassword {

bool isSpaceLike(char32_t scalar) {
    // These invisible characters are listed by hand because Unicode classes them as format
    // characters, which the separator test below doesn't match.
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
    // With no preset id the comparison is false, so the password is only trimmed.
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
    // Starts at the end, so an empty or all-space password leaves both bounds there and gives an
    // empty string.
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
    // `end` moves past each kept scalar. For " ab c " the bounds become 1 and 5, giving "ab c"
    // with its inner space.
    for (std::size_t pos = begin; pos < password.size();) {
        if (!isSpaceLike(text::nextScalar(password, pos))) end = pos;
    }
    return std::string(password.substr(begin, end - begin));
}

namespace {

// An absolute URL: a scheme, ":" and more.
bool isAbsoluteURL(std::string_view url) {
    const auto components = URLComponents::parse(url);
    // "https:" has 6 bytes, exactly scheme plus colon, and is refused.
    return components && components->scheme() && url.size() > components->scheme()->size() + 1;
}

}  // namespace

std::optional<std::string> appPasswordURL(const AccountPreset& preset, std::string_view email) {
    // Tested first, so a page set in a Gmail preset is not used.
    if (PasswordProviderPresets::isGmail(preset)) return GmailAppPassword::appPasswordsURL(email);
    if (preset.appPasswordURL && isAbsoluteURL(*preset.appPasswordURL)) return preset.appPasswordURL;
    return std::nullopt;
}

}  // namespace corvane::AppPassword
