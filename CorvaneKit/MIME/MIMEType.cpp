/*
 * Checks a bare type text against a fixed ASCII character set and replaces whatever fails by a
 * generic binary type, so callers get a well-formed type back.
 */
#include "MIME/MIMEType.h"

#include "Support/Text.h"

namespace corvane::MIMEType {
namespace {

// The explicit ranges do not depend on the locale, and bytes outside ASCII fail.
bool isTokenCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '!':
        case '#':
        case '$':
        case '&':
        case '^':
        case '_':
        case '.':
        case '+':
        case '-':
            return true;
        default:
            return false;
    }
}

bool isToken(std::string_view piece) {
    // This check rejects "image/" and "/png", whose one side is empty.
    if (piece.empty()) return false;
    for (char c : piece)
        if (!isTokenCharacter(c)) return false;
    return true;
}

}  // namespace

bool isValid(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return false;
    // A second slash makes a third piece and fails the token test of the subtype.
    return isToken(text.substr(0, slash)) && isToken(text.substr(slash + 1));
}

std::string sanitized(std::string_view text) {
    // Nothing is trimmed or cut off first: "text/plain; charset=x" fails at the semicolon and
    // becomes the generic type.
    if (!isValid(text)) return "application/octet-stream";
    return text::asciiLowercased(text);
}

}  // namespace corvane::MIMEType
